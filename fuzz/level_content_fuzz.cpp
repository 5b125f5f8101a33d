// The level content: three texts (split at form feeds) as the level, bonus-word and special-word
// files, read as start-up reads them, then every level selected as the level screen selects it.
#include <climits>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/zip_archive.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/zip_compress.h"

using namespace lantern;

namespace {

// Set once by LLVMFuzzerInitialize and shared by the inputs that follow; each input overwrites the
// three archives in it.
fuzz::ScratchRoot* scratch = nullptr;

void writeAsset(const std::string& name, const std::string& text) {
  ZipEntryToWrite entry{"content.txt", text, /*encrypt=*/false, /*deflate=*/false};
  writeZipArchive(scratch->root() / "English" / (name + ".zip"), {entry}, ZipCompress::password());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  scratch = new fuzz::ScratchRoot();
  std::filesystem::create_directories(scratch->root() / "English");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> files = fuzz::parts(fuzz::asText(data, size), 3);
  // parts() gives one to three texts, so the missing ones are filled in as empty: "a\fb" gives
  // "a", "b" and "". Without this, files[1] and files[2] could be out of range.
  files.resize(3);
  writeAsset("en_level", files[0]);
  writeAsset("en_bonus", files[1]);
  writeAsset("en_special", files[2]);

  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  // Many inputs run in one process, so what the last one left in statics must go before init()
  // reads the new archives.
  Engine::resetStatics();
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &scratch->resources();
  ReadPuzzle::init();
  const int levels = static_cast<int>(ReadPuzzle::levelword.size());
  // Indexes outside the list: below it, both extremes and one past the end. With 3 levels the
  // valid ones are 0 to 2, and 3 is tried here.
  for (int guan : {-1, INT_MIN, INT_MAX, levels}) ReadPuzzle::readGuan(guan);
  for (int guan = 0; guan < levels && guan < 256; ++guan) {
    if (ReadPuzzle::readGuan(guan)) {
      ReadPuzzle::lettersOf(ReadPuzzle::puzzleW);
      // sW may be null even when the level was read.
      if (ReadPuzzle::sW) ReadPuzzle::specialStarCells(*ReadPuzzle::sW);
    }
    ReadPuzzle::playerMessage(ReadPuzzle::problemOf(guan));
  }
  // The platform points at prefs, a local, so it is cleared before the return destroys it.
  Engine::resetStatics();
  platform() = Platform{};
  return 0;
}
