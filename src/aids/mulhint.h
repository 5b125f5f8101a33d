#pragma once
// The two paid aids that reveal letters on the board, and the letter token that flies to each
// revealed cell.
//
// Mulhint (multi-hint) is one per level screen (static `single`). It owns the letter hint: from
// level index 30 on, at most once per level, it picks one letter of the wheel and reveals every
// cell that holds it, the first use of an installation free with its tutorial. It also reveals
// the one cell the hint button (GameScene::hintbtn) chose. Either way a token flies from the
// button to the cell, the cell is reserved at once (Vtype 3, so a second hint never picks it)
// and shows its letter half transparent when the token lands; a word whose last cell was
// revealed is found as if it had been swiped.
//
// Template type "Mulhint". Fields: "mulHint" (the letter-hint button), "mulButton" (its Button),
// "mulText" (the chosen letter), "coinText" (its price), "luckL", "hintTran" (the hint button),
// "hinttext" (the hint price), "luckh", "hintobj" (the token template).
//
// Timing (engine frame time):
//   token     grows to the cell size and turns -720 degrees over 0.5 s while it flies on an arc
//             for 0.5 s; then it is gone.
//   reveal    the cell is reserved at once, shows its letter after 0.5 s.
//   highlight after a letter hint that completed no word, every revealed cell pulses (to 1.05
//             over 0.3 s, at 0.5 s to 0.95 over 0.3 s; two loops there and back); then the
//             button hides.
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "play/point.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Image;
class Text;
class View;
class WordParent;

class Mulhint : public Component {
 public:
  static Weak<Mulhint> single;

  View* mulHint = nullptr;
  Button* mulButton = nullptr;
  Text* mulText = nullptr;
  Text* coinText = nullptr;
  View* luckL = nullptr;
  View* hintTran = nullptr;
  Text* hinttext = nullptr;
  View* luckh = nullptr;
  // Template of the flying letter token.
  std::string hintobj = "Prefabs\\aids\\HintToken";

  // The letter the letter hint reveals, and its price in this level.
  char seletkey = 0;
  int coinnum = 0;
  // The letter hint is offered and not used yet.
  bool btncanUse = false;
  // This use is the tutorial's free one (yd: guide).
  bool isyd = false;
  // Cells the last letter hint reached, and their running pulse.
  std::vector<WordParent*> hintV;
  Sequence d;
  // 0 right after a letter hint, counting words that start filling; -1 while its highlight shows.
  int fhactionflag = 0;

  // The letter-hint tutorial opened at level start (the controller opens no other popup then).
  static bool Isyd() {
    Mulhint* m = single.get();
    return m && m->isyd;
  }

  // Offers or withholds the letter hint at level start (`flag` false from the controller).
  static void init(bool flag);
  // Ends a letter hint's highlight (a word is about to fill).
  static void fhKuang();

  void initOffer(bool flag);
  void mulhintbtn();
  void mulhints();
  // Reveals the one cell at p (x word index, y letter position).
  void hint(Point p);
  void endHighlight();
  // The price labels: 0 the hint's, 1 the letter hint's.
  void replaceText(int type);
  // Finds every word whose cells are all revealed; the last one blocks input.
  void hintEndIsTrue();

  void awake() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void hintaction(Point p, View* from);
  Routine reveal(Weak<WordParent> cell, std::string letter);
  void setButtonShown(bool shown);
};

// The flying letter token: shows its letter, grows to the board's cell size and spins while its
// ArcMove carries it.
class themeHint : public Component {
 public:
  // The letter of the token being made.
  static inline std::string Value;
  // The board's cell size, set by the controller when a level starts.
  static inline float size = 0;

  Image* image = nullptr;

  void awake() override;
  void start() override;

 private:
  std::string letter_;
};

// Moves its view on a quadratic curve from where it starts to `end` (world positions) in
// 0.5 s at speed 1, then destroys it; hidden, it is destroyed at once.
class ArcMove : public Component {
 public:
  Vec3 end{};
  float speed = 1;
  // Progress along the curve.
  float t = 0;

  // The point of the curve at u: control point (S.x, E.y) when S is below E, else (E.x, S.y).
  static Vec3 at(Vec3 start, Vec3 end, float u);

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  Vec3 start_{};
  bool started_ = false;
};

// A tile to choose the letter of the letter hint by hand (its frame `kuang` marks the choice).
// Nothing in the game makes one yet: the letter hint picks its letter itself.
class mulhkey : public Component {
 public:
  View* kuang = nullptr;
  View* v = nullptr;
  Image* image = nullptr;
  static inline Weak<mulhkey> selectKey;

  char value() const { return value_; }
  void setValue(char letter);
  void btn();
  void select(bool f);
  static void resatrt();

  // Shown, it squares itself once its layout has given it a width.
  void onEnable() override;

 private:
  Routine square();
  char value_ = 0;
};

}  // namespace lantern
