// Picture collections: any text as an atlas name table ("Sprite/fuzz/table.json") beside a
// 64 x 64 picture, loaded and looked up as the game's pictures are.
#include <memory>

#include "fuzz_support.h"
#include "platform/gfx/sprite.h"

using namespace lantern;

namespace {
fuzz::ScratchRoot* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  scratch = new fuzz::ScratchRoot();
  scratch->write("Sprite/fuzz/sheet.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                 R"(<rect width="64" height="64" fill="#c84"/></svg>)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch->write("Sprite/fuzz/table.json", fuzz::asText(data, size));
  SpriteLibrary library(&scratch->resources());
  if (const PictureCollection* c = library.collection("Sprite/fuzz/table")) {
    for (const Sprite* s : c->list()) {
      c->find(s->name());
      s->size();
    }
  }
  library.sprite("Sprite/fuzz/table/A");
  return 0;
}
