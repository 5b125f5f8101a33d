/*
 * Reads a password-protected archive with libzip, from a file or from bytes already in memory, and
 * returns its entry names and text. The file form loads everything and hands over to the byte
 * form.
 */
#include "asset_reader.h"

#include <zip.h>

#include <fstream>
#include <iterator>

namespace lantern::content {

std::optional<ArchiveText> readArchive(const std::vector<std::uint8_t>& bytes,
                                       const std::string& password, std::string& error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 leaves the buffer with the caller: libzip reads from bytes directly, so they must stay
  // alive until the archive is closed.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  if (!src) {
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &zerr);
  if (!za) {
    error = std::string("not a zip archive: ") + zip_error_strerror(&zerr);
    // A failed open leaves the source with us to free; after a successful open the archive owns
    // it.
    zip_source_free(src);
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  zip_error_fini(&zerr);
  zip_set_default_password(za, password.c_str());

  ArchiveText result;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
    result.entryNames.emplace_back(st.name);
    zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (!zf) {
      error = std::string("cannot open entry: ") + zip_strerror(za);
      zip_close(za);
      return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = zip_fread(zf, text.data(), text.size());
    zip_fclose(zf);
    // A short read counts as failure too, so partial text is never returned.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
      error = "entry read failed (wrong password?)";
      zip_close(za);
      return std::nullopt;
    }
    result.text = std::move(text);
  }
  // Discarding frees the archive without trying to write anything back.
  zip_discard(za);
  return result;
}

std::optional<ArchiveText> readArchiveFile(const std::filesystem::path& file,
                                           const std::string& password, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return readArchive(bytes, password, error);
}

}  // namespace lantern::content
