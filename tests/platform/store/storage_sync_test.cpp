// In the browser the store's file lives in the page's memory and reaches IndexedDB only when the
// store says a commit happened: a commit that says nothing is lost with the tab.
#include "platform/store/storage_sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/faulty_disk.h"
#include "platform/store/preferences.h"
#include "platform/store/store_test_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using testing::DiskFault;
using testing::FaultyDisk;

class StorageSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::freshTestDir("storage_sync");
    setStorageCommitListener([this](const fs::path& file) {
      ++pushes_;
      files_.push_back(file);
    });
  }
  void TearDown() override {
    setStorageCommitListener(nullptr);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  int pushes_ = 0;
  std::vector<fs::path> files_;  // what each push named
};

TEST_F(StorageSyncTest, EveryCommitThatReachesTheFileIsPushedOnceAndNothingElse) {
  auto prefs = Preferences::open(dir_ / "prefs.db");
  EXPECT_EQ(pushes_, 1) << "the new file";
  EXPECT_EQ(files_.back(), fs::path()) << "the folder is new: all of it";
  struct Case {
    const char* what;
    std::function<void(Preferences&)> act;
    int pushes;
  } cases[] = {
      {"set an int", [](Preferences& p) { p.setInt("TotalCoin", 250); }, 1},
      {"set a float", [](Preferences& p) { p.setFloat("CurrentVersion", 1.5f); }, 1},
      {"set a string", [](Preferences& p) { p.setString("EnglishFinishWord", "AM;"); }, 1},
      {"delete a key", [](Preferences& p) { p.deleteKey("CurrentVersion"); }, 1},
      {"delete a missing key", [](Preferences& p) { p.deleteKey("NoSuchKey"); }, 0},
      {"read", [](Preferences& p) { p.getInt("TotalCoin"); }, 0},
      {"a batch commits once at its end",
       [](Preferences& p) {
         Preferences::Batch outer(p);
         p.setInt("EnglishNowLevel", 2);
         {
           Preferences::Batch inner(p);
           p.setString("EnglishFinishWord", "");
         }
         p.setInt("TotalCoin", 260);
       },
       1},
      {"fold the log into the file", [](Preferences& p) { p.save(); }, 1},
      {"delete all", [](Preferences& p) { p.deleteAll(); }, 1},
  };
  for (const Case& c : cases) {
    const int before = pushes_;
    c.act(*prefs);
    EXPECT_EQ(pushes_ - before, c.pushes) << c.what;
    // A commit names the store's file (its log goes with it); folding the log names nothing, so
    // whatever else changed in the folder goes too.
    const fs::path want = std::string(c.what) == "fold the log into the file" ? fs::path()
                                                                              : dir_ / "prefs.db";
    if (c.pushes > 0) {
      EXPECT_EQ(files_.back(), want) << c.what;
    }
  }
  prefs.reset();
  auto back = Preferences::open(dir_ / "prefs.db");
  EXPECT_FALSE(back->hasKey("TotalCoin"));
}

TEST_F(StorageSyncTest, AFailedWriteIsPushedWhenItsRetryReachesTheFile) {
  FaultyDisk disk;
  auto prefs = Preferences::open(dir_ / "prefs.db");
  disk.fail(DiskFault::Full);
  const int before = pushes_;
  EXPECT_FALSE(prefs->setInt("TotalCoin", 9));
  EXPECT_FALSE(prefs->retryNow());
  EXPECT_EQ(pushes_, before) << "nothing reached the file";
  disk.fail(DiskFault::None);
  EXPECT_TRUE(prefs->retryNow());
  EXPECT_EQ(pushes_, before + 1);
  // A store in memory has no file to push.
  auto memory = Preferences::inMemory();
  memory->setInt("TotalCoin", 1);
  EXPECT_EQ(pushes_, before + 1);
}

// The page tells the store when its folder is not kept: the player hears it once, after what the
// store itself had to say.
TEST_F(StorageSyncTest, ANoticeFromOutsideTheStoreIsToldOnce) {
  FaultyDisk disk;
  disk.fail(DiskFault::NoCreate);
  auto prefs = Preferences::open(dir_ / "prefs.db");
  prefs->tellPlayer(StoreNotice::NotKept);
  prefs->tellPlayer(StoreNotice::NotKept);
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::CannotSave);
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::NotKept);
  EXPECT_EQ(prefs->takeNotice(), std::nullopt);
  EXPECT_TRUE(storageKept()) << "the desktop's folder is the disk";
}

}  // namespace
}  // namespace lantern
