/*
 * Handles two paid reveals: one cell picked by the caller, or the cells holding one wheel letter.
 * For the letter, initOffer chooses it, prices it and arms btncanUse; a press then goes through
 * mulhintbtn, which checks payment, to mulhints, which charges, reveals and pulses. Both kinds
 * meet in hintaction, which launches a token and the reveal routine, after which hintEndIsTrue
 * turns fully revealed rows into found words. The cells' Vtype is the state these steps share:
 * zero means still hidden, so it must be set before the rows are checked.
 */
#include "aids/mulhint.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "aids/hint_order.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/core/test_point.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "aids/hintyd.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "play/word_parent.h"
#include "rewards/scjinbi.h"
#include "shell/my_sprite.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/play_record.h"
#include "state/read_puzzle.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<Mulhint> Mulhint::single;

namespace {

constexpr const char* kMulHintKey = "MulHintLevel1_0";
// Matches the token's flight at speed 1, so the letter appears as the token arrives; changing one
// means changing the other.
constexpr double kRevealSeconds = 0.5;

// These statics outlive a screen, so an engine reset has to clear them or the next run would start
// with an old letter, cell size or selection. The id is stored just so that the registration runs
// during static initialisation.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  Mulhint::single.reset();
  themeHint::Value.clear();
  themeHint::size = 0;
  mulhkey::selectKey.reset();
});

// Without a counter on the screen the wallet reads as 0, so a use with a price above zero is
// refused in mulhintbtn before it reaches charge.
int walletCoins() {
  scjinbi* counter = scjinbi::single.get();
  return counter ? counter->coin : 0;
}

void charge(int coins) {
  if (auto* counter = scjinbi::single.get()) {
    counter->addcoin(-coins);
  } else {
    spdlog::error("[Mulhint]: no coin counter on the screen to charge {}", coins);
  }
}

}  // namespace

void Mulhint::awake() {
  single.reset(this);
  if (mulButton) mulButton->onClick.subscribe([this] { mulhintbtn(); });
  replaceText(0);
}

// The comparison matters when a newer Mulhint has already taken over `single`: the old one must
// not clear the new one's registration.
void Mulhint::onDestroy() {
  if (single.get() == this) single.reset();
}

// Type 1 prints coinnum as it stands, so initOffer has to compute the price before calling it.
// Type 0 asks for the price itself and can run as early as awake.
void Mulhint::replaceText(int type) {
  if (type == 0) {
    if (hinttext) {
      hinttext->setText(std::to_string(NewCelue::single.GethintPrice()));
      hinttext->view().setActive(true);
    }
    if (luckh) luckh->setActive(false);
  } else {
    if (coinText) {
      coinText->setText(std::to_string(coinnum));
      coinText->view().setActive(true);
    }
    if (luckL) luckL->setActive(false);
  }
}

void Mulhint::setButtonShown(bool shown) {
  if (mulHint) mulHint->setActive(shown);
}

// ---- the letter hint ----

void Mulhint::init(bool flag) {
  if (Mulhint* m = single.get()) {
    m->initOffer(flag);
  } else {
    spdlog::warn("[Mulhint.init]: the screen has no letter hint");
  }
}

// Leaves btncanUse true only when a letter has been chosen. isyd is cleared first, so a free use
// from an earlier offer cannot carry over even when the method returns early.
void Mulhint::initOffer(bool flag) {
  isyd = false;
  if (!NewCelue::single.MulActive()) return;
  Preferences& prefs = statePrefs();
  const std::string letters(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  // Read before the key is written further down, so the later tests of everOffered still recognise
  // the first offer.
  const bool everOffered = prefs.hasKey(kMulHintKey);
  // Two cases withhold the offer: a call with `flag` set before any offer was recorded, and a
  // wheel of fewer than 4 letters.
  if ((flag && !everOffered) || letters.size() < 4) {
    setButtonShown(false);
    btncanUse = false;
    return;
  }
  GameScene* scene = GameScene::single.get();
  const std::string candidates =
      scene ? letterHintCandidates(letters, scene->wordStr) : std::string();
  if (candidates.empty()) {
    // No single letter of the wheel is in any answer: there is nothing this hint could show.
    spdlog::info("[Mulhint.init]: no single wheel letter of \"{}\" is in an answer; no letter hint",
                 letters);
    setButtonShown(false);
    btncanUse = false;
    return;
  }
  coinnum = NewCelue::single.GetLetterHintsCoins(static_cast<int>(letters.size()));
  replaceText(1);
  setButtonShown(true);
  btncanUse = true;
  // A single candidate needs no random draw. Otherwise the draw serves as an index, so with 3
  // candidates it has to lie in 0 to 2 and the upper bound passed must be exclusive.
  seletkey = candidates.size() == 1 ? candidates[0]
                                    : candidates[static_cast<std::size_t>(engine().randomRange(
                                          0, static_cast<int>(candidates.size())))];
  if (mulText) mulText->setText(std::string(1, seletkey));
  // The install's first offer is recorded once; a puzzle of its own kind leaves a normal level's
  // record of its use as it is.
  if (!inLevelMode() || !everOffered) prefs.setInt(kMulHintKey, -1);
  if (!everOffered) {
    // Free only with its guide open (the guide does not open without its button).
    isyd = hintyd::yd(1);
  }
}

// Ignores the press while KeyParent::keys is not empty or when the offer is spent or withheld. Too
// few coins ends the press with just the click sound, and the offer stays armed.
void Mulhint::mulhintbtn() {
  if (!KeyParent::keys.empty() || !btncanUse) return;
  // Pressed from its guide: closing the guide here keeps this use free.
  const bool guided = isyd;
  if (tanchuang::ishaveNowPopup()) {
    if (tanchuang* top = tanchuang::nowPopup()) top->tyback();
    if (coinText && guided) coinText->setText("Free");
  }
  // Written back because closing the popup may run code that clears isyd; without this the guided
  // use would be charged.
  isyd = guided;
  PlaySound::Psound.playsound(0);
  // The price itself is enough: with coinnum at 80, 80 coins pass and 79 do not, while a guided
  // use passes with any balance.
  if (walletCoins() >= coinnum || isyd) {
    mulhints();
    PlaySound::Psound.playsound(10);
  }
}

void Mulhint::mulhints() {
  GameScene* scene = GameScene::single.get();
  if (!scene) return;
  PlaySound::Psound.playsound(0);
  // Disarmed before anything is charged, so a second press cannot buy the same hint again.
  btncanUse = false;
  // The price, the record of the use and the letters it reveals are one transaction.
  Preferences::Batch purchase(statePrefs());
  if (isyd) {
    isyd = false;
  } else {
    charge(coinnum);
    testPoint("purchase-saves");
  }
  statePrefs().setInt(levelLetterHintKey(), ShareClass::level);
  PlayRecord::letterHintUsed.fire();

  // Gathers the matching cells in two groups. Cells with a non-zero Vtype are already shown or
  // reserved, so they join the highlight without a second token; the others are revealed now. Both
  // loops stop at the shorter of the word data and the cell grid.
  hintV.clear();
  std::vector<WordParent*> shownBefore;
  int revealed = 0;
  for (std::size_t j = 0; j < scene->wordStr.size() && j < scene->valuearr.size(); ++j) {
    const std::string& word = scene->wordStr[j];
    for (std::size_t i = 0; i < word.size() && i < scene->valuearr[j].size(); ++i) {
      WordParent* cell = scene->valuearr[j][i];
      if (word[i] != seletkey || !cell) continue;
      hintV.push_back(cell);
      if (cell->Vtype != 0) {
        shownBefore.push_back(cell);
      } else {
        hintaction(Point(static_cast<int>(j), static_cast<int>(i)), mulHint);
        ++revealed;
      }
    }
  }
  // At zero or above, a call to fhKuang is merely counted. If the value is still 0 after
  // hintEndIsTrue, no word began to fill and the already shown cells can be marked; -1 then lets
  // the next fhKuang end the highlight.
  fhactionflag = 0;
  if (revealed > 0) hintEndIsTrue();
  // hintEndIsTrue may just have found the last word; in that case no pulse is started over the
  // finished board.
  if (!scene->sucflag) {
    if (fhactionflag == 0) {
      for (WordParent* cell : shownBefore) cell->kuanforyd(1);
      fhactionflag = -1;
    }
    d.kill();
    d = sequence();
    d.setTarget(*this);
    // Each cell grows to 1.05 by 0.3 s, holds until 0.5 s and shrinks to 0.95 by 0.8 s. Two yoyo
    // loops make 1.6 s in total and end at the starting scale.
    for (WordParent* cell : hintV) {
      d.insert(0, tweenScale(cell->view(), 1.05f, 0.3));
      d.insert(0.5, tweenScale(cell->view(), 0.95f, 0.3));
    }
    // The sequence can outlast this component, so the callback holds it weakly and gives up if it
    // has gone.
    Weak<Mulhint> self(this);
    d.setLoops(2, LoopType::Yoyo).onComplete([self] {
      Mulhint* m = self.get();
      if (!m) return;
      for (WordParent* cell : m->hintV) cell->view().rect().setLocalScale({1, 1, 1});
      m->d = Sequence();
      m->setButtonShown(false);
    });
  }
  // Called last, when the reserved cells and any words they completed are already in the scene's
  // state.
  scene->jiluJINdu();
}

void Mulhint::fhKuang() {
  if (Mulhint* m = single.get()) m->endHighlight();
}

void Mulhint::endHighlight() {
  if (fhactionflag >= 0) {
    ++fhactionflag;
    return;
  }
  if (hintV.empty()) return;
  // Completed while hintV is still filled, because the pulse's end callback walks that list and
  // hides the button; the list is emptied afterwards.
  d.complete();
  for (WordParent* cell : hintV) {
    cell->view().rect().setLocalScale({1, 1, 1});
    cell->kuanforyd(0);
  }
  hintV.clear();
  d = Sequence();
}

// ---- revealing cells ----

void Mulhint::hint(Point p) {
  fhKuang();
  hintaction(p, hintTran);
  hintEndIsTrue();
  if (GameScene* scene = GameScene::single.get()) scene->jiluJINdu();
}

// Does nothing for a point outside the grid or the word, or for a null cell. Negative coordinates
// are rejected before indexing, since -1 cast to size_t would become a huge index.
void Mulhint::hintaction(Point p, View* from) {
  GameScene* scene = GameScene::single.get();
  if (!scene || p.x < 0 || p.x >= static_cast<int>(scene->valuearr.size())) return;
  const auto word = static_cast<std::size_t>(p.x);
  const auto letterAt = static_cast<std::size_t>(p.y);
  if (p.y < 0 || letterAt >= scene->valuearr[word].size() || word >= scene->wordStr.size() ||
      letterAt >= scene->wordStr[word].size()) {
    return;
  }
  WordParent* cell = scene->valuearr[word][letterAt];
  if (!cell) return;
  const std::string letter(1, scene->wordStr[word][letterAt]);
  // Set before instantiation because the token copies it in its awake; setting it afterwards would
  // give the token the previous letter.
  themeHint::Value = letter;
  TemplateLibrary* templates = platform().templates;
  View* parent = from ? from : &view();
  std::string error = "no template library";
  View* token = templates ? templates->instantiate(hintobj, *parent, &error) : nullptr;
  if (token) {
    token->rect().setLocalScale({1, 1, 1});
    token->rect().setLocalPosition({0, 0, 0});
    // The target must be in place before the token's first update, which already moves it toward
    // `end`.
    if (auto* mover = token->getComponent<ArcMove>())
      mover->end = cell->view().rect().worldPosition();
  } else {
    // The letter still shows; only its flight is missing.
    spdlog::error("[Mulhint.hintaction]: cannot build \"{}\": {}", hintobj, error);
  }
  startRoutine(reveal(Weak<WordParent>(cell), letter));
}

// The letter is taken by value and the cell weakly because the routine resumes after the caller
// has returned, when the cell may be gone. The part before the wait must run at once:
// hintEndIsTrue reads Vtype straight after the routine is started.
Routine Mulhint::reveal(Weak<WordParent> weak, std::string letter) {
  WordParent* cell = weak.get();
  if (!cell) co_return;
  cell->Vtype = 3;
  if (cell->hasStar) {
    // Cleared before paying, so the same star cannot pay twice.
    cell->hasStar = false;
    if (cell->xingpanl) cell->xingpanl->setActive(false);
    const int coins = NewCelue::single.getSpewCoin();
    if (auto* counter = scjinbi::single.get()) {
      counter->addcoin(coins, &cell->view(), 0.6, false);
    } else {
      spdlog::error("[Mulhint]: a hinted star paid {} coins but the screen has no coin counter",
                    coins);
    }
  }
  co_await seconds(kRevealSeconds);
  cell = weak.get();
  // A word found meanwhile shows the cell in full already.
  if (cell && cell->Vtype == 3) cell->setValue(letter, 1);
}

// A null cell or one with Vtype 0 keeps its word open, while a reserved cell counts as revealed
// although its letter is not drawn yet. Words already in vstrF are skipped so they are not
// reported again.
void Mulhint::hintEndIsTrue() {
  GameScene* scene = GameScene::single.get();
  if (!scene) return;
  for (std::size_t i = 0; i < scene->wordStr.size() && i < scene->valuearr.size(); ++i) {
    const std::string& word = scene->wordStr[i];
    if (std::find(scene->vstrF.begin(), scene->vstrF.end(), word) != scene->vstrF.end()) continue;
    bool complete = true;
    for (WordParent* cell : scene->valuearr[i]) {
      if (!cell || cell->Vtype == 0) complete = false;
    }
    if (!complete) continue;
    scene->vstrF.push_back(word);
    scene->setValue(static_cast<int>(i), true);
    // The word was added just above, so equal sizes mean this was the last one. The mask's alpha
    // of 0.0001 keeps it practically invisible.
    if (scene->vstrF.size() == scene->wordStr.size()) {
      scene->sucflag = true;
      ShareEvent::MaskPanelset(true);
      if (View* mask = ShareClass::MaskPanel()) {
        if (auto* image = mask->getComponent<Image>()) image->setColor({0, 0, 0, 0.0001f});
      }
    }
  }
}

// ---- the token ----

void themeHint::awake() {
  // Read now: several tokens can be made in one frame, and the static names the last one.
  letter_ = Value;
  if (!image) image = view().getComponent<Image>();
}

void themeHint::start() {
  if (image) image->setSprite(MySprite::GetScenSprite(letter_));
  // A cell size of 90 gives a scale of 0.75; a size that was never set is 0 and leaves the scale
  // at 1.
  const float scale = size > 0 ? size / 120.0f : 1.0f;
  tweenScale(view(), scale, 0.5);
  // 720 degrees is two whole turns, so the letter lands upright if it started upright.
  tweenRotateZ(view(), view().rect().localRotationZ() - 720, 0.5);
}

Vec3 ArcMove::at(Vec3 s, Vec3 e, float u) {
  const Vec3 c = s.y < e.y ? Vec3{s.x, e.y, 0} : Vec3{e.x, s.y, 0};
  const float a = (1 - u) * (1 - u);
  const float b = 2 * (1 - u) * u;
  const float k = u * u;
  return Vec3{a * s.x + b * c.x + k * e.x, a * s.y + b * c.y + k * e.y, 0};
}

void ArcMove::start() {
  start_ = view().rect().worldPosition();
  started_ = true;
}

void ArcMove::update() {
  if (!started_) return;
  // The factor 2 makes speed 1 last half a second: at 60 frames per second t grows by about 0.033
  // a frame. Clamping to 1 puts the last position exactly on `end`.
  t = std::min(1.0f, t + 2 * speed * static_cast<float>(engine().deltaTime()));
  view().rect().setWorldPosition(at(start_, end, t));
  if (t >= 1) {
    view().destroy();
  } else {
    engine().requestFrame();  // in flight: it moves on in the next frame
  }
}

void ArcMove::onDisable() { view().destroy(); }

// ---- the letter tile ----

void mulhkey::setValue(char letter) {
  value_ = letter;
  if (image) image->setSprite(MySprite::GetScenSprite(std::string(1, letter)));
  view().setActive(true);
}

// The old tile is unmarked before this one is marked, so pressing the selected tile again leaves
// it selected.
void mulhkey::btn() {
  if (mulhkey* last = selectKey.get()) last->select(false);
  selectKey.reset(this);
  select(true);
  if (Mulhint* m = Mulhint::single.get()) m->seletkey = value_;
}

void mulhkey::select(bool f) {
  if (kuang) kuang->setActive(f);
}

// Forgets the selection without touching its frame; a visible `kuang` stays visible.
void mulhkey::resatrt() { selectKey.reset(); }

void mulhkey::onEnable() { startRoutine(square()); }

Routine mulhkey::square() {
  // At onEnable the layout has not yet given the tile its width, and squaring too early would use
  // a stale size.
  co_await nextFrame();
  RectTransform& r = view().rect();
  const float width = r.rectSize().x;
  r.setSize({width, width});
  // The frame scales with the tile: a width of 95 gives 0.5.
  if (kuang) kuang->rect().setLocalScale({width / 190.0f, width / 190.0f, 1});
}

// The quoted names are the keys templates use to fill the members, so renaming a member must leave
// its string alone.
void Mulhint::registerType(ComponentRegistry& registry) {
  registry.add<Mulhint>("Mulhint")
      .field("mulHint", &Mulhint::mulHint)
      .field("mulButton", &Mulhint::mulButton)
      .field("mulText", &Mulhint::mulText)
      .field("coinText", &Mulhint::coinText)
      .field("luckL", &Mulhint::luckL)
      .field("hintTran", &Mulhint::hintTran)
      .field("hinttext", &Mulhint::hinttext)
      .field("luckh", &Mulhint::luckh)
      .field("hintobj", &Mulhint::hintobj);
  registry.add<themeHint>("themeHint").field("image", &themeHint::image);
  registry.add<ArcMove>("ArcMove").field("speed", &ArcMove::speed);
  registry.add<mulhkey>("mulhkey")
      .field("kuang", &mulhkey::kuang)
      .field("v", &mulhkey::v)
      .field("image", &mulhkey::image);
}

}  // namespace lantern
