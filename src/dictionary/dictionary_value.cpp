#include "dictionary/dictionary_value.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "state/generalfunction.h"

namespace lantern {

std::unordered_map<std::string, std::vector<meanP>> DictionaryValue::value;

namespace {

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { DictionaryValue::reset(); });

// Fills `out` from one entry; false when the entry cannot be used at all.
bool readEntry(const nlohmann::json& item, std::string& word, std::vector<meanP>& out,
               int& damagedParts) {
  if (!item.is_object()) return false;
  auto w = item.find("word");
  if (w == item.end() || !w->is_string() || w->get_ref<const std::string&>().empty()) return false;
  word = w->get<std::string>();
  auto parts = item.find("meanPart");
  if (parts == item.end() || !parts->is_array()) return false;
  for (const auto& part : *parts) {
    meanP p;
    auto type = part.is_object() ? part.find("type") : part.end();
    auto mean = part.is_object() ? part.find("mean") : part.end();
    if (!part.is_object() || mean == part.end() || !mean->is_array()) {
      ++damagedParts;
      continue;
    }
    if (type != part.end() && type->is_string()) p.type = type->get<std::string>();
    for (const auto& m : *mean) {
      auto lines = m.is_object() ? m.find("meanAndex") : m.end();
      if (!m.is_object() || lines == m.end() || !lines->is_array() || lines->empty() ||
          !(*lines)[0].is_string()) {
        ++damagedParts;
        continue;
      }
      meanA a;
      for (const auto& line : *lines) {
        if (line.is_string()) a.meanAndex.push_back(line.get<std::string>());
        else ++damagedParts;
      }
      p.mean.push_back(std::move(a));
    }
    if (p.mean.empty()) continue;
    out.push_back(std::move(p));
  }
  return !out.empty();
}

}  // namespace

void DictionaryValue::init() {
  bool readable = false;
  std::string text = Generalfunction::readZipTxt(kAsset, &readable);
  if (!readable) {
    spdlog::error("[DictionaryValue.init]: the definitions \"{}\" cannot be read; no word has a "
                  "meaning",
                  kAsset);
    value.clear();
    return;
  }
  load(text);
}

bool DictionaryValue::load(std::string_view text) {
  value.clear();
  skipped_ = 0;
  // The asset is the bare array; parsing it as it is reads the same records as wrapping it in
  // an object first, without copying a multi-megabyte string.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    spdlog::error("[DictionaryValue.init]: the definitions are not a JSON array; no word has a "
                  "meaning");
    return false;
  }
  value.reserve(doc.size());
  int damagedParts = 0;
  for (const auto& item : doc) {
    std::string word;
    std::vector<meanP> parts;
    if (!readEntry(item, word, parts, damagedParts)) {
      ++skipped_;
      continue;
    }
    value.insert_or_assign(std::move(word), std::move(parts));
  }
  if (skipped_ || damagedParts)
    spdlog::warn("[DictionaryValue.init]: {} damaged entries left out, {} damaged meanings or "
                 "lines dropped",
                 skipped_, damagedParts);
  return true;
}

const std::vector<meanP>* DictionaryValue::getV(std::string_view key) {
  // C++20 heterogeneous lookup needs a transparent hash; one short string per tap is cheap.
  auto it = value.find(std::string(key));
  return it == value.end() ? nullptr : &it->second;
}

void DictionaryValue::reset() {
  value.clear();
  skipped_ = 0;
}

}  // namespace lantern
