// A board word's meaning as the player reaches it: tapping the word opens the buy panel (stars for
// the letters not on the board, the price of that many hidden letters), the purchase through the
// wallet and the store, the meanings panel with or without examples, and a word the definitions
// do not know. Screenshots of both panels go to $LANTERN_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "ads/new_celue.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "play/controller_test_support.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

const std::vector<std::string> kLevels = {"CATXT-TACT;CAT;ACT"};
const char* const kDefinitions = R"json([
  {"word":"TACT","meanPart":[
    {"type":"adj.","mean":[{"meanAndex":["one lonely meaning"]}]},
    {"type":"n.","mean":[
      {"meanAndex":["consideration in dealing with others and avoiding giving offense","He handled it with tact"]},
      {"meanAndex":["the faculty of saying the right thing - at the right time","Her tact won the day"]}]}]},
  {"word":"CAT","meanPart":[{"type":"n.","mean":[{"meanAndex":["feline mammal (small)","The cat slept"]}]}]}])json";

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

class BoardDictionaryTest : public ControllerTest {
 protected:
  Game2Control& level(int coins) {
    content(kLevels);
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("TotalCoin", coins);
    DictionaryValue::load(kDefinitions);
    Game2Control& c = open();
    run(0.5);
    priced();
    return c;
  }
  // Prices for every count of hidden letters, a complete word's too, so that the buy panel
  // opens for any word (the shipped prices give the first counts away).
  void priced() { NewCelue::single.Usertype.Definition0_7 = {12, 14, 16, 20, 25, 30, 35, 40}; }
  int wordIndex(const Game2Control& c, const std::string& w) {
    for (std::size_t i = 0; i < c.wordStr.size(); ++i)
      if (c.wordStr[i] == w) return static_cast<int>(i);
    return -1;
  }
  void tap(Game2Control& c, const std::string& w) {
    const int i = wordIndex(c, w);
    ASSERT_GE(i, 0);
    c.valuearr[static_cast<std::size_t>(i)][0]->onPointerClick.fire();
    run(0.5);
  }
  template <class P>
  P* top() {
    return dynamic_cast<P*>(tanchuang::nowPopup());
  }
  std::vector<std::string> lines(const DictionaryPanl& p) {
    std::vector<std::string> out;
    std::function<void(const View&)> walk = [&](const View& v) {
      if (auto* l = v.getComponent<Wtext>())
        out.push_back((l->num ? l->num->text() : "") + (l->selftext ? l->selftext->text() : ""));
      for (const auto& ch : v.children()) walk(*ch);
    };
    walk(*p.content);
    return out;
  }
  int coins() { return prefs().getInt("TotalCoin"); }
};

TEST_F(BoardDictionaryTest, BuyingAWordWithHiddenLetters) {
  Game2Control& c = level(5);
  const int t = wordIndex(c, "TACT");
  c.valuearr[static_cast<std::size_t>(t)][0]->setValue("T", 1);
  tap(c, "TACT");
  auto* buy = top<DictionaryBuy>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->buyTipsText->text(),
            "Do you want to see the definition of \"T\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\"?");
  EXPECT_EQ(buy->cost, NewCelue::single.GetDefinition(3));
  EXPECT_EQ(buy->coin->text(), std::to_string(buy->cost));
  EXPECT_TRUE(buy->buyBtn->view().activeInHierarchy());
  ASSERT_GT(buy->cost, 5);

  // Not enough coins: nothing changes and the panel stays.
  buy->buyBtn->click();
  run(0.5);
  EXPECT_EQ(top<DictionaryBuy>(), buy);
  EXPECT_EQ(coins(), 5);
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), "");

  scjinbi::single.get()->addcoin(200);
  buy->buyBtn->click();
  run(0.8);
  EXPECT_EQ(coins(), 205 - NewCelue::single.GetDefinition(3));
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), ",TACT");
  auto* meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "T\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85");
  // The part with more meanings first, numbered; no examples while letters are hidden.
  EXPECT_EQ(lines(*meanings),
            (std::vector<std::string>{
                "1. Consideration in dealing with others and avoiding giving offense.",
                "2. The faculty of saying the right thing-at the right time.",
                "One lonely meaning."}));

  meanings->closeBtn->click();
  run(0.8);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  // Bought: the meanings open straight away, and nothing more is charged.
  const int left = coins();
  tap(c, "TACT");
  EXPECT_NE(top<DictionaryPanl>(), nullptr);
  EXPECT_EQ(top<DictionaryBuy>(), nullptr);
  EXPECT_EQ(coins(), left);
}

TEST_F(BoardDictionaryTest, ACompleteWordShowsItsExamples) {
  Game2Control& c = level(500);
  const int i = wordIndex(c, "CAT");
  for (int k = 0; k < 3; ++k) c.valuearr[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]->setValue(std::string(1, "CAT"[k]), 2);
  tap(c, "CAT");
  auto* buy = top<DictionaryBuy>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->cost, NewCelue::single.GetDefinition(0));
  buy->buyBtn->click();
  run(0.8);
  auto* meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "CAT");
  EXPECT_EQ(lines(*meanings), (std::vector<std::string>{"Feline mammal (small)", "The cat slept."}));
}

// By the shipped prices a complete word's meaning costs nothing: a tap opens it at once, with no
// buy panel asking "0" and no video offered for it when it closes.
TEST_F(BoardDictionaryTest, AWordThatCostsNothingOpensItsMeaningAtOnce) {
  Game2Control& c = level(500);
  NewCelue::single.readShipped();
  ASSERT_EQ(NewCelue::single.GetDefinition(0), 0);
  AD::ad.hascash = true;  // a rewarded video is loaded
  const int i = wordIndex(c, "CAT");
  for (int k = 0; k < 3; ++k) c.valuearr[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]->setValue(std::string(1, "CAT"[k]), 2);
  tap(c, "CAT");
  EXPECT_EQ(top<DictionaryBuy>(), nullptr);
  auto* meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "CAT");
  meanings->closeBtn->click();
  run(0.8);
  EXPECT_FALSE(tanchuang::ishaveNowPopup()) << "no video offer";
  EXPECT_EQ(coins(), 500);
}

TEST_F(BoardDictionaryTest, AWordWithoutAnEntryIsNotSold) {
  Game2Control& c = level(500);
  tap(c, "ACT");
  auto* buy = top<DictionaryBuy>();
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(buy->buyBtn->view().activeInHierarchy());
  buy->buy();  // even if asked: it closes and charges nothing
  run(0.8);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), "");
}

TEST_F(BoardDictionaryTest, ClosingTheBuyPanelOfACompleteWordOffersAVideo) {
  Game2Control& c = level(500);
  AD::ad.hascash = true;  // a rewarded video is loaded
  // Hidden letters: no offer.
  tap(c, "CAT");
  ASSERT_NE(top<DictionaryBuy>(), nullptr);
  top<DictionaryBuy>()->closeBtn->click();
  run(0.8);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());

  const int i = wordIndex(c, "CAT");
  for (int k = 0; k < 3; ++k)
    c.valuearr[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]->setValue(std::string(1, "CAT"[k]), 2);
  tap(c, "CAT");
  top<DictionaryBuy>()->closeBtn->click();
  run(0.8);
  auto* offer = top<VideoWatchGetJieShi>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->content->text(), "Look up the meanings of \"CAT\" for free by watching videos!");
  offer->watchBtn->click();
  run(0.5);
  EXPECT_TRUE(ShareClass::jiliRewardIsJieshi);
  EXPECT_EQ(ShareClass::needJieShiWord, "CAT");
  EXPECT_TRUE(ShareClass::needJieShiWordAlist.empty());
  EXPECT_EQ(ShareClass::jiliADStartType, 0);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(coins(), 500);

  // Without a video the offer does not open.
  AD::ad.hascash = false;
  EXPECT_EQ(VideoWatchGetJieShi::Open("CAT", {}), nullptr);
}

// CHOSEN with C, H, E and N on the board: two stars, the price of two hidden letters, meanings
// without examples. NOSE complete: the video offer, whose reward records the word once even when
// the reward step runs again, and opens its meanings with their examples.
TEST_F(BoardDictionaryTest, ChosenWithTwoHiddenLettersAndAVideoRewardRecordedOnce) {
  content({"CHOSEN-CHOSEN;NOSE"});
  prefs().setInt("PlayGuide", 1);
  prefs().setInt("TotalCoin", 500);
  DictionaryValue::load(R"json([
    {"word":"CHOSEN","meanPart":[{"type":"adj.","mean":[{"meanAndex":["selected","the chosen few"]}]}]},
    {"word":"NOSE","meanPart":[{"type":"n.","mean":[{"meanAndex":["the organ of smell","a red nose"]}]}]}])json");
  Game2Control& c = open();
  run(0.5);
  priced();
  const auto chosen = static_cast<std::size_t>(wordIndex(c, "CHOSEN"));
  for (std::size_t k : {0u, 1u, 4u, 5u}) c.valuearr[chosen][k]->setValue(std::string(1, "CHOSEN"[k]), 1);
  tap(c, "CHOSEN");
  auto* buy = top<DictionaryBuy>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(DictionaryBuy::finishnum, (std::vector<int>{2, 3}));
  EXPECT_EQ(buy->buyTipsText->text(),
            "Do you want to see the definition of \"CH\xE2\x98\x85\xE2\x98\x85" "EN\"?");
  EXPECT_EQ(buy->cost, NewCelue::single.GetDefinition(2));
  buy->buyBtn->click();
  run(0.8);
  auto* meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "CH\xE2\x98\x85\xE2\x98\x85" "EN");
  EXPECT_EQ(lines(*meanings), (std::vector<std::string>{"Selected."}));
  EXPECT_EQ(coins(), 500 - NewCelue::single.GetDefinition(2));
  meanings->closeBtn->click();
  run(0.8);

  const auto nose = static_cast<std::size_t>(wordIndex(c, "NOSE"));
  for (std::size_t k = 0; k < 4; ++k) c.valuearr[nose][k]->setValue(std::string(1, "NOSE"[k]), 2);
  AD::ad.hascash = true;
  tap(c, "NOSE");
  top<DictionaryBuy>()->closeBtn->click();
  run(0.8);
  ASSERT_NE(top<VideoWatchGetJieShi>(), nullptr);
  top<VideoWatchGetJieShi>()->watchBtn->click();
  run(0.5);
  AD::ad.dictionaryFreeBuy = &DictionaryBuy::videoReward;
  // With the meaning's context used up, a second step is the free-coin kind; its panel is not
  // this test's.
  AD::ad.freeCoinPanelOpen = [] {};
  AD::ad.jiangli();
  AD::ad.jiangli();  // a second reward step for the same video buys no meaning again
  run(0.5);
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), ",CHOSEN,NOSE");
  auto* thanks = top<AfterVideoWatchGetJieShi>();
  ASSERT_NE(thanks, nullptr);
  thanks->watchBtn->click();
  run(0.8);
  meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "NOSE");
  EXPECT_EQ(lines(*meanings), (std::vector<std::string>{"The organ of smell.", "A red nose."}));
  // The video paid for the meaning; the second step, a free-coin one, saved its own coins.
  EXPECT_EQ(coins(), 500 - NewCelue::single.GetDefinition(2) + chelue::freecoin) << "the video paid for it";
  // And the next tap opens the meanings directly.
  meanings->closeBtn->click();
  run(0.8);
  tap(c, "NOSE");
  EXPECT_NE(top<DictionaryPanl>(), nullptr);
  EXPECT_EQ(top<DictionaryBuy>(), nullptr);
}

// The word-meaning video pays through the ad policy: the thank-you panel opens over the level
// with the word's name, the word is recorded once however often the reward step runs, the panel's
// button opens the meanings with their examples and its close button closes it with nothing more.
TEST_F(BoardDictionaryTest, TheVideoRewardOpensTheThankYouPanelAndPaysOnce) {
  Game2Control& c = level(500);
  AD::ad.hascash = true;
  AD::ad.dictionaryFreeBuy = &DictionaryBuy::videoReward;
  AD::ad.freeCoinPanelOpen = [] {};
  const auto cat = static_cast<std::size_t>(wordIndex(c, "CAT"));
  for (std::size_t k = 0; k < 3; ++k) c.valuearr[cat][k]->setValue(std::string(1, "CAT"[k]), 2);
  auto watch = [&] {
    tap(c, "CAT");
    ASSERT_NE(top<DictionaryBuy>(), nullptr);
    top<DictionaryBuy>()->closeBtn->click();
    run(0.8);
    ASSERT_NE(top<VideoWatchGetJieShi>(), nullptr);
    top<VideoWatchGetJieShi>()->watchBtn->click();
    run(0.5);
  };

  // Its button: the meanings, with examples since the word is complete.
  watch();
  AD::ad.jiangli();
  run(0.8);
  auto* thanks = top<AfterVideoWatchGetJieShi>();
  ASSERT_NE(thanks, nullptr);
  EXPECT_EQ(thanks->content->text(), AfterVideoWatchGetJieShi::message("CAT"));
  EXPECT_EQ(thanks->view().rect().localScale().x, 1.0f) << "grown in";
  EXPECT_FALSE(ShareClass::jiliRewardIsJieshi);
  EXPECT_TRUE(ShareClass::needJieShiWord.empty());
  EXPECT_TRUE(ShareClass::needJieShiWordAlist.empty());
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), ",CAT");
  PlaySound::Psound.played.clear();
  thanks->watchBtn->click();
  run(0.8);
  EXPECT_EQ(PlaySound::Psound.played, std::vector<int>{0});
  EXPECT_EQ(top<AfterVideoWatchGetJieShi>(), nullptr);
  auto* meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "CAT");
  EXPECT_EQ(lines(*meanings), (std::vector<std::string>{"Feline mammal (small)", "The cat slept."}));
  meanings->closeBtn->click();
  run(0.8);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_FALSE(ShareClass::MaskPanel() && ShareClass::MaskPanel()->activeSelf());

  // Paid twice and closed: one panel, one record, and once closed a late reward step opens
  // nothing and records nothing.
  prefs().setString(DictionaryBuy::kKey, "");
  DictionaryBuy::reset();
  watch();
  AD::ad.jiangli();
  AD::ad.jiangli();
  run(0.8);
  thanks = top<AfterVideoWatchGetJieShi>();
  ASSERT_NE(thanks, nullptr);
  PlaySound::Psound.played.clear();
  thanks->closeBtn->click();
  run(0.8);
  EXPECT_EQ(PlaySound::Psound.played, std::vector<int>{0});
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_FALSE(ShareClass::MaskPanel() && ShareClass::MaskPanel()->activeSelf());
  AD::ad.jiangli();
  run(0.8);
  EXPECT_EQ(top<AfterVideoWatchGetJieShi>(), nullptr);
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), ",CAT");
  // The word stays bought: the next tap opens its meanings directly.
  tap(c, "CAT");
  EXPECT_NE(top<DictionaryPanl>(), nullptr);
  // No coin went on the meaning; the two late steps, free-coin ones, saved their own coins.
  EXPECT_EQ(coins(), 500 + 2 * chelue::freecoin);
}

TEST_F(BoardDictionaryTest, EveryShippedBoardWordHasAMeaning) {
  shippedContent();
  std::filesystem::create_symlink(std::filesystem::absolute(defaultResourceRoot()) / "space.zip",
                                  root_ / "space.zip");
  DictionaryValue::init();
  std::vector<std::string> missing;
  std::size_t words = 0;
  for (const std::string& line : ReadPuzzle::levelword) {
    const std::size_t dash = line.find('-');
    if (dash == std::string::npos) continue;
    const std::size_t stop = std::min(line.find('-', dash + 1), line.size());
    for (std::size_t at = dash + 1, end; at < stop; at = end + 1) {
      end = std::min(line.find(';', at), stop);
      if (end == at) continue;
      ++words;
      const std::string w = line.substr(at, end - at);
      if (!DictionaryValue::getV(w)) missing.push_back(w);
    }
  }
  EXPECT_GT(words, 5000u);
  EXPECT_TRUE(missing.empty()) << missing.size() << " board words without a meaning, first "
                               << missing.front();
}

// The shipped definitions on the shipped first level, drawn at a phone's size and on a tall phone.
class DictionaryScreenshotTest : public BoardDictionaryTest,
                                 public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DictionaryScreenshotTest, DrawsTheBuyPanelTheMeaningsOfTheLongestEntryAndTheVideoThanks) {
  const auto [w, h] = GetParam();
  OffscreenRenderer renderer(w, h);
  ASSERT_TRUE(renderer.ok());
  shippedContent();
  std::filesystem::create_symlink(std::filesystem::absolute(defaultResourceRoot()) / "space.zip",
                                  root_ / "space.zip");
  DictionaryValue::init();
  ASSERT_GT(DictionaryValue::value.size(), 1000u);
  prefs().setInt("PlayGuide", 1);
  // The first-time guides are seen: these pictures are of the dictionary.
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  prefs().setInt("TotalCoin", 900);
  // The rating request was answered: it does not open on a level it is due at.
  prefs().setInt("rted", 1);
  // The first level with a five-letter word, so that the title shows a few stars and a price.
  int shown = -1;
  for (std::size_t i = 0; shown < 0 && i < ReadPuzzle::levelword.size(); ++i) {
    const std::string& line = ReadPuzzle::levelword[i];
    const std::size_t dash = line.find('-');
    if (dash == std::string::npos) continue;
    for (std::size_t at = dash + 1, end; at < line.size(); at = end + 1) {
      end = std::min(line.find(';', at), line.size());
      if (end - at >= 5) shown = static_cast<int>(i);
    }
  }
  ASSERT_GE(shown, 0);
  ShareClass::level = shown;
  prefs().setInt(ShareClass::FINISHNUM(), shown);
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(2.0);
  ASSERT_FALSE(tanchuang::ishaveNowPopup())
      << "a panel is open over the level: " << (tanchuang::tcName() ? *tanchuang::tcName() : "?");
  auto save = [&](const std::string& name) {
    SceneRenderer scene(engine_, renderer);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer.saveScreenshot(shotDir() / name));
  };
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  // The board word with the most to read; its first letter found.
  std::size_t best = 0, longest = 0;
  for (std::size_t i = 0; i < c.wordStr.size(); ++i) {
    std::size_t n = 0;
    if (const auto* parts = DictionaryValue::getV(c.wordStr[i]))
      for (const meanP& p : *parts)
        for (const meanA& m : p.mean)
          for (const std::string& s : m.meanAndex) n += s.size();
    if (n > longest) longest = n, best = i;
  }
  c.valuearr[best][0]->setValue(c.wordStr[best].substr(0, 1), 1);
  tap(c, c.wordStr[best]);
  ASSERT_NE(top<DictionaryBuy>(), nullptr);
  save("dictionary_buy_" + size + ".png");
  top<DictionaryBuy>()->buyBtn->click();
  run(1.0);
  auto* meanings = top<DictionaryPanl>();
  ASSERT_NE(meanings, nullptr);
  save("dictionary_meanings_" + size + ".png");
  meanings->closeBtn->click();
  run(0.8);
  // A complete word, with its example sentences.
  for (std::size_t k = 0; k < c.valuearr[best].size(); ++k)
    c.valuearr[best][k]->setValue(c.wordStr[best].substr(k, 1), 2);
  tap(c, c.wordStr[best]);
  auto* full = top<DictionaryPanl>();
  ASSERT_NE(full, nullptr);
  save("dictionary_meanings_examples_" + size + ".png");
  // Longer than the panel: the list scrolls (once the panel has grown in) to its last line.
  const float listHeight = full->content->rect().sizeDelta().y;
  const float viewHeight = full->scr->viewportView().rect().rectSize().y;
  ASSERT_GT(listHeight, viewHeight);
  EXPECT_TRUE(full->scr->vertical);
  full->scr->setVerticalNormalizedPosition(0);
  run(0.1);
  EXPECT_NEAR(full->content->rect().anchoredPosition().y, listHeight - viewHeight, 1.0f);
  full->closeBtn->click();
  run(0.8);
  // The thanks after the word-meaning video has paid for the word.
  AD::ad.dictionaryFreeBuy = &DictionaryBuy::videoReward;
  ShareClass::resetRewardVideoType();
  ShareClass::jiliRewardIsJieshi = true;
  ShareClass::needJieShiWord = c.wordStr[best];
  AD::ad.jiangli();
  run(1.0);
  ASSERT_NE(top<AfterVideoWatchGetJieShi>(), nullptr);
  save("dictionary_after_video_" + size + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DictionaryScreenshotTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(540, 1170)));

}  // namespace
}  // namespace lantern::testing
