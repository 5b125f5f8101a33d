#include "state/generalfunction.h"

#include "platform/core/engine.h"
#include "state/zip_compress.h"

namespace lantern {

std::string Generalfunction::readZipTxt(std::string_view path, bool* readable) {
  std::string text;
  bool ok = ZipCompress::UnzipFile(path, text);
  if (readable) *readable = ok;
  if (!ok) return "";
  return text;
}

float Generalfunction::panx = 0;
float Generalfunction::pany = 0;

namespace {
[[maybe_unused]] const SubscriptionId kBoardAreaResetHook = Engine::onReset([] {
  Generalfunction::panx = 0;
  Generalfunction::pany = 0;
});
}  // namespace

// Lives here rather than with the rest of the board layout: the screen fitting (src/shell) hands
// the board area over without reaching into the level screen.
void Generalfunction::setPanV(Vec2 size) {
  panx = size.x - 110;
  pany = size.y - 110;
}

}  // namespace lantern
