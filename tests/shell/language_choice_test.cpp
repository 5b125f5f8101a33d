// The language picker saves a language only when the game takes it: a list entry that has texts
// but no level content in this build leaves the saved language and the texts as they were.
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "shell/changelange.h"
#include "state/e_language.h"

namespace lantern {
namespace {

using testing::PanelTest;

class LanguageChoiceTest : public PanelTest {
 protected:
  LanguageChoiceTest() : PanelTest("assets/Resources") {}
  Changelange& picker() {
    View* v = Changelange::openbtn();
    EXPECT_NE(v, nullptr);
    run(0.5);
    return *v->getComponent<Changelange>();
  }
};

TEST_F(LanguageChoiceTest, ARefusedLanguageIsNotSaved) {
  for (const int chosen : {static_cast<int>(END_Count), 7, -1}) {
    SCOPED_TRACE(chosen);
    Changelange& c = picker();
    c.type = chosen;  // a list position past the languages the game has content for
    c.guan();
    run(0.5);
    EXPECT_FALSE(prefs_->hasKey("Language")) << "saved " << prefs_->getInt("Language");
    EXPECT_EQ(ShareClass::languageNow(), English);
  }
  // The language the game has is saved as before.
  prefs_->setInt("Language", 0);
  Changelange& c = picker();
  c.type = English;
  c.guan();
  run(0.5);
  EXPECT_EQ(prefs_->getInt("Language"), 0);
}

}  // namespace
}  // namespace lantern
