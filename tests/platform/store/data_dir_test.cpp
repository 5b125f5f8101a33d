#include "platform/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/store/store_test_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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

}  // namespace
}  // namespace lantern
