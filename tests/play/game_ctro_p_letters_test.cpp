// A level whose letters are not all ASCII: every letter is one key, one cell, one preview tile
// and one letter of the progress record, however many bytes it takes.
#include "play/controller_test_support.h"

namespace lantern::testing {
namespace {

using Letters = std::vector<std::string>;

Letters cellLetters(const std::vector<WordParent*>& cells) {
  Letters out;
  for (const WordParent* c : cells) out.push_back(c->value);
  return out;
}

TEST_F(ControllerTest, AnAccentedLetterIsOneKeyOneCellAndOneLetterOfTheRecord) {
  content({"CAT-ACT;CAT", "ÉTS-ÉT;TÉS"}, "ÉTS-TÉS\n");
  prefs().setInt("PlayGuide", 1);
  // The frontier level, saved mid-level: É of ÉT and T, S of TÉS were revealed.
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  prefs().setInt(ShareClass::NOWL(), 1);
  prefs().setString(ShareClass::FINISHWORD(), ";É0,T0S,");
  Game2Control& c = open();
  run(0.5);

  EXPECT_EQ(c.keylist4_6, (Letters{"É", "T", "S"}));
  EXPECT_EQ(c.keylist.size(), 3u);
  EXPECT_EQ(c.wordStr, (Letters{"ÉT", "TÉS"}));
  EXPECT_EQ(c.wordLength, (std::vector<int>{2, 3}));
  ASSERT_EQ(c.valuearr.size(), 2u);
  ASSERT_EQ(c.valuearr[0].size(), 2u);
  ASSERT_EQ(c.valuearr[1].size(), 3u);
  EXPECT_EQ(cellLetters(c.valuearr[0]), (Letters{"É", ""}));
  EXPECT_EQ(cellLetters(c.valuearr[1]), (Letters{"T", "", "S"}));
  // TÉS written in capitals: every one of its three cells has a star.
  EXPECT_EQ(c.spWnum, 1);
  int stars = 0;
  for (const WordParent* cell : c.valuearr[1]) stars += cell->hasStar;
  EXPECT_EQ(stars, 3);

  // The preview spells it with one tile per letter.
  c.xText->Texttest("TÉS");
  ASSERT_EQ(c.xText->now.size(), 3u);

  release("TÉS");
  EXPECT_EQ(c.vstrF, (Letters{"TÉS"}));
  EXPECT_EQ(prefs().getString(ShareClass::FINISHWORD()), "TÉS;É0,,");
  run(1.5);
  EXPECT_EQ(cellLetters(c.valuearr[1]), (Letters{"T", "É", "S"}));

  // A two-letter swipe is judged as two letters, not three bytes.
  release("TS");
  EXPECT_EQ(c.vstrF, (Letters{"TÉS"}));
  release("ÉT");
  EXPECT_TRUE(c.sucflag);
}

}  // namespace
}  // namespace lantern::testing
