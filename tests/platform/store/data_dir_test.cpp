/*
 * Checks where the data folder is placed, how it is created and how one holder at a time locks it.
 * The placement test only changes environment variables, while the others work on real folders
 * from freshTestDir() and remove them at the end. The lock test also forks a child, because
 * release after a sudden death can only be shown with a second process.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/store/store_test_dir.h"
#include "fixtures/scoped_env.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

TEST(DataDirTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  } cases[] = {
      {"/srv/data", "/srv/data/lantern-letters"},
      {nullptr, "/home/player/.local/share/lantern-letters"},
      {"", "/home/player/.local/share/lantern-letters"},
      {"relative/dir", "/home/player/.local/share/lantern-letters"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const auto& c : cases) {
    // Set anew for each case and restored at the end of the iteration; nullptr stands for an unset
    // variable. Empty and relative values must fall back to HOME just as an unset one does.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(defaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataDirTest, EnsureDirCreatesNestedFoldersOnce) {
  fs::path root = testing::freshTestDir("datadir");
  fs::path dir = root / "a" / "b" / "lantern-letters";
  std::string error;
  EXPECT_TRUE(ensureDir(dir, &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(ensureDir(dir, &error)) << "an existing folder is fine";
  fs::remove_all(root);
}

TEST(DataDirTest, EnsureDirNamesTheFolderWhenItCannot) {
  fs::path root = testing::freshTestDir("datadir");
  // A plain file blocks both cases: it is not a folder itself, and no folder can be created
  // beneath it.
  std::ofstream(root / "plain file") << "x";
  struct Case {
    fs::path dir;
    const char* cause;
  } cases[] = {
      {root / "plain file", "exists but is not a folder"},
      {root / "plain file" / "below", "cannot create the data folder"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ensureDir(c.dir, &error));
    EXPECT_NE(error.find(c.dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
  fs::remove_all(root);
}

// One copy of the game per data folder: the second is refused with a sentence naming the folder
// and the first copy's process; the folder is free again when the first lets go or dies.
TEST(DataDirLockTest, ASecondHolderIsRefusedUntilTheFirstIsGone) {
  fs::path dir = testing::freshTestDir("lock");
  std::string error;
  auto first = DataDirLock::acquire(dir, &error);
  ASSERT_NE(first, nullptr) << error;
  // The second attempt comes from the same process and must still be refused, so a lock owned by
  // the process as a whole, such as a POSIX fcntl record lock, would not do.
  EXPECT_EQ(DataDirLock::acquire(dir, &error), nullptr);
  EXPECT_NE(error.find("another copy of Lantern Letters"), std::string::npos) << error;
  EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
  EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;
  first.reset();
  // The returned lock is a temporary that ends with this statement, so the folder is free again
  // before the fork.
  EXPECT_NE(DataDirLock::acquire(dir, &error), nullptr) << error;

  // A holder killed outright leaves nothing behind that keeps the folder.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string e;
    auto held = DataDirLock::acquire(dir, &e);
    // The child reports its outcome as one byte and then sleeps, holding the lock until it is
    // killed.
    char c = held ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has tried to take the lock; without this the parent could get there
  // first.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(DataDirLock::acquire(dir, &error), nullptr);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // SIGKILL lets no destructor run in the child, so the release cannot depend on one. The waitpid
  // before this makes sure that the child has really ended.
  EXPECT_NE(DataDirLock::acquire(dir, &error), nullptr) << error;
  ::close(ready[0]);
  ::close(ready[1]);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lantern
