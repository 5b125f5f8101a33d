// The shipped level content, read the way the game reads it at start-up.
#include "platform/res/resources.h"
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

}  // namespace
}  // namespace lantern
