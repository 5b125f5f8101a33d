/*
 * Passes each commit notice to the installed listener or, failing that, in a browser build to a
 * function the page has put on Module. Without a listener, a desktop build does nothing.
 */
#include "platform/store/storage_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lantern {

namespace {
// A static inside the function is built on first use, so the listener can be set even during
// another file's static initialisation.
std::function<void(const std::filesystem::path&)>& listener() {
  static std::function<void(const std::filesystem::path&)> fn;
  return fn;
}
}  // namespace

void setStorageCommitListener(std::function<void(const std::filesystem::path&)> fn) {
  listener() = std::move(fn);
}

bool storageKept() {
#ifdef __EMSCRIPTEN__
  // A flag the page never set is undefined, which counts as kept.
  return EM_ASM_INT({ return Module['lanternSavesLost'] ? 0 : 1; }) != 0;
#else
  return true;
#endif
}

void storageCommitted(const std::filesystem::path& file) {
  if (listener()) {
    listener()(file);
    return;
  }
#ifdef __EMSCRIPTEN__
  // web_storage.js's push: one IndexedDB transaction with what changed, started here.
  const std::string prefix = file.string();
  // A page without the push function is passed over silently.
  EM_ASM(
      {
        if (Module['lanternPushSaves']) Module['lanternPushSaves'](UTF8ToString($0));
      },
      prefix.c_str());
#endif
}

}  // namespace lantern
