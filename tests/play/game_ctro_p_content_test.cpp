// The level screen when its level cannot be played: a card with the player's message stands in
// for the board, the wheel and the level's buttons, touches on the empty wheel do nothing, the
// pause still opens, and a playable level brings the board back.
#include <fstream>

#include "platform/gfx/text.h"
#include "play/controller_test_support.h"
#include "shell/language_service.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLevels = {"CAT-ACT;CAT", "DOGGOD", "SUN-SUN;NUS"};
const char* const kLevelViews[] = {"board",           "wheel",        "preview",
                                   "buttons/shuffle", "buttons/hint", "buttons/bonus"};

enum class Content { BrokenLine, MissingArchive, NotAZip, WrongPassword };

struct ProblemCase {
  const char* name;
  Content content;
  LevelProblem problem;
  int level;  // the saved level the screen resumes
};

class ContentProblemTest : public ControllerTest,
                           public ::testing::WithParamInterface<ProblemCase> {
 protected:
  void makeContent(Content kind) {
    const fs::path file = root_ / "English" / "en_level.zip";
    switch (kind) {
      case Content::BrokenLine:
        content(kLevels);
        return;
      case Content::MissingArchive:
        break;
      case Content::NotAZip:
        std::ofstream(file, std::ios::binary) << "CAT-ACT;CAT\n";
        break;
      case Content::WrongPassword: {
        std::string error;
        ASSERT_TRUE(writeZipArchive(file, {{"content.txt", "CAT-ACT;CAT\n"}}, "not-ours", &error))
            << error;
        break;
      }
    }
    NewCelue::single.readShipped();
    ReadPuzzle::initLanguage(0);
    NewCelue::initEnableEnglishLevels(static_cast<int>(ReadPuzzle::levelword.size()));
  }

  std::string messageShown() {
    View* v = screenView("ContentProblem/card/message");
    if (!v || !v->activeInHierarchy()) return "<no message shown>";
    Text* t = v->getComponent<Text>();
    return t ? t->text() : "<no text>";
  }
};

TEST_P(ContentProblemTest, ShowsTheMessageInsteadOfTheLevel) {
  const ProblemCase c = GetParam();
  makeContent(c.content);
  ShareClass::level = -1;
  prefs().setInt(ShareClass::NOWL(), c.level);
  prefs().setInt("PlayGuide", 1);
  Game2Control& control = open();
  run(1.0);

  EXPECT_EQ(ReadPuzzle::problemOf(ShareClass::level), c.problem);
  EXPECT_EQ(control.contentProblem, c.problem);
  ASSERT_NE(control.problemCard(), nullptr);
  EXPECT_EQ(messageShown(), std::string(ReadPuzzle::playerMessage(c.problem)));
  EXPECT_EQ(control.LevelText->text(), "Level " + std::to_string(ShareClass::level + 1));
  for (const char* path : kLevelViews) {
    ASSERT_NE(screenView(path), nullptr) << path;
    EXPECT_FALSE(screenView(path)->activeInHierarchy()) << path;
  }
  EXPECT_TRUE(screenView("buttons/pause")->activeInHierarchy()) << "the way out stays";
  EXPECT_TRUE(control.wordStr.empty());
  EXPECT_TRUE(control.valuearr.empty());
  EXPECT_TRUE(control.keylist.empty());
  // The card sits under the panels' mask.
  EXPECT_LT(screenView("ContentProblem")->siblingIndex(), screenView("MaskPanel")->siblingIndex());

  // A swipe where the wheel would be: nothing is judged, saved or completed.
  input_.pointerDown({0, -560});
  frame();
  input_.pointerMove({100, -500});
  frame();
  input_.pointerUp({100, -500});
  run(1.0);
  EXPECT_FALSE(control.sucflag);
  EXPECT_FALSE(prefs().hasKey(ShareClass::FINISHWORD()));
  EXPECT_FALSE(tanchuang::ishaveNowPopup());

  // The back key still pauses, over the card.
  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_TRUE(tanchuang::ishaveNowPopup());
  EXPECT_NE(control.problemCard(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentProblemTest,
    ::testing::Values(
        ProblemCase{"BrokenLine", Content::BrokenLine, LevelProblem::BadLine, 1},
        ProblemCase{"MissingArchive", Content::MissingArchive, LevelProblem::NoContent, 0},
        ProblemCase{"NotAZip", Content::NotAZip, LevelProblem::NoContent, 0},
        ProblemCase{"WrongPassword", Content::WrongPassword, LevelProblem::NoContent, 0}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

TEST_F(ControllerTest, APlayableLevelAfterABrokenOneBringsTheBoardBack) {
  content(kLevels);
  ShareClass::level = -1;
  prefs().setInt(ShareClass::NOWL(), 1);
  // Level 2 is the frontier level, so it shows its bonus button too.
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  Game2Control& c = open();
  ASSERT_NE(c.problemCard(), nullptr);

  ShareClass::level = 2;
  c.sucClear();  // what the level-complete panel's Next does
  run(1.0);
  EXPECT_EQ(c.contentProblem, LevelProblem::None);
  EXPECT_EQ(c.problemCard(), nullptr);
  for (const char* path : kLevelViews) EXPECT_TRUE(screenView(path)->activeInHierarchy()) << path;
  EXPECT_EQ(c.wordStr, (std::vector<std::string>{"NUS", "SUN"}));
  EXPECT_EQ(c.keylist.size(), 3u);
  EXPECT_FALSE(screenView("ContentProblem")->activeSelf());

  // And a broken one again: the same card, not a second one.
  ShareClass::level = 1;
  c.sucClear();
  frame();
  ASSERT_NE(c.problemCard(), nullptr);
  int cards = 0;
  for (const auto& child : screens_->currentRoot()->children())
    cards += child->name() == "ContentProblem";
  EXPECT_EQ(cards, 1);
  EXPECT_TRUE(c.keylist.empty());
  EXPECT_FALSE(screenView("wheel")->activeInHierarchy());
}

TEST_F(ControllerTest, TheLevelAfterTheLastOneSaysItIsNotAvailableYet) {
  content(kLevels);
  ShareClass::level = -1;
  prefs().setInt(ShareClass::NOWL(), 2);
  Game2Control& c = open();
  ASSERT_EQ(c.problemCard(), nullptr);
  ShareClass::level = 3;  // Next after the last level of the file
  c.sucClear();
  frame();
  ASSERT_NE(c.problemCard(), nullptr);
  EXPECT_EQ(c.contentProblem, LevelProblem::OutOfRange);
  Text* t = screenView("ContentProblem/card/message")->getComponent<Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), std::string(ReadPuzzle::playerMessage(LevelProblem::OutOfRange)));
  EXPECT_TRUE(c.keylist.empty());
}

// The player's messages are localised texts; the English ones say what the content reader says.
TEST_F(ControllerTest, EveryContentProblemHasAnEnglishText) {
  for (LevelProblem p :
       {LevelProblem::NoContent, LevelProblem::OutOfRange, LevelProblem::BadLine}) {
    const std::string key = gameCtroP::problemTextKey(p);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(LanguageService::Instance().GetStringByKey(key, "<missing>"),
              std::string(ReadPuzzle::playerMessage(p)))
        << key;
  }
}

}  // namespace
}  // namespace lantern::testing
