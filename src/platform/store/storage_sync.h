#pragma once
// Where the data folder has a copy that must hear of each commit. In the browser the folder lives
// in the page's memory (mounted from IndexedDB before the game starts, see web_storage.js) and each
// commit of the store starts pushing it back to IndexedDB at once, before the game goes on; a push
// asked for while one is under way follows it, so the last commit always goes. On the desktop the
// folder is the disk and this does nothing.
#include <filesystem>
#include <functional>

namespace lantern {

// Called by the store after every commit that reached its file: `file` changed (and its
// companions, "-wal" and the like); empty: anything in the folder may have.
void storageCommitted(const std::filesystem::path& file = {});

// False when the folder's copy elsewhere could not be set up (the page's storage is off or could
// not be read): what the store writes lasts as long as the page. Always true on the desktop.
bool storageKept();

// Tests: called instead of the platform's push (null: the platform's own again).
void setStorageCommitListener(std::function<void(const std::filesystem::path&)> listener);

}  // namespace lantern
