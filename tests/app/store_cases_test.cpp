// The whole game on a store in trouble: a damaged file, a full disk, a read-only file, a lock held
// by another program, a key stored as a blob. Each time the game starts on the player's level with
// the level's found words, tells the player what they need to know once, on screen, and at the
// next start (the trouble gone) the progress is all there, with what the troubled run saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/run_game.h"
#include "app/store_notice.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/store/faulty_disk.h"
#include "platform/store/preferences.h"
#include "platform/ui/screens.h"
#include "play/game_scene.h"
#include "state/share_class.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using testing::DiskFault;
using testing::FaultyDisk;

constexpr int kLevel = 5;
constexpr double kFrame = 1.0 / 60;

void exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void writeBytesAt(const fs::path& p, std::size_t at, const std::string& bytes) {
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StoreCasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("store_cases_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    options_.dataDir = dir_ / "data";
    options_.headless = true;
    options_.seed = 3;
    // These cases are about the level a player comes back to.
    options_.start = "Game_0";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file() const { return options_.dataDir / "preferences.db"; }

  // The board words of the player's level, from a run of the game on a scratch folder.
  std::vector<std::string> levelWords() {
    Options scratch = options_;
    scratch.dataDir = dir_ / "scratch";
    std::string error;
    auto run = GameRun::open(scratch, &error);
    EXPECT_TRUE(run) << error;
    if (!run) return {};
    run->prefs().setInt("EnglishFinishLevel", kLevel);
    run->prefs().setInt("EnglishNowLevel", kLevel);
    run->startGame();
    run->frame(kFrame);
    GameScene* scene = GameScene::single.get();
    return scene ? scene->wordStr : std::vector<std::string>{};
  }

  // A player in the middle of level kLevel + 1 with one word found, closed cleanly.
  void playerStore(const std::string& found) {
    fs::create_directories(options_.dataDir);
    auto prefs = Preferences::open(file());
    prefs->setInt("TotalCoin", 300);
    prefs->setInt("SoundState", 1);
    prefs->setInt("MusicState", 1);
    prefs->setFloat("FirstInstallationVersions", 1.9f);
    prefs->setFloat("CurrentVersion", 1.9f);
    prefs->setInt("LaunchCount", 10);
    prefs->setInt("Language", 0);
    prefs->setInt("PlayGuide", 1);
    prefs->setInt("MaxEnglishLevels", 2360);
    prefs->setInt("BeforeExtandMaxEnglishLevels", 1915);
    prefs->setInt("EnglishFinishLevel", kLevel);
    prefs->setInt("EnglishNowLevel", kLevel);
    prefs->setString("EnglishFinishWord", found + ";");
  }

  // The notice on the screen now, or "" when there is none.
  static std::string noticeShown(GameRun& run) {
    View* root = run.screens().currentRoot();
    View* message = root ? root->find("StoreNotice/card/message") : nullptr;
    Text* text = message ? message->getComponent<Text>() : nullptr;
    return text ? text->text() : "";
  }

  fs::path dir_;
  Options options_;
};

TEST_F(StoreCasesTest, TheGameStartsOnThePlayersLevelAndTheNextStartKeepsEverything) {
  const std::vector<std::string> words = levelWords();
  ASSERT_GE(words.size(), 2u);
  const std::string found = words.front();

  struct Case {
    const char* what;
    // Puts the trouble in place before the run; returns what takes it away after.
    std::function<std::function<void()>(const fs::path& file, FaultyDisk& disk)> trouble;
    std::optional<StoreNotice> notice;
  };
  sqlite3* holder = nullptr;
  const Case cases[] = {
      {"damaged header",
       [](const fs::path& f, FaultyDisk&) {
         writeBytesAt(f, 0, std::string(16, '#'));
         return [] {};
       },
       StoreNotice::Recovered},
      {"full disk",
       [](const fs::path&, FaultyDisk& disk) {
         disk.fail(DiskFault::Full);
         return [&disk] { disk.fail(DiskFault::None); };
       },
       StoreNotice::CannotSave},
      {"read-only file",
       [](const fs::path&, FaultyDisk& disk) {
         disk.fail(DiskFault::ReadOnly);
         return [&disk] { disk.fail(DiskFault::None); };
       },
       StoreNotice::CannotSave},
      {"write lock held by another program",
       [&holder](const fs::path& f, FaultyDisk&) {
         sqlite3_open(f.c_str(), &holder);
         sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
         return [&holder] {
           sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
           sqlite3_close(holder);
           holder = nullptr;
         };
       },
       StoreNotice::CannotSave},
      {"keys stored as blobs, with older values",
       [](const fs::path& f, FaultyDisk&) {
         exec(f,
              "INSERT INTO prefs(key, type, value) VALUES(CAST('EnglishNowLevel' AS BLOB), 0, 1);"
              "INSERT INTO prefs(key, type, value) VALUES(CAST('EnglishFinishLevel' AS BLOB), 0, 1);");
         return [] {};
       },
       std::nullopt},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(options_.dataDir);
    playerStore(found);
    FaultyDisk disk;
    std::function<void()> clear = c.trouble(file(), disk);
    std::string error;
    {
      auto run = GameRun::open(options_, &error);
      ASSERT_TRUE(run) << error;
      run->startGame();
      for (int i = 0; i < 3; ++i) run->frame(kFrame);
      GameScene* scene = GameScene::single.get();
      ASSERT_NE(scene, nullptr);
      EXPECT_EQ(ShareClass::level, kLevel);
      EXPECT_EQ(scene->vstrF, std::vector<std::string>{found}) << "the found word is restored";
      EXPECT_EQ(noticeShown(*run), c.notice ? storeNoticeText(*c.notice) : "");
      // The notice goes after its time, and does not come back.
      for (int i = 0; i < static_cast<int>((kStoreNoticeSeconds + 1) / kFrame); ++i) {
        run->frame(kFrame);
      }
      EXPECT_EQ(noticeShown(*run), "");
      // What this run saves while the store is in trouble is owed, not lost.
      run->prefs().setInt("TotalCoin", 333);
      clear();
    }
    auto run = GameRun::open(options_, &error);
    ASSERT_TRUE(run) << error;
    run->startGame();
    for (int i = 0; i < 3; ++i) run->frame(kFrame);
    EXPECT_EQ(ShareClass::level, kLevel);
    ASSERT_NE(GameScene::single.get(), nullptr);
    EXPECT_EQ(GameScene::single->vstrF, std::vector<std::string>{found});
    EXPECT_EQ(run->prefs().getInt("TotalCoin"), 333);
    EXPECT_EQ(run->prefs().getInt("EnglishFinishLevel"), kLevel);
    EXPECT_EQ(run->prefs().getInt("LaunchCount"), 12) << "both starts counted";
    EXPECT_EQ(noticeShown(*run), "") << "told once";
  }
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// A store with nothing readable left: the game starts afresh and says so plainly, naming where
// the damaged copy is kept, instead of claiming that what could be read was kept.
TEST_F(StoreCasesTest, NothingReadableIsToldAsLostWithWhereTheCopyIsKept) {
  fs::remove_all(options_.dataDir);
  playerStore("GOD");
  writeBytesAt(file(), 0, std::string(fs::file_size(file()), '\x5a'));
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  run->startGame();
  for (int i = 0; i < 3; ++i) run->frame(kFrame);
  const std::string kept = run->prefs().movedAside().filename().string();
  ASSERT_FALSE(kept.empty());
  const std::string shown = noticeShown(*run);
  EXPECT_NE(shown.find("could not be recovered"), std::string::npos) << shown;
  EXPECT_NE(shown.find(kept), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Everything that could be read"), std::string::npos) << shown;
}

}  // namespace
}  // namespace lantern
