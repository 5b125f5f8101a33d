// Every screen, guide and panel of the game at a phone's, a tall phone's, a square window's and a
// monitor's size, plain, with the banner, with large letters and with high contrast: texts inside
// their boxes and cards, readable and in contrast, and every control reachable (layout_check.h).
//
// Readable size: 28 canvas units, 14 pixels at 540 x 960 and the same share of every other
// screen. Contrast: 4.5:1, 7:1 with high contrast.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "ads/ad.h"
#include "ads/house_cards.h"
#include "aids/meaning_hint.h"
#include "aids/theme_finishpanl.h"
#include "dictionary/dictionary_value.h"
#include "platform/audio/speech.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/sdk/house_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_check.h"
#include "play/controller_test_support.h"
#include "rewards/daily.h"
#include "shell/tanchuang.h"
#include "state/share_class.h"

namespace lantern::testing {
namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 2400}, {720, 720}, {1920, 1080}};

struct Look {
  const char* name;
  bool banner, large, contrast;
};
constexpr Look kLooks[] = {{"plain", false, false, false},
                           {"banner", true, false, false},
                           {"banner+large", true, true, false},
                           {"banner+large+contrast", true, true, true}};

// A three-letter wheel, a four-letter one and a seven-letter one with many words; every level of
// a fixture file is the same line, so any level number can be played.
const char* const kThreeLetters = "TEA-TEA;ATE;EAT;TA";
const char* const kFourLetters = "LOTS-LOTS;SLOT;LOST;LOT;SOT";
const char* const kSevenLetters =
    "LANTERS-ANTLERS;RENTALS;ANTLER;RENTAL;LEARNT;ALTERS;SALTER;SLANT;STERN;SNARE;EARNS";

// One Bible page for every level of the fixtures, its T, E and A still hidden; `reference` is its
// book and chapter, then its verse ("#" between).
std::string pageLine(const std::string& reference = "Gen 1#Verse 1") {
  const std::string full =
      "In the beginning God created the heaven and the earth. And the earth was without form, "
      "and void; and darkness was upon the face of the deep.";
  std::string hidden = full;
  for (char& c : hidden) {
    if (std::string_view("TEAtea").find(c) != std::string_view::npos) c = '_';
  }
  return reference + "#0:40#" + hidden + "#" + full + "\n";
}

class LayoutCheck : public ControllerTest {
 public:
  void TearDown() override {
    scene_.reset();
    ControllerTest::TearDown();
    sdk_.reset();
  }

  // The renderer of a window of this size, and the desktop ad SDK with a banner as tall as a
  // phone's (150 canvas units) when the look has one.
  void screen(Size size, const Look& look) {
    auto offscreen = std::make_unique<OffscreenRenderer>(size.width, size.height);
    ASSERT_TRUE(offscreen->ok());
    renderer_ = std::move(offscreen);
    renderer_->fitToOutput();
    platform().renderer = renderer_.get();
    scene_ = std::make_unique<SceneRenderer>(engine_, *renderer_);
    scene_->setDrawEveryFrame(false);
    input_.setCanvasMapping(renderer_->mapping());
    prefs().setInt("LargeLetters", look.large ? 1 : 0);
    prefs().setInt("HighContrast", look.contrast ? 1 : 0);
    contrast_ = look.contrast;
    look_ = look.name;
    if (!look.banner) return;
    AdScript script = AdScript::parse("mediation 0\nbanner fill 0\n");
    script.bannerHeight = static_cast<int>(std::lround(150 * renderer_->mapping().scale));
    sdk_ = std::make_unique<HouseAdSdk>(script);
    View& host = engine_.root().createChild("AD");
    host.setPersistent(true);
    AD::ad.attach(host, sdk_.get());
    host.addComponent<HouseAdCards>().setSdk(sdk_.get());
    engine_.addPhaseHook(Phase::Update, [this] { sdk_->pump(engine_.time()); });
    AD::ad.init();
    // As the game's start-up wires them: panels fit themselves above the banner.
    tanchuang::bannerShow = [] { return AD::bannerShow; };
    tanchuang::bannerHeight = [] { return AD::ad.GetSuggestBannerAdHeight(); };
    settle(0.5);
  }

  // Time passes in steps of 50 ms: animations come to rest without a frame per 10 ms.
  void settle(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / 0.05 + 0.5); i < n; ++i) {
      clock_.step(0.05);
      engine_.frame();
    }
    // The banner strip draws over the screen, as the game's ad layer does.
    if (View* ad = engine_.root().find("AD")) ad->setAsLastSibling();
  }

  // The level screen on level `level` of a file of `line`, every guide seen unless `guides`.
  Game2Control& level(int level, const std::string& line, bool guides = false) {
    content(std::vector<std::string>(40, line));
    prefs().setInt("TotalCoin", 2000);
    if (!guides) {
      prefs().setInt("PlayGuide", 1);
      prefs().setInt("HintGuide1_0", 1);
      prefs().setInt("MulHintLevel1_0", -1);
      prefs().setInt("KeyGuide1_0", -1);
    }
    prefs().setInt(ShareClass::FINISHNUM(), level);
    ShareClass::level = level;
    Game2Control& c = open();
    settle(2.5);
    return c;
  }

  // The faults of `subtree` as drawn now.
  std::vector<LayoutFault> faults(const View& subtree) {
    scene_->fitCanvas();
    DrawList list;
    recordScene(engine_.root(), list);
    if (const char* dir = std::getenv("LANTERN_LAYOUT_PICTURES")) {
      // What the check looked at, for whoever reads its faults.
      renderer_->beginFrame(scene_->clearColor());
      renderer_->submit(list);
      renderer_->endFrame();
      const Vec2 out = renderer_->outputSize();
      std::filesystem::create_directories(dir);
      renderer_->saveScreenshot(std::filesystem::path(dir) /
                                fmt::format("{}_{}x{}_{}.png", picture_, out.x, out.y, look_));
    }
    const char* docs = std::getenv("LANTERN_SCREENSHOT_DIR");
    if (docs && !docPicture_.empty()) {
      renderer_->beginFrame(scene_->clearColor());
      renderer_->submit(list);
      renderer_->endFrame();
      std::filesystem::create_directories(docs);
      renderer_->saveScreenshot(std::filesystem::path(docs) / docPicture_);
    }
    const PixelBuffer backdrop = drawWithoutTexts(*renderer_, list, scene_->clearColor());
    LayoutCheckOptions o;
    o.mapping = renderer_->mapping();
    o.backdrop = &backdrop;
    o.minContrast = contrast_ ? 7.0 : 4.5;
    o.letterPictures = {"Sprite/key/Key_"};
    return checkLayout(subtree, engine_.root(), list, o);
  }

  ScreenManager& screens() { return *screens_; }
  View* topPanel() {
    tanchuang* top = tanchuang::nowPopup();
    return top ? &top->view() : nullptr;
  }

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<HouseAdSdk> sdk_;
  bool contrast_ = false;
  std::string look_, picture_ = "scene";
  // A picture for docs/screenshots of this case, when $LANTERN_SCREENSHOT_DIR is set.
  std::string docPicture_;
};

// One scene: brings the game to it and returns the views to check (null: it could not be
// reached, which fails the test).
struct Scene {
  const char* name;
  std::function<View*(LayoutCheck&)> open;
};

View* levelScreen(LayoutCheck& t, const char* line) {
  t.level(5, line);
  return t.screens().currentRoot();
}

View* panelOverLevel(LayoutCheck& t, const char* name) {
  t.level(5, kSevenLetters);
  if (!tanchuang::CreatPrefabsForName(name, 0, true)) return nullptr;
  t.settle(1.0);
  return t.topPanel();
}

// Speech made by the test synthesiser, so the speaker buttons and the read-aloud switch show.
void withSpeech() {
  static SpeechService speech(std::make_unique<NullSynth>(), nullptr, nullptr);
  speech.waitIdle();
  platform().speech = &speech;
}

// Meanings for the seven-letter fixture's words, so the meaning hint is offered.
void withMeanings() {
  std::string json = "[";
  for (const char* w : {"ANTLERS", "RENTALS", "ANTLER", "RENTAL", "LEARNT"}) {
    if (json.size() > 1) json += ",";
    json += fmt::format(R"({{"word": "{}", "meanPart": [{{"type": "n.", "mean": [{{"meanAndex": ["the branched horns of a deer, shed and grown again every year by the males of most kinds"]}}]}}]}})", w);
  }
  EXPECT_TRUE(DictionaryValue::load(json + "]"));
}

const Scene kScenes[] = {
    {"Home", [](LayoutCheck& t) -> View* {
       EXPECT_TRUE(t.screens().load("Start_0"));
       t.settle(2.0);
       return t.topPanel() ? t.topPanel() : t.screens().currentRoot();
     }},
    {"LevelThreeLetters", [](LayoutCheck& t) { return levelScreen(t, kThreeLetters); }},
    {"LevelFourLetters", [](LayoutCheck& t) { return levelScreen(t, kFourLetters); }},
    {"LevelSevenLetters", [](LayoutCheck& t) { return levelScreen(t, kSevenLetters); }},
    {"SwipeGuide", [](LayoutCheck& t) -> View* {
       t.prefs().setInt("HintGuide1_0", 1);
       t.prefs().setInt("KeyGuide1_0", -1);
       t.prefs().setInt("MulHintLevel1_0", -1);
       t.level(0, kThreeLetters, true);
       return t.topPanel();
     }},
    {"HintGuide", [](LayoutCheck& t) -> View* {
       t.prefs().setInt("PlayGuide", 1);
       t.prefs().setInt("KeyGuide1_0", -1);
       t.prefs().setInt("MulHintLevel1_0", -1);
       t.level(5, kSevenLetters, true);
       t.release("TTTT");
       t.settle(1.5);
       return t.topPanel();
     }},
    {"LetterHintGuide", [](LayoutCheck& t) -> View* {
       t.prefs().setInt("PlayGuide", 1);
       t.prefs().setInt("HintGuide1_0", 1);
       t.prefs().setInt("KeyGuide1_0", -1);
       t.level(30, kSevenLetters, true);
       return t.topPanel();
     }},
    {"KeyToolGuide", [](LayoutCheck& t) -> View* {
       t.prefs().setInt("PlayGuide", 1);
       t.prefs().setInt("HintGuide1_0", 1);
       t.prefs().setInt("MulHintLevel1_0", -1);
       t.prefs().setInt("KeyGuide1_0", 17);
       t.level(17, kSevenLetters, true);
       return t.topPanel();
     }},
    {"LevelComplete", [](LayoutCheck& t) -> View* {
       t.bible(pageLine());
       t.level(5, kThreeLetters);
       const std::string line = kThreeLetters;
       std::string words = line.substr(line.find('-') + 1) + ";";
       for (std::size_t at = 0, next; (next = words.find(';', at)) != std::string::npos; at = next + 1) {
         t.release(words.substr(at, next - at));
         t.settle(0.6);
       }
       t.settle(6.0);
       return t.topPanel();
     }},
    {"Pause", [](LayoutCheck& t) { return panelOverLevel(t, "Pause"); }},
    {"Setting", [](LayoutCheck& t) { return panelOverLevel(t, "Setting"); }},
    {"Help", [](LayoutCheck& t) { return panelOverLevel(t, "Help"); }},
    {"Quit", [](LayoutCheck& t) { return panelOverLevel(t, "quit"); }},
    {"Language", [](LayoutCheck& t) { return panelOverLevel(t, "changelangue"); }},
    {"Bonus", [](LayoutCheck& t) { return panelOverLevel(t, "jianglipanl"); }},
    // The jar's panel of bonus words with a reward to collect.
    {"BonusWords", [](LayoutCheck& t) -> View* {
       t.prefs().setInt(ShareClass::BonusAcquired.str(), 5);
       t.prefs().setInt(ShareClass::BonusInterval.str(), 0);
       t.level(5, kSevenLetters);
       View* jar = t.screenView("buttons/bonus");
       if (!jar || !jar->activeInHierarchy()) return nullptr;
       jar->getComponent<Button>()->click();
       t.settle(1.0);
       return t.screenView("BonusPanel");
     }},
    {"DailyGift", [](LayoutCheck& t) { return panelOverLevel(t, "GiftPanl"); }},
    {"Rate", [](LayoutCheck& t) { return panelOverLevel(t, "Rate"); }},
    {"VideoWatch", [](LayoutCheck& t) { return panelOverLevel(t, "VideoWatch"); }},
    {"Box7", [](LayoutCheck& t) { return panelOverLevel(t, "box7"); }},
    // Signed, tomorrow's gift on the greyed sign button, and a day looked at and left again (its
    // amount shrunk back into the strip).
    {"Box7Signed", [](LayoutCheck& t) -> View* {
       View* panel = panelOverLevel(t, "box7");
       box7day* box = panel ? panel->getComponent<box7day>() : nullptr;
       if (!box) return nullptr;
       box->sign();
       t.settle(box7day::kCloseSeconds + 1.0);
       box->daybtn(2);
       t.settle(0.5);
       box->daybtn(1);
       t.settle(0.5);
       return panel;
     }},
    {"Finishtishi", [](LayoutCheck& t) { return panelOverLevel(t, "finishtishi"); }},
    {"Bible", [](LayoutCheck& t) { return panelOverLevel(t, "Bible"); }},
    {"Genesis", [](LayoutCheck& t) { return panelOverLevel(t, "Genesis"); }},
    {"DictionaryBuy", [](LayoutCheck& t) { return panelOverLevel(t, "DictionaryBuy"); }},
    {"DictionaryPanl", [](LayoutCheck& t) { return panelOverLevel(t, "DictionaryPanl"); }},
    {"VideoWatchGetJieShi", [](LayoutCheck& t) { return panelOverLevel(t, "VideoWatchGetJieShi"); }},
    {"AfterVideoWatchGetJieShi",
     [](LayoutCheck& t) { return panelOverLevel(t, "AfterVideoWatchGetJieShi"); }},
    {"LevelDictionary", [](LayoutCheck& t) { return panelOverLevel(t, "LevelDictionaryPanel"); }},
    {"LevelMeaningHint", [](LayoutCheck& t) -> View* {
       withMeanings();
       t.level(12, kSevenLetters);
       return t.screens().currentRoot();
     }},
    {"MeaningHintCard", [](LayoutCheck& t) -> View* {
       withMeanings();
       t.level(12, kSevenLetters);
       MeaningHint* hint = MeaningHint::single.get();
       if (!hint) return nullptr;
       hint->press();
       t.settle(1.0);
       return t.topPanel();
     }},
    {"LevelCompleteReadAloud", [](LayoutCheck& t) -> View* {
       withSpeech();
       // A reference as long as the longest shipped one, beside the speaker button.
       t.bible(pageLine("Genesis Chapter 11#Verse 31 (1/2)"));
       t.level(5, kThreeLetters);
       for (const char* w : {"TEA", "ATE", "EAT", "TA"}) {
         t.release(w);
         t.settle(0.6);
       }
       t.settle(6.0);
       return t.topPanel();
     }},
    {"SettingReadAloud", [](LayoutCheck& t) {
       withSpeech();
       return panelOverLevel(t, "Setting");
     }},
    {"DictionaryPanlReadAloud", [](LayoutCheck& t) {
       withSpeech();
       return panelOverLevel(t, "DictionaryPanl");
     }},
    {"DailyCard", [](LayoutCheck& t) { return panelOverLevel(t, "DailyCard"); }},
    {"DailyCalendar", [](LayoutCheck& t) { return panelOverLevel(t, "DailyCalendar"); }},
    {"Stats", [](LayoutCheck& t) { return panelOverLevel(t, "Stats"); }},
};

// Faults the check finds today, each with what it is; an entry whose fault is gone fails the
// test, so that it is taken out with the mend.
struct Known {
  const char* scene;
  const char* path;  // a part of the view's path
  const char* what;  // a part of the fault's text
};
// Empty: every fault the check finds is mended. A fault found and not mended at once goes here
// with what it is, until its mend takes it out again.
const std::vector<Known> kKnown = {};

// A fixture made by hand, once per size and look, inside one test of a scene: a scene's sixteen
// cases then cost one program start.
class OneCase : public LayoutCheck {
 public:
  void TestBody() override {}
};

class EveryScreen : public ::testing::TestWithParam<int> {};

TEST_P(EveryScreen, TextsFitReadAndControlsAreReachable) {
  const Scene& scene = kScenes[GetParam()];
  std::set<const Known*> seen;
  for (const Size& size : kSizes) {
    for (const Look& look : kLooks) {
      SCOPED_TRACE(::testing::Message() << scene.name << " at " << size.width << "x" << size.height
                                        << ", " << look.name);
      OneCase t;
      t.SetUp();
      t.picture_ = scene.name;
      // The level-complete panel fitted above the banner, for the pictures of the game.
      if (std::string_view(scene.name) == "LevelComplete" && size.width == 540 &&
          std::string_view(look.name) == "banner")
        t.docPicture_ = "finish_panel_above_banner_540x960.png";
      t.screen(size, look);
      View* subtree = scene.open(t);
      EXPECT_NE(subtree, nullptr) << "the scene could not be reached";
      std::vector<LayoutFault> found = subtree ? t.faults(*subtree) : std::vector<LayoutFault>{};
      std::erase_if(found, [&](const LayoutFault& f) {
        for (const Known& k : kKnown) {
          if (std::string_view(k.scene) == scene.name && f.path.find(k.path) != std::string::npos &&
              f.what.find(k.what) != std::string::npos) {
            seen.insert(&k);
            return true;
          }
        }
        return false;
      });
      EXPECT_TRUE(found.empty()) << describe(found);
      t.TearDown();
    }
  }
  for (const Known& k : kKnown) {
    if (std::string_view(k.scene) == scene.name && !seen.count(&k))
      ADD_FAILURE() << "no longer found, take it off the known faults: " << k.path << " " << k.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryScreen,
                         ::testing::Range(0, static_cast<int>(std::size(kScenes))),
                         [](const auto& info) { return std::string(kScenes[info.param].name); });

}  // namespace
}  // namespace lantern::testing
