// The shipped level content, read the way the game reads it at start-up.
#include "platform/res/resources.h"
#include "state/generalfunction.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;

class RealAssetsTest : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    shipped_ = std::make_unique<Resources>(defaultResourceRoot());
    platform().resources = shipped_.get();
    for (const char* file :
         {ReadPuzzle::kLevelFile, ReadPuzzle::kBonusFile, ReadPuzzle::kSpecialFile}) {
      if (!shipped_->resolve(file)) GTEST_SKIP() << file << " is not in the assets yet";
    }
  }
  std::unique_ptr<Resources> shipped_;
};

TEST_F(RealAssetsTest, EveryShippedLevelLoadsAndCanBeSetUp) {
  LogCapture log;
  ReadPuzzle::init();
  for (const ContentProblem& p : ReadPuzzle::problems()) {
    ADD_FAILURE() << p.file << " line " << p.line << ": " << p.what;
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  ASSERT_EQ(ReadPuzzle::levelword.size(), static_cast<std::size_t>(ShareClass::MaxEnglishLevel));
  EXPECT_EQ(ReadPuzzle::levelword.size(), 2360u);
  EXPECT_FALSE(ReadPuzzle::Dic.empty());
  EXPECT_FALSE(ReadPuzzle::sDic.empty());
  int withBonus = 0;
  int withSpecial = 0;
  for (int guan = 0; guan < ShareClass::MaxEnglishLevel; ++guan) {
    ASSERT_TRUE(ReadPuzzle::readGuan(guan)) << "level " << guan + 1;
    withBonus += ReadPuzzle::moreW ? 1 : 0;
    withSpecial += ReadPuzzle::sW ? 1 : 0;
    // Bonus words take precedence, so no level has both.
    EXPECT_FALSE(ReadPuzzle::moreW && ReadPuzzle::sW) << "level " << guan + 1;
  }
  EXPECT_GT(withBonus, 0);
  EXPECT_GT(withSpecial, 0);
}

// The Bible text and the definitions are read through the same archive reader by their own parts
// of the game; here only that the game's reader opens them at the paths those parts use.
TEST_F(RealAssetsTest, TheBibleTextAndTheDefinitionsOpenWithTheSamePassword) {
  LogCapture log;
  const std::string bible = Generalfunction::readZipTxt("bible");
  EXPECT_EQ(bible.rfind("Genesis Chapter 1#Verse 1#0:", 0), 0u) << bible.substr(0, 80);
  const std::string space = Generalfunction::readZipTxt("space");
  ASSERT_FALSE(space.empty());
  EXPECT_EQ(space.rfind("[{\"word\":", 0), 0u) << space.substr(0, 80);
  EXPECT_EQ(space.back(), ']');
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
}  // namespace lantern
