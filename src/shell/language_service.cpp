/*
 * Loads one language's texts into memory and answers lookups from them. The first Instance() call
 * reads the configuration, picks the starting language and loads its files, then installs the
 * ShareClass hooks that lead later language changes back here. Each change goes through
 * Language(), which empties the tables and fills them again from the new folder. Lookups never
 * fail: a missing text returns the caller's fallback and is logged once per language load.
 */
#include "shell/language_service.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/json_read.h"
#include "platform/res/resources.h"
#include "shell/my_sprite.h"
#include "state/e_language.h"
#include "state/share_class.h"

namespace lantern {

namespace {

constexpr std::string_view kConfigAsset = "LocalizationConfig";
constexpr std::string_view kDefaultMember = "Default";

std::unique_ptr<LanguageService>& instanceSlot() {
  static std::unique_ptr<LanguageService> instance;
  return instance;
}

// An engine reset drops the service, so the next caller builds a new one from the configuration.
[[maybe_unused]] const SubscriptionId kResetHook =
    Engine::onReset([] { LanguageService::reset(); });

// A JSON value as the text a label shows: strings as they are, anything else as JSON.
std::string asText(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

const Resources& shellResources() {
  // The platform's resources are checked on every call, so they take over as soon as start-up sets
  // them, even if the shipped ones were used earlier.
  if (const Resources* r = platform().resources) return *r;
  static const Resources shipped(defaultResourceRoot());
  return shipped;
}

LanguageService& LanguageService::Instance() {
  auto& slot = instanceSlot();
  if (!slot) {
    // The slot stays empty until the constructor returns, so nothing the constructor runs may call
    // Instance(), or it would start building a second service.
    slot.reset(new LanguageService());
    // ShareClass sits below the shell, so it learns about the text service through its hooks.
    ShareClass::textByKey = [](std::string_view key) {
      return LanguageService::Instance().GetStringByKey(key, "");
    };
    ShareClass::languageChanged = [](E_Language value) {
      LanguageService::Instance().Language(LanguageInfo(std::string(languageName(value))));
      MySprite::initLangue();
    };
  }
  return *slot;
}

void LanguageService::reset() { instanceSlot().reset(); }

LanguageService::LanguageService() {
  Languages.push_back(LanguageInfo::English);
  readConfig();
}

void LanguageService::readConfig() {
  // Every failure below only logs and leaves this value in place, so the service ends up with a
  // current language whatever the configuration holds.
  LanguageInfo start = LanguageInfo::English;
  std::optional<std::string> text = shellResources().readText(kConfigAsset);
  if (!text) {
    spdlog::warn("[LanguageService]: no \"{}\"; starting in English", kConfigAsset);
  } else {
    std::string error;
    nlohmann::json config = parseJson(*text, kConfigAsset, &error);
    if (config.is_discarded()) {
      spdlog::warn("[LanguageService]: {}; starting in English", error);
    } else if (!config.is_object()) {
      spdlog::warn("[LanguageService]: \"{}\" is not a JSON object; starting in English",
                   kConfigAsset);
    } else {
      for (const auto& [member, value] : config.items()) {
        LanguageInfo info(asText(value));
        Languages.push_back(info);
        LanguageNames.push_back(info.Name);
        // The start language is only noted here and applied after the loop, so the position of
        // "Default" among the members does not matter.
        if (member == kDefaultMember) start = info;
      }
    }
  }
  Language(start);
}

std::string LanguageService::folderOf(const LanguageInfo& language) {
  return "Localization/" + language.Name + "/";
}

void LanguageService::Language(const LanguageInfo& language) {
  language_ = language;
  loadFiles();
}

void LanguageService::loadFiles() {
  // Old texts must go first: try_emplace below keeps existing keys, so the previous language would
  // otherwise win over the new one.
  Strings.clear();
  StringsByFile.clear();
  Files.clear();
  missesLogged_.clear();
  const Resources& resources = shellResources();
  const std::string folder = folderOf(language_);
  // listFolder sorts by name, so "the first file wins" means the same file on every device.
  std::vector<std::string> assets = resources.listFolder(folder);
  if (assets.empty()) spdlog::warn("[LanguageService]: no texts under \"{}\"", folder);
  for (const std::string& path : assets) {
    // The table name is the part after the last slash, so "Localization/English/menu" gives
    // "menu". With no slash, npos + 1 wraps to 0 and the whole path is used.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::optional<std::string> text = resources.readText(path);
    std::string error;
    // An unreadable file becomes a null JSON value, which is not discarded but fails the object
    // check below, so it is skipped there.
    nlohmann::json file = text ? parseJson(*text, path, &error) : nlohmann::json();
    if (file.is_discarded()) {
      spdlog::warn("[LanguageService]: {}; skipped", error);
      continue;
    }
    if (!file.is_object()) {
      spdlog::warn("[LanguageService]: \"{}\" is not a JSON object of texts; skipped", path);
      continue;
    }
    Files.push_back(name);
    Table& table = StringsByFile[name];
    for (const auto& [key, value] : file.items()) {
      std::string shown = asText(value);
      table[key] = shown;
      // The file's own table takes every key, while the merged one keeps the first. If files "a"
      // and "b" both define "Next", Strings holds the text from "a" and StringsByFile["b"] still
      // holds its own.
      Strings.try_emplace(key, std::move(shown));
    }
  }
}

std::string LanguageService::GetStringByKey(std::string_view key, std::string_view fallback) const {
  auto it = Strings.find(key);
  if (it != Strings.end()) return it->second;
  logMissOnce(key);
  return std::string(fallback);
}

std::string LanguageService::GetFromFile(std::string_view groupId, std::string_view key,
                                         std::string_view fallback) const {
  auto file = StringsByFile.find(groupId);
  if (file != StringsByFile.end()) {
    auto it = file->second.find(key);
    if (it != file->second.end()) return it->second;
  }
  // The file name is part of the logged key, so the same key missing from two files is reported
  // for both.
  logMissOnce(std::string(groupId) + "/" + std::string(key));
  return std::string(fallback);
}

void LanguageService::logMissOnce(std::string_view what) const {
  // try_emplace reports whether the entry is new, so one call both tests and records the miss. The
  // map is mutable because the lookups are const.
  auto [it, fresh] = missesLogged_.try_emplace(std::string(what), true);
  if (fresh) spdlog::warn("[LanguageService]: no text \"{}\" in {}", what, language_.Name);
}

}  // namespace lantern
