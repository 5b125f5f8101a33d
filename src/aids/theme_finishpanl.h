#pragma once
// The look of the level-complete panel with the Bible page (theme of the finish panel): the
// level's wheel letters as keys, and each key whose letter the page still hides sends a copy of it
// into every place of the page where it occurs. A level that ends its page burns the completed
// text into the card; then the base's success sequence runs.
//
// Template type "theme_finishpanl" (fields of finishparent, and): "contentText" (the page's text),
// "Source" (its reference, where flying letters are made), "fireMaterial" (the burn-in on the
// text), "KeyRoot" (the grid of keys), "keyItem" (the key template), "lightBG" (the glow behind
// the card), "BG" (the card), "noVerseText" (the card's words when no page covers the level).
//
// A speaker button ("speakButton") reads the page's verse and its reference aloud; with the
// "Read aloud" switch on, a page the level completes is read by itself once it has burnt in.
//
// Timing: the text shows at once with the letters revealed before; after 0.7 s each key with a
// hidden letter turns (1 s) and sends its letters (0.75 s flight, 0.4 s settling), 0.7 s per key.
// At a page's end: 0.5 s, the text fades out over 0.5 s and burns in over 2 s; 1.5 s after the
// fade began the card swells twice (0.75 s each way) and the glow comes up over 1.5 s.
#include <string>
#include <vector>

#include "aids/finish_parent.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace lantern {

class Button;
class FinishKey;
class GridLayoutGroup;

// The burn-in of a completed page on its text (the fire material): at progress 0 the text is
// invisible, it glows up in ember orange with a warm halo and cools to the page's ink at 1.
class FireMaterial : public Component {
 public:
  static constexpr Color kEmber{1.0f, 0.55f, 0.16f, 1.0f};

  Text* target = nullptr;
  // The ink the text settles to.
  Color ink{0.6f, 0.3529412f, 0.18039216f, 1.0f};

  float progress() const { return progress_; }
  void setProgress(float p);
  // Puts the material on the text (its look follows progress from now on) or takes it off.
  void attach(bool on);
  bool attached() const { return attached_; }

 private:
  void apply();
  float progress_ = 0;
  bool attached_ = false;
};

class theme_finishpanl : public finishparent {
 public:
  // The ink of a letter that has landed and of the burnt-in text.
  static constexpr Color kInk{0.6f, 0.3529412f, 0.18039216f, 1.0f};
  static constexpr double kKeyGap = 0.7;
  // From the last key to the success sequence at a page's end; from there to the chapter gift;
  // from the gift's start to its coins flying.
  static constexpr double kBurnSeconds = 2.0;
  static constexpr double kGiftDelay = 0.3;
  static constexpr double kGiftFlight = 3.7;
  // Largest key and the row the keys share.
  static constexpr float kKeyMax = 140;
  static constexpr float kKeyRow = 700;

  Text* contentText = nullptr;
  Text* Source = nullptr;
  FireMaterial* fireMaterial = nullptr;
  GridLayoutGroup* KeyRoot = nullptr;
  std::string keyItem = "Prefabs\\aids\\FinishKey";
  std::vector<FinishKey*> keyList;
  Image* lightBG = nullptr;
  View* BG = nullptr;
  Text* noVerseText = nullptr;
  // Reads the page's verse and its reference aloud; shown only where speech can be made.
  Button* speakButton = nullptr;

  void awake() override;
  void sucaction() override;

  // What the speaker button says: the page's whole text, then its reference.
  std::string spokenText() const;
  void speakVerse();

  // The letters still in the air.
  int lettersInFlight() const;

  // The page as shown now (letters that have landed are in it).
  const std::u32string& shownText() const { return shown_; }
  const BibleReveal& reveal() const { return reveal_; }
  // The reveal (and burn-in) have finished.
  bool revealDone() const { return revealDone_; }

  // The line spacing of a page text of `length` characters: long pages sit closer.
  static float lineSpacingFor(std::size_t length);

  // The smallest size a long reference is set in, in canvas units.
  static constexpr float kSmallestReference = 40;
  // Shows `reference` on "Source": on one line inside its rectangle (which leaves the speaker
  // button's place free), at the template's size or, when that is too wide, the largest size that
  // fits, never below kSmallestReference.
  void showReference(const std::string& reference);

  static void registerType(ComponentRegistry& registry);

 private:
  void SetKey();
  Routine SetBible();
  Routine FinishBible();
  void showText();
  void showNoVerse();
  void hurryReveal() override;
  // The reveal (and burn-in) are over; a completed page is read aloud when the switch says so.
  void revealFinished();

  BibleReveal reveal_;
  std::vector<Weak<View>> flying_;
  std::u32string shown_;
  bool revealDone_ = false;
  // The reference's size in the template (0: not read yet).
  float referenceSize_ = 0;
};

// One key of the panel: the letter's picture, a glow frame while it turns, and the flying copies
// of its letter.
class FinishKey : public Component {
 public:
  Image* keyImage = nullptr;
  // The letter, upper case.
  std::u32string key;
  std::string letterItem = "Prefabs\\aids\\FinishLetter";
  Image* borderLight = nullptr;

  // Shows the letter's picture and remembers it.
  void setLetter(char32_t letter);
  // A full turn over 1 s with the glow frame flashing.
  void Rotate();
  // A copy of `letter` from this key to `target` (world position) under `charRoot`, sized like
  // `like`; `landed` runs when it has settled and gone. Returns the flying copy (null when none
  // could be made, after `landed` has run).
  View* SendKey(Vec3 target, char32_t letter, View& charRoot, const Text* like,
                std::function<void()> landed);

  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
