// Every text the templates and the code ask for is in every language folder: a template's
// "LanguageText" (file and key), the code's GetFromFile("File", "Key") and GetStringByKey("Key").
// A missing one falls back to the English written beside the ask, cannot be translated, and is
// warned of at every round of the panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace lantern {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The templates allow whole-line comments.
nlohmann::json parseTemplate(const fs::path& p) {
  std::stringstream in(readAll(p));
  std::string line, text;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
    text += line + "\n";
  }
  return nlohmann::json::parse(text, nullptr, false);
}

struct Ask {
  std::string file;  // empty: any file of the language
  std::string key;
  std::string where;
  bool operator<(const Ask& o) const {
    return std::tie(file, key, where) < std::tie(o.file, o.key, o.where);
  }
};

void collectTemplateAsks(const nlohmann::json& j, const std::string& where, std::set<Ask>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "LanguageText" && j.contains("fields") && j["fields"].is_object()) {
      const auto& f = j["fields"];
      if (f.contains("File") && f.contains("Key") && f["File"].is_string() && f["Key"].is_string())
        out.insert({f["File"].get<std::string>(), f["Key"].get<std::string>(), where});
    }
    for (const auto& [name, value] : j.items()) collectTemplateAsks(value, where, out);
  } else if (j.is_array()) {
    for (const auto& value : j) collectTemplateAsks(value, where, out);
  }
}

// Every source file of the game, by path.
const std::map<std::string, std::string>& sources() {
  static const std::map<std::string, std::string> all = [] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator("src")) {
      const auto ext = e.path().extension();
      if (ext == ".cpp" || ext == ".h") files[e.path().string()] = readAll(e.path());
    }
    return files;
  }();
  return all;
}

// GetStringByKey and the names of the functions and hooks that pass their key parameter straight
// to it: `std::string rewardText(std::string_view key) { return ...GetStringByKey(key, ""); }`,
// `void box7day::tell(const char* key, ...) { ...GetStringByKey(key, fallback) ... }`, and
// `NewCelue::localText = [](const std::string& key) { return ...GetStringByKey(key, ""); };`.
std::set<std::string> textHelpers() {
  std::set<std::string> names = {"GetStringByKey"};
  const std::regex function(
      R"re((\w+)\s*\((?:const\s+)?(?:std::string_view|std::string|char)\s*[&*]?\s*(\w+)\s*[,)][^{;]*\{)re");
  const std::regex hook(
      R"re((\w+)\s*=\s*\[[^\]]*\]\s*\((?:const\s+)?(?:std::string_view|std::string|char)\s*[&*]?\s*(\w+)\s*\)[^{;]*\{)re");
  for (const auto& [path, code] : sources()) {
    for (const std::regex* form : {&function, &hook}) {
      for (std::sregex_iterator m(code.begin(), code.end(), *form), end; m != end; ++m) {
        const std::string name = (*m)[1], param = (*m)[2];
        if (name == "GetStringByKey" || name == "GetFromFile") continue;
        // The body's first lines hand the parameter on.
        const std::string body = code.substr(static_cast<std::size_t>(m->position() + m->length()), 240);
        const std::regex passes(R"re(GetStringByKey\(\s*)re" + param + R"re(\s*[,)])re");
        if (std::regex_search(body.substr(0, body.find("\n}")), passes)) names.insert(name);
      }
    }
  }
  return names;
}

std::set<Ask> everyAsk() {
  std::set<Ask> asks;
  for (const char* folder : {"assets/Resources/Prefabs", "assets/Resources/Screens"}) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      if (e.path().extension() != ".json") continue;
      const nlohmann::json j = parseTemplate(e.path());
      EXPECT_FALSE(j.is_discarded()) << e.path();
      collectTemplateAsks(j, e.path().string(), asks);
    }
  }
  // Whole literal keys only: a key put together at run time ("Achv_" + id) is not one text.
  const std::regex byFile(R"re(GetFromFile\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*[,)])re");
  for (const auto& [path, code] : sources()) {
    for (std::sregex_iterator m(code.begin(), code.end(), byFile), end; m != end; ++m)
      asks.insert({(*m)[1], (*m)[2], path});
  }
  // GetStringByKey itself, and every helper that hands its key on to it (the sign-in panel's
  // rewardText("Open"), the hooks ShareClass::textByKey and NewCelue::localText).
  for (const std::string& name : textHelpers()) {
    const std::regex byKey("\\b" + name + R"re(\(\s*"([^"]+)"\s*[,)])re");
    for (const auto& [path, code] : sources()) {
      for (std::sregex_iterator m(code.begin(), code.end(), byKey), end; m != end; ++m)
        asks.insert({"", (*m)[1], path});
    }
  }
  return asks;
}

// The helpers are found: a scan that saw none would let their texts go missing unnoticed.
TEST(TextsAgree, TheHelpersThatHandAKeyOnAreFound) {
  const std::set<std::string> helpers = textHelpers();
  for (const char* name : {"rewardText", "tell", "cardText", "textByKey", "localText"})
    EXPECT_TRUE(helpers.count(name)) << name;
}

TEST(TextsAgree, EveryTextAskedForIsInEveryLanguageFolder) {
  const std::set<Ask> asks = everyAsk();
  ASSERT_GT(asks.size(), 50u) << "the scan found too little to be looking in the right places";
  int languages = 0;
  for (const auto& folder : fs::directory_iterator("assets/Resources/Localization")) {
    if (!folder.is_directory()) continue;
    ++languages;
    std::map<std::string, nlohmann::json> files;
    for (const auto& f : fs::directory_iterator(folder.path())) {
      if (f.path().extension() != ".json") continue;
      files[f.path().stem().string()] = nlohmann::json::parse(readAll(f.path()), nullptr, false);
    }
    std::string missing;
    for (const Ask& a : asks) {
      bool found = false;
      if (a.file.empty()) {
        for (const auto& [name, j] : files) found = found || (j.is_object() && j.contains(a.key));
      } else {
        const auto f = files.find(a.file);
        found = f != files.end() && f->second.is_object() && f->second.contains(a.key);
      }
      if (!found)
        missing += "  " + (a.file.empty() ? std::string("*") : a.file) + "/" + a.key + "  (" +
                   a.where + ")\n";
    }
    EXPECT_TRUE(missing.empty()) << folder.path().filename() << " lacks:\n" << missing;
  }
  EXPECT_GE(languages, 1);
}

}  // namespace
}  // namespace lantern
