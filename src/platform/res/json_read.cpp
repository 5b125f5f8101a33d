/*
 * Strips the JSON library's bracketed tag from an exception's message and leaves other text
 * unchanged.
 */
#include "platform/res/json_read.h"

namespace lantern {

std::string jsonMessage(const nlohmann::json::exception& e) {
  std::string what = e.what();
  if (what.rfind("[json.exception.", 0) == 0) {
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
  }
  return what;
}

}  // namespace lantern
