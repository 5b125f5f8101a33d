#pragma once
// Where the game keeps its files on this machine: the preferences store, the log, the cached remote
// configuration, analytics and notification records.
#include <filesystem>
#include <memory>
#include <string>

namespace lantern {

// $XDG_DATA_HOME/lantern-letters, or ~/.local/share/lantern-letters when XDG_DATA_HOME is unset or
// not absolute (as the XDG rules say to ignore a relative one). Does not create it.
std::filesystem::path defaultDataDir();

// Creates the folder and its parents when missing. Returns false with a sentence naming the folder
// and the cause in *error (when given) if it cannot, or if the path exists but is not a folder.
bool ensureDir(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace lantern

namespace lantern {

// This process's hold on a data folder. Two copies of the game on one folder would fight over the
// store's write lock and each overwrite the other's progress, so the second is refused at start.
// The hold is an advisory lock on the folder itself, so a folder that cannot be written (no lock
// file yet, a read-only mount) is held too and the game plays from what it can read; where the
// folder can be written, "lantern-letters.lock" is locked as well and holds the owner's process id
// for the message. The hold ends when the object goes or the process dies, however it dies.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "lantern-letters.lock";

  // Null, with a sentence for the player in *error, when another process holds the folder (or
  // the folder cannot be opened at all).
  // With markFile false the folder is held without making or writing the lock file (an import,
  // which must leave the folder as it was unless it succeeds).
  static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string* error,
                                              bool markFile = true);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // The lock file could be made and written (false: a folder the game can only read).
  bool folderWritable() const;

 private:
  DataDirLock(int folder, int file) : fd_(folder), file_(file) {}
  int fd_;
  int file_;
};

}  // namespace lantern
