#include "platform/store/storage_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lantern {

namespace {
std::function<void()>& listener() {
  static std::function<void()> fn;
  return fn;
}
}  // namespace

void setStorageCommitListener(std::function<void()> fn) { listener() = std::move(fn); }

void storageCommitted() {
  if (listener()) {
    listener()();
    return;
  }
#ifdef __EMSCRIPTEN__
  // web_storage.js's push: starts FS.syncfs now, or right after the one under way.
  EM_ASM({
    if (Module['lanternPushSaves']) Module['lanternPushSaves']();
  });
#endif
}

}  // namespace lantern
