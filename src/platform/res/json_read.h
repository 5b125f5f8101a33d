#pragma once
// Reading JSON from outside the program (templates, atlas tables, texts, the configuration)
// without letting the JSON library's exceptions out.
//
// nlohmann/json throws more than parse errors: a number too large for a double ("1e999") is an
// out_of_range error while parsing, and asking a string for a number is a type_error while
// reading. Each of them, thrown on the main thread or on a loader's worker, would end the game.
// Every reader parses through parseJson() and reads through readJson(), so any of those becomes
// one error text that names the file, and the reader takes its fallback.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace lantern {

// The library's message without its "[json.exception.type_error.302] " prefix.
std::string jsonMessage(const nlohmann::json::exception& e);

// Parses `text`; on any error returns a discarded value and sets `*error` to "source: message"
// (the message says where in the text for a syntax error).
template <class Json = nlohmann::json>
Json parseJson(std::string_view text, std::string_view source, std::string* error,
               bool ignoreComments = true) {
  try {
    return Json::parse(text, nullptr, true, ignoreComments);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string(source) + ": " + jsonMessage(e);
  }
  return Json(nlohmann::json::value_t::discarded);
}

// Runs `read` (the reader's walk over a parsed document). True when it finished; false when the
// JSON library threw, with `*error` = "source: message". The reader's own checks name the JSON
// path in their errors; this is the net under them.
template <class Read>
bool readJson(std::string_view source, std::string* error, Read&& read) {
  try {
    std::forward<Read>(read)();
    return true;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string(source) + ": " + jsonMessage(e);
  }
  return false;
}

// A JSON number that fits T exactly enough to be used (finite, within T's range; an integer for
// an integral T). Strings, booleans and the rest are not numbers.
template <class T, class Json>
bool jsonNumber(const Json& j, T& out) {
  if (!j.is_number()) return false;
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_float()) return false;
    if (j.is_number_unsigned()) {
      const auto v = j.template get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(v);
      return true;
    }
    const auto v = j.template get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::lowest()) ||
        (v > 0 && static_cast<std::uint64_t>(v) >
                      static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      return false;
    out = static_cast<T>(v);
    return true;
  } else {
    const double v = j.template get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(v);
    return true;
  }
}

}  // namespace lantern
