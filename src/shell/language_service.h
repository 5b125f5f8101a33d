#pragma once
// The localised texts of the current language.
//
// Every screen asks here for what it says: LanguageService::Instance().GetStringByKey("Next", "").
// The texts of a language are the JSON files under "Localization/<language>/", each an object of
// key -> text. They are read in file-name order and the first file that defines a key wins for
// GetStringByKey; GetFromFile reads one named file, which is what text labels in templates use.
//
// "LocalizationConfig" (a JSON object) lists the languages by its members' values; its member
// "Default" names the starting language (English when there is none).
//
// The service is made on first use and lives for the run. Creating it also plugs it into
// ShareClass, so that ShareClass::languageNow(value) switches the texts (and the language
// pictures) and the support mail finds its text; call Instance() at start-up before anything sets
// the language. Missing keys and files fall back to the caller's text and are logged once.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/language_info.h"

namespace lantern {

class Resources;

class LanguageService {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  static LanguageService& Instance();
  // Forgets the instance; the next Instance() reads the configuration and the texts again.
  static void reset();

  // Names of the files loaded for the current language, in load order.
  std::vector<std::string> Files;
  // File name -> (key -> text).
  std::map<std::string, Table, std::less<>> StringsByFile;
  // Key -> text over all files of the current language; the first file defining a key wins.
  Table Strings;
  std::vector<LanguageInfo> Languages;
  std::vector<std::string> LanguageNames;

  const LanguageInfo& Language() const { return language_; }
  // Stores the language and reloads its files.
  void Language(const LanguageInfo& language);

  // Strings[key], or fallback when the key is missing.
  std::string GetStringByKey(std::string_view key, std::string_view fallback = "") const;
  // StringsByFile[groupId][key], or fallback when the file or the key is missing.
  std::string GetFromFile(std::string_view groupId, std::string_view key,
                          std::string_view fallback = "") const;

  // Resource folder of the texts of a language ("Localization/English/").
  static std::string folderOf(const LanguageInfo& language);

 private:
  LanguageService();
  void readConfig();
  void loadFiles();
  void logMissOnce(std::string_view what) const;

  LanguageInfo language_{"English"};
  mutable std::map<std::string, bool, std::less<>> missesLogged_;
};

// The resources the shell reads through: the platform's, or the shipped assets when start-up has
// not set them (tools and early tests).
const Resources& shellResources();

}  // namespace lantern
