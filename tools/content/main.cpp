// lantern-content: writes the game's content archives from Debian data, or checks shipped ones.
//   lantern-content generate --out assets/Resources --lists tools/content/lists [--seed N]
//   lantern-content check    --out assets/Resources --lists tools/content/lists
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "build_config.h"
#include "generator.h"

using namespace lantern::content;

namespace {

void progress(const std::string& line) { std::fprintf(stderr, "content: %s\n", line.c_str()); }

int usage() {
  std::fprintf(stderr, "usage: lantern-content generate|check --out DIR --lists DIR [--seed N]\n");
  return 2;
}

// The report text goes to stdout and the broken rules to stderr, so the two can be piped apart.
// The return value becomes the exit code: 1 with at least one error, 0 with none; usage() keeps 2
// for a bad command line.
int report(const CheckResult& r) {
  std::printf("%s", r.report.c_str());
  for (const std::string& e : r.errors) std::fprintf(stderr, "content: BROKEN: %s\n", e.c_str());
  if (!r.errors.empty()) {
    std::fprintf(stderr, "content: %zu broken rule(s)\n", r.errors.size());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  std::string out, lists;
  std::uint64_t seed = kDefaultSeed;
  // Options come in pairs, so the step is two and `i + 1 < argc` keeps the value's index in range:
  // with argc 6, i takes 2 and 4.
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out")) {
      out = argv[i + 1];
    } else if (!std::strcmp(argv[i], "--lists")) {
      lists = argv[i + 1];
    } else if (!std::strcmp(argv[i], "--seed")) {
      seed = std::stoull(argv[i + 1]);
    } else {
      return usage();
    }
  }
  if (out.empty() || lists.empty() || (mode != "generate" && mode != "check")) return usage();
  try {
    const ReviewedLists reviewed = readReviewedLists(lists);
    if (mode == "check") {
      progress("checking the archives in " + out);
      // The bonus coverage and the chapter ends are measured against the Debian data where it
      // is installed; the other rules need only the archives.
      const Inputs in;
      // Stays empty when an input is missing, and checkContent gets it all the same.
      ContentReference ref;
      if (std::string missing = missingInput(in); missing.empty()) {
        ref = loadReference(in, reviewed, progress);
      } else {
        progress("not measuring the bonus coverage and chapter ends: " + missing);
      }
      return report(checkContent(readAssets(out, LANTERN_ASSET_PASSWORD), reviewed, &ref));
    }
    const auto start = std::chrono::steady_clock::now();
    ContentReference ref;
    // Fills `ref` from the same data, which spares a second load through loadReference.
    const AssetTexts texts = generateTexts(Inputs{}, lists, seed, progress, &ref);
    progress("checking");
    // The check comes before writeAssets, so texts that break a rule leave the archives already in
    // `out` as they were.
    const CheckResult result = checkContent(texts, reviewed, &ref);
    if (int rc = report(result); rc != 0) {
      progress("nothing written");
      return rc;
    }
    progress("writing archives to " + out);
    writeAssets(texts, out, LANTERN_ASSET_PASSWORD, seed);
    // Compares what libzip reads from disk with the texts in memory. The archives are already
    // written here, so a mismatch is only reported, through exit code 1.
    const AssetTexts back = readAssets(out, LANTERN_ASSET_PASSWORD);
    if (back.level != texts.level || back.bonus != texts.bonus || back.special != texts.special ||
        back.bible != texts.bible || back.space != texts.space) {
      progress("BROKEN: an archive does not read back as written");
      return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Cuts the six decimals of std::to_string: 12.345678 becomes "12.3".
    progress("done in " + std::to_string(secs).substr(0, 4) + " s");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "content: error: %s\n", e.what());
    return 1;
  }
}
