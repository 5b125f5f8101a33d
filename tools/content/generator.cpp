/*
 * Turns the installed word lists, WordNet and KJV text into five asset texts, and moves those
 * texts to and from encrypted archives. Generation checks its inputs, builds the word pool, picks
 * levels from it, then cuts Bible pages and writes definitions from those levels. The same pool
 * and verses also yield the reference figures for the content check, either during generation or
 * on their own. Writing and reading share one asset table, so an index means the same text in both
 * directions.
 */
#include "generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "asset_reader.h"
#include "bible_pages.h"
#include "definitions.h"
#include "kjv.h"
#include "level_builder.h"
#include "word_pool.h"
#include "wordnet.h"
#include "zip_writer.h"

namespace lantern::content {

namespace fs = std::filesystem;

// Returns the message for the first input not found, or an empty string when the probes succeed.
// It tests a few marker files only, so an empty result does not prove that the data is complete.
std::string missingInput(const Inputs& in) {
  if (!fs::exists(in.scowlDir / "english-words.10")) {
    return "SCOWL word lists not found in " + in.scowlDir.string() +
           ": install the Debian package scowl";
  }
  if (!fs::exists(in.wordnetDir / "data.noun") || !fs::exists(in.wordnetDir / "noun.exc")) {
    return "WordNet 3.0 not found in " + in.wordnetDir.string() +
           ": install the Debian package wordnet-base";
  }
  if (!fs::exists(in.bibleData)) {
    return "KJV text not found at " + in.bibleData.string() +
           ": install the Debian package bible-kjv (it brings bible-kjv-text)";
  }
  return "";
}

namespace {

ContentReference referenceOf(const WordPool& pool, const std::vector<Verse>& verses) {
  ContentReference ref;
  for (const auto& [w, pw] : pool.words) {
    if (pw.size > kBoardMaxSize) continue;
    std::string up = w;
    // Plain letter arithmetic, right only for a to z: 'c' becomes 'C', but a hyphen or an accented
    // byte would turn into something else.
    for (char& ch : up) ch = static_cast<char>(ch - 'a' + 'A');
    ref.commonWords.insert(up);
  }
  for (const Verse& v : verses) {
    // A new chapter starts at 0 and keeps the highest verse number seen, so verses 1, 3, 2 give 3
    // and their order does not matter.
    int& last = ref.chapterVerses[v.book + " Chapter " + std::to_string(v.chapter)];
    last = std::max(last, v.verse);
  }
  return ref;
}

}  // namespace

ContentReference loadReference(const Inputs& in, const ReviewedLists& lists,
                               void (*progress)(const std::string&)) {
  if (std::string missing = missingInput(in); !missing.empty()) throw std::runtime_error(missing);
  progress("reading WordNet and SCOWL for the bonus coverage");
  const WordNet wordnet(in.wordnetDir);
  const WordPool pool = buildWordPool(in.scowlDir, wordnet, lists);
  progress("decoding the KJV text for the chapter ends");
  return referenceOf(pool, loadKjv(in.bibleData));
}

// The levels must exist before the pages and definitions, which are both built from them. A null
// reference skips the check figures.
AssetTexts generateTexts(const Inputs& in, const fs::path& listsDir, std::uint64_t seed,
                         void (*progress)(const std::string&), ContentReference* reference) {
  if (std::string missing = missingInput(in); !missing.empty()) throw std::runtime_error(missing);
  const ReviewedLists lists = readReviewedLists(listsDir);

  progress("reading WordNet");
  const WordNet wordnet(in.wordnetDir);
  progress("reading SCOWL word lists");
  const WordPool pool = buildWordPool(in.scowlDir, wordnet, lists);
  progress(fmt::format("  {} words kept, {} left out as offensive", pool.words.size(),
                       pool.blockedCount));
  progress("choosing levels");
  const std::vector<Level> levels = buildLevels(pool, seed);
  progress("decoding the KJV text");
  const std::vector<Verse> verses = loadKjv(in.bibleData);
  progress(fmt::format("  {} verses", verses.size()));
  progress("cutting Bible pages");
  const std::vector<Page> pages = buildPages(verses, levels);
  if (reference) *reference = referenceOf(pool, verses);
  progress("writing definitions");

  AssetTexts t;
  t.space = buildDefinitions(levels, wordnet);
  for (const Level& lv : levels) {
    t.level += lv.letters + "-";
    // The separator goes before each word but the first, so letters "tca" with board "cat" and
    // "act" give "tca-cat;act".
    for (std::size_t k = 0; k < lv.board.size(); ++k) t.level += (k ? ";" : "") + lv.board[k];
    t.level += "\n";
    if (!lv.bonus.empty()) {
      t.bonus += lv.letters + "-";
      for (std::size_t k = 0; k < lv.bonus.size(); ++k) t.bonus += (k ? ";" : "") + lv.bonus[k];
      t.bonus += "\n";
    }
    // Levels without a special or bonus word get no line in that text, so its lines pair with
    // levels by their letters, not by line number.
    if (!lv.special.empty()) t.special += lv.letters + "-" + lv.special + "\n";
  }
  for (const Page& p : pages) {
    t.bible +=
        fmt::format("{}#{}#{}:{}#{}#{}\n", p.title, p.label, p.first, p.last, p.masked, p.full);
  }
  return t;
}

namespace {

// The order must match the fields in textOf, or a text would land in another asset's archive.
const AssetFile* const kAssets[] = {&kLevelAsset, &kBonusAsset, &kSpecialAsset, &kBibleAsset,
                                    &kSpaceAsset};

// Points into the caller's object, so it is valid only while that object lives; i must be 0 to 4.
std::string* textOf(AssetTexts& t, int i) {
  std::string* fields[] = {&t.level, &t.bonus, &t.special, &t.bible, &t.space};
  return fields[i];
}

}  // namespace

// Archives are replaced one at a time, so an exception midway leaves the earlier ones already
// rewritten.
void writeAssets(const AssetTexts& texts, const fs::path& resourcesDir, const std::string& password,
                 std::uint64_t seed) {
  AssetTexts copy = texts;
  for (int i = 0; i < 5; ++i) {
    const fs::path file = resourcesDir / kAssets[i]->path;
    fs::create_directories(file.parent_path());
    // Gives each archive its own seed: seed 2 yields 62 to 66 and seed 3 starts at 93, so
    // neighbouring seeds do not overlap.
    const auto bytes = makeEncryptedZip(kAssets[i]->entry, *textOf(copy, i), password,
                                        seed * 31 + static_cast<std::uint64_t>(i));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
}

AssetTexts readAssets(const fs::path& resourcesDir, const std::string& password) {
  AssetTexts t;
  for (int i = 0; i < 5; ++i) {
    const fs::path file = resourcesDir / kAssets[i]->path;
    std::string error;
    auto archive = readArchiveFile(file, password, error);
    if (!archive) throw std::runtime_error(file.string() + ": " + error);
    if (archive->entryNames.size() != 1 || archive->entryNames[0] != kAssets[i]->entry) {
      throw std::runtime_error(file.string() + ": expected the single entry " + kAssets[i]->entry);
    }
    *textOf(t, i) = std::move(archive->text);
  }
  return t;
}

}  // namespace lantern::content
