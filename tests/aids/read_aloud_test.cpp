// Reading aloud on the real screens, with the speech service on its test synthesiser: the speaker
// buttons of the level-complete panel and of a word's meanings, the "Read aloud" switch reading a
// completed page by itself, the sound switch silencing speech, and everything hidden (logged
// once) where speech cannot be made.
#include "aids/finish_parent.h"
#include "aids/theme_finishpanl.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/audio/audio.h"
#include "platform/audio/speech.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "shell/read_aloud.h"
#include "shell/theme_setting.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// The index is the level number: 0 is solved by CAT and ACT, 1 by DOG and GOD.
const std::vector<std::string> kLevels = {"CAT-CAT;ACT", "DOG-GOD;DOG", "SUN-SUN;NUS",
                                          "RAW-WAR;RAW"};
// The third field is the range of levels that fill the page, so the first page is completed by
// level 1 and the second by level 3.
const char* const kPages =
    "Gen 1#Verse 1#0:1#___ _re__e_ _he e_r_h#God created the earth\n"
    "Gen 2#Verse 4#2:3#__d the Lo_d ___#And the Lord saw\n";

class ReadAloudTest : public ControllerTest {
 protected:
  // Passing false gives a synthesiser that reports failure, as on a device without a voice. The
  // wait lets that outcome settle before the service is published, so screens opened afterwards
  // see the final answer.
  void speech(bool works) {
    speech_ = std::make_unique<SpeechService>(std::make_unique<NullSynth>(works, "no voice here"),
                                              &audio_, &engine_);
    speech_->waitIdle();
    platform().speech = speech_.get();
    platform().audio = &audio_;
  }
  // The order matters: the platform's pointer goes first, then the base class tears down while the
  // service still exists, and the service is freed last. It holds the addresses of audio_ and
  // engine_, so it must not outlive them.
  void TearDown() override {
    platform().speech = nullptr;
    ControllerTest::TearDown();
    speech_.reset();
  }
  // Plays one level from a fresh screen and returns its level-complete panel early in the panel's
  // sequence, so callers can still check what happens before the page is finished. speech() must
  // have been called first.
  theme_finishpanl& complete(int level, const std::vector<std::string>& words) {
    content(kLevels);
    bible(kPages);
    prefs().setInt("SoundState", 1);
    prefs().setInt(ShareClass::FINISHNUM(), level);
    // Starting at level 1 skips level 0, so its progress is written by hand: page 0 is current and
    // the letters of CAT are already found. Without this the page would not be complete after DOG
    // and GOD.
    if (level == 1) {
      prefs().setInt(ShareClass::BibleLine.str(), 0);
      prefs().setString(ShareClass::BibleFinish.str(), "CAT");
    }
    ShareClass::level = level;
    open();
    run(0.5);
    for (const std::string& w : words) release(w);
    run(2.0);
    auto* panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // Runs until the panel's sequence is over, then lets the speech arrive.
  void finishSequence(theme_finishpanl& panel) {
    for (int i = 0; i < 2000 && !panel.nextflag; ++i) frame();
    // The wait must come before the frame: synthesis finishes in the background, and the frame
    // then hands the result to the audio output, where it is counted.
    speech_->waitIdle();
    frame();
  }
  NullAudio audio_;
  std::unique_ptr<SpeechService> speech_;
};

TEST_F(ReadAloudTest, TheSwitchReadsACompletedPageByItselfAndOnlyThen) {
  // Levels 0 and 1 share a page, so with the switch on, level 1 gives one reading and level 0
  // none. The hurried case guards against a page being skipped or read twice when the player cuts
  // the sequence short.
  struct Case {
    const char* name;
    bool switchOn;
    int level;
    std::vector<std::string> words;
    bool hurried;
    int readings;
  };
  const Case cases[] = {
      {"switch on, the page's last level", true, 1, {"GOD", "DOG"}, false, 1},
      {"switch on, hurried", true, 1, {"GOD", "DOG"}, true, 1},
      {"switch on, a page not complete", true, 0, {"CAT", "ACT"}, false, 0},
      {"switch off", false, 1, {"GOD", "DOG"}, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    speech(true);
    ReadAloud::setEnabled(k.switchOn);
    theme_finishpanl& panel = complete(k.level, k.words);
    EXPECT_EQ(speech_->played(), 0) << "nothing before the page has burnt in";
    if (k.hurried) {
      run(1.0);
      panel.hurry();
    }
    finishSequence(panel);
    EXPECT_EQ(speech_->played(), k.readings);
    if (k.readings) {
      // The test synthesiser's output grows with the text, so the sample count shows that the
      // whole text was spoken: 37 characters here give 37 times kSamplesPerChar.
      EXPECT_EQ(audio_.speechPlayed.back(), panel.spokenText().size() * NullSynth::kSamplesPerChar);
      EXPECT_EQ(panel.spokenText(), "God created the earth. Gen 1 Verse 1.");
    }
    // Gives the next case a clean start. The audio is replaced after TearDown() has freed the
    // service that points to it, and SetUp() comes last so that the framework's own TearDown()
    // finds a fixture to take down. The check after the loop therefore reads untouched
    // preferences.
    TearDown();
    prefs_ = Preferences::inMemory();
    audio_ = NullAudio();
    SetUp();
  }
  EXPECT_FALSE(ReadAloud::enabled()) << "off by default";
}

TEST_F(ReadAloudTest, TheSpeakerButtonsReadTheVerseAndAWordsMeaningsUnlessSoundIsOff) {
  speech(true);
  // Level 0 leaves the page incomplete, yet the button still reads the full verse.
  theme_finishpanl& panel = complete(0, {"CAT", "ACT"});
  ASSERT_NE(panel.speakButton, nullptr);
  EXPECT_TRUE(panel.speakButton->view().activeSelf());
  panel.speakButton->onClick.fire();
  speech_->waitIdle();
  frame();
  ASSERT_EQ(speech_->played(), 1);
  EXPECT_EQ(audio_.speechPlayed.back(), panel.spokenText().size() * NullSynth::kSamplesPerChar)
      << "the whole verse and its reference";

  // The sound switch off: nothing is made or heard, and what spoke stops.
  const int stops = audio_.speechStopped;
  // The setting changes while the panel is open, so it has to be honoured at the press and not
  // just when the screen is built.
  prefs().setInt("SoundState", 0);
  panel.speakButton->onClick.fire();
  speech_->waitIdle();
  frame();
  EXPECT_EQ(speech_->played(), 1);
  EXPECT_GT(audio_.speechStopped, stops);
  prefs().setInt("SoundState", 1);

  // A word's meanings: the word itself only when none of its letters is hidden.
  ASSERT_TRUE(DictionaryValue::load(
      R"([{"word": "CAT", "meanPart": [{"type": "n.", "mean": [{"meanAndex": ["a small feline", "ex"]}, {"meanAndex": ["a jazz fan"]}]}]}])"));
  // Takes the first string of each meaning, so the example "ex" is left out, and ends every piece
  // with a full stop and a space. The flag adds the lower-cased word in front.
  EXPECT_EQ(DictionaryPanl::spokenText("CAT", true), "cat. a small feline. a jazz fan. ");
  EXPECT_EQ(DictionaryPanl::spokenText("CAT", false), "a small feline. a jazz fan. ");
  panel.next();
  run(1.0);
  ASSERT_NE(DictionaryPanl::Open("CAT", {}), nullptr);
  run(0.6);
  auto* meanings = dynamic_cast<DictionaryPanl*>(tanchuang::nowPopup());
  ASSERT_NE(meanings, nullptr);
  ASSERT_NE(meanings->speakButton, nullptr);
  EXPECT_TRUE(meanings->speakButton->view().activeSelf());
  meanings->speakButton->onClick.fire();
  speech_->waitIdle();
  frame();
  EXPECT_EQ(speech_->played(), 2);
  // The trailing space counts too: 33 characters. The shorter text without the word would give 28,
  // so this also shows that an empty second argument to Open() hides no letters.
  EXPECT_EQ(audio_.speechPlayed.back(),
            std::string("cat. a small feline. a jazz fan. ").size() * NullSynth::kSamplesPerChar);
  meanings->guan();
  run(0.6);

  // Switching the sound off in the settings panel stops what is being said.
  ASSERT_NE(tanchuang::CreatPrefabsForName("Setting", 0, true), nullptr);
  run(0.6);
  auto* settings = dynamic_cast<theme_Setting*>(tanchuang::nowPopup());
  ASSERT_NE(settings, nullptr);
  const int stopsBeforeSwitch = audio_.speechStopped;
  // No frame runs before the checks, so the click itself must both store the setting and stop the
  // speech.
  settings->soundButton->onClick.fire();
  EXPECT_EQ(prefs().getInt("SoundState"), 0);
  EXPECT_GT(audio_.speechStopped, stopsBeforeSwitch);
  const int playedBefore = speech_->played();
  ReadAloud::speak("after the switch");
  // Waiting and running a frame gives a wrongly accepted request time to be played, so an
  // unchanged count means it was refused and not merely late.
  speech_->waitIdle();
  frame();
  EXPECT_EQ(speech_->played(), playedBefore);
}

TEST_F(ReadAloudTest, WithoutSpeechTheButtonsAndTheSwitchStayHidden) {
  speech(false);
  ReadAloud::setEnabled(true);
  // The same level and words produce one reading when speech works, so the zero below comes from
  // the missing voice.
  theme_finishpanl& panel = complete(1, {"GOD", "DOG"});
  EXPECT_FALSE(panel.speakButton->view().activeSelf());
  finishSequence(panel);
  EXPECT_EQ(speech_->played(), 0);
  EXPECT_TRUE(audio_.speechPlayed.empty());
  panel.next();
  run(1.0);
  tanchuang::CreatPrefabsForName("Setting", 0, true);
  run(0.6);
  // The row is still found in the settings panel but is switched off, so the test looks at its
  // active flag and not at its absence.
  View* row = screenView("MaskPanel/Theme_Setting/readaloud");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->activeSelf());
}

}  // namespace
}  // namespace lantern::testing
