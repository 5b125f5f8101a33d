#include "play/access_look.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "play/game_scene.h"
#include "play/kthemes.h"
#include "play/vthemes.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "platform/store/preferences.h"

namespace lantern {

Weak<AccessLook> AccessLook::single;

namespace {

// Drops the static handle when the engine resets, so it does not carry over from one run to the
// next.
const auto kReset = Engine::onReset([] { AccessLook::single.reset(); });

constexpr const char* kKeyFace = "Sprite/key/key_gold";
constexpr const char* kKeyFaceHc = "Sprite/key/key_hc";
constexpr const char* kKeyFaceSpent = "Sprite/key/key_gray";
constexpr const char* kCellHc = "Sprite/key/cell_hc";
constexpr const char* kCell = "Sprite/key/cell_filled";
constexpr const char* kTile = "Sprite/key/preview_tile";
constexpr const char* kHintMark = "Sprite/key/hint_mark";
constexpr const char* kHintMarkView = "hintmark";
// The normal look's sizes of the letters and the key's disc (the templates' own).
constexpr float kKeyLetterSide = 150;
constexpr float kKeyFaceSide = 170;
constexpr float kKeyHaloSide = 210;
// The largest letter a disc holds, as a share of the disc: a larger one spills its corners off
// the round key (an O read as a dot of gold, black corners in high contrast).
constexpr float kLetterOnFace = 0.9f;
// Large letters grow the disc too where the wheel has room for it: up to this many keys.
constexpr int kRoomyWheel = 5;
constexpr float kLargeKeyFace = 1.15f;
constexpr float kTileLetterSide = 80;
constexpr float kCellLetterInset = 0.07f;

// The labels of the level screen that sit on the sky or on the dark buttons.
const char* const kLabels[] = {"top/LevelText", "coins/text", "buttons/hint/price",
                               "buttons/multihint/price", "buttons/keytool/coin/text"};

// Undoes the sRGB curve, as luminance is a weighted sum of linear light: a channel of 0.22 becomes
// about 0.04. Out-of-range input is clamped first.
double channel(float c) {
  const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

Image* imageAt(View& root, const char* path) {
  View* v = root.find(path);
  return v ? v->getComponent<Image>() : nullptr;
}

}  // namespace

namespace access {

bool largeLetters() { return statePrefs().getInt("LargeLetters", 0) == 1; }
bool highContrast() { return statePrefs().getInt("HighContrast", 0) == 1; }

// The order of the colours does not matter, and the 0.05 keeps the divisor above zero: black and
// white give 1.05 / 0.05 = 21. Alpha is ignored.
double contrastRatio(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::vector<Pair>& highContrastPairs() {
  // The sky picture is multiplied by the tint, so no pixel of it is brighter than the tint.
  static const Color kSkyBrightest = kSkyTint;
  // The white label on the tint comes to about 11.6 and black on the selected yellow to about
  // 14.7.
  static const std::vector<Pair> pairs = {
      {"wheel letter on its key", kInk, kPaper},
      {"wheel letter on a selected key", kInk, kSelectedFace},
      {"board letter on its cell", kInk, kPaper},
      {"preview letter on its tile", kInk, kPaper},
      {"label on the sky", kLabel, kSkyBrightest},
      {"key and cell rims against the sky", kInk, kPaper},
  };
  return pairs;
}

void styleKey(Kthemes& key, bool selected) {
  const bool hc = highContrast();
  if (Image* face = imageAt(key.view(), "face")) {
    face->setSprite(hc ? kKeyFaceHc : key.spent ? kKeyFaceSpent : kKeyFace);
    face->setColor(hc && selected ? kSelectedFace : Color::white());
  }
  const bool large = largeLetters();
  const bool roomy = KeyParent::keySize > 0 && KeyParent::keySize <= kRoomyWheel;
  const float faceSide = kKeyFaceSide * (large && roomy ? kLargeKeyFace : 1.0f);
  if (View* face = key.view().find("face")) face->rect().setSizeDelta({faceSide, faceSide});
  if (View* halo = key.view().find("halo")) {
    const float h = kKeyHaloSide * faceSide / kKeyFaceSide;
    halo->rect().setSizeDelta({h, h});
  }
  if (key.btn) {
    // The normal look greys the letter of a selected key; high contrast keeps it black and
    // colours the face instead.
    key.btn->setColor(hc ? kInk : selected ? Kthemes::kPressedTint : Color::white());
    // The letter is scaled within its key.
    const float side =
        std::min(kKeyLetterSide * (large ? kLargeKeyLetter : 1.0f), faceSide * kLetterOnFace);
    key.btn->view().rect().setSizeDelta({side, side});
  }
}

void styleCell(Vthemes& cell) {
  const bool hc = highContrast();
  if (Image* back = cell.view().getComponent<Image>()) {
    back->setSprite(hc ? kCellHc : kCell);
  }
  if (cell.valueim) {
    // Half the letter's share of the cell, around its centre: 0.43 gives anchors 0.07 to 0.93.
    // Large letters give 0.5375, so -0.0375 to 1.0375, slightly past the cell's edges.
    const float half = (0.5f - kCellLetterInset) * (largeLetters() ? kLargeCellLetter : 1.0f);
    cell.valueim->view().rect().setAnchors({0.5f - half, 0.5f - half}, {0.5f + half, 0.5f + half});
    const int type = cell.Vtype;
    // For other types the letter's colour is left alone.
    if (type == 1 || type == 2) {
      // A hinted letter is half transparent in the normal look; in high contrast it is drawn
      // at full strength and marked by its shape instead.
      cell.valueim->setColor(hc ? kInk : type == 2 ? Color::white() : Color{1, 1, 1, 0.5f});
    }
  }
  // The mark is made the first time a cell needs it, then found by name and switched on or off, so
  // repeated styling does not stack marks.
  View* mark = cell.view().find(kHintMarkView);
  const bool marked = hc && cell.Vtype == 1;
  if (marked && !mark) {
    mark = &cell.view().createChild(kHintMarkView);
    mark->rect().setAnchors({0, 0}, {1, 1});
    mark->rect().setSizeDelta({0, 0});
    Image& image = mark->addComponent<Image>();
    image.setSprite(kHintMark);
    // The mark covers the whole cell and must not catch touches meant for what lies below.
    image.setRaycastTarget(false);
  }
  if (mark) mark->setActive(marked);
}

void styleTile(View& tile) {
  const bool hc = highContrast();
  if (Image* back = tile.getComponent<Image>()) back->setSprite(hc ? kCellHc : kTile);
  if (View* letter = tile.find("letter")) {
    const float side = kTileLetterSide * (largeLetters() ? kLargeTileLetter : 1.0f);
    letter->rect().setSizeDelta({side, side});
    if (Image* image = letter->getComponent<Image>()) image->setColor(hc ? kInk : Color::white());
  }
}

}  // namespace access

void AccessLook::refresh() {
  if (AccessLook* look = single.get()) look->apply();
}

void AccessLook::awake() {
  single.reset(this);
  // Colours must be remembered before the first apply(); afterwards a label could already hold the
  // high-contrast colour, which would then pass for its normal one.
  for (const char* path : kLabels) {
    View* v = view().find(path);
    if (Text* text = v ? v->getComponent<Text>() : nullptr) {
      labels_.push_back({Weak<Component>(text), text->color()});
    }
  }
  if (Image* sky = imageAt(view(), "background")) sky_ = {Weak<Component>(sky), sky->color()};
  // The callback holds a weak handle, so it does nothing if the component is gone.
  Weak<AccessLook> self(this);
  subscription_ = ShareEvent::lookEvent.subscribe([self] {
    if (AccessLook* look = self.get()) look->apply();
  });
  apply();
}

void AccessLook::onDestroy() {
  ShareEvent::lookEvent.unsubscribe(subscription_);
  // Another screen's AccessLook may have taken the handle already; only the current owner clears
  // it.
  if (single.get() == this) single.reset();
}

void AccessLook::apply() {
  const bool hc = access::highContrast();
  for (const Remembered& r : labels_) {
    // A label that has since been destroyed yields null and is skipped.
    if (auto* text = dynamic_cast<Text*>(r.target.get())) text->setColor(hc ? access::kLabel : r.color);
  }
  if (auto* sky = dynamic_cast<Image*>(sky_.target.get())) {
    sky->setColor(hc ? access::kSkyTint : sky_.color);
  }
  GameScene* scene = GameScene::single.get();
  if (!scene) return;
  for (KeyParent* key : scene->keylist) {
    if (auto* k = dynamic_cast<Kthemes*>(key)) {
      // A key counts as selected while it is in KeyParent::keys, so a switch flipped during a
      // swipe keeps the selected look.
      const bool selected =
          std::find(KeyParent::keys.begin(), KeyParent::keys.end(), key) != KeyParent::keys.end();
      access::styleKey(*k, selected);
    }
  }
  for (const auto& word : scene->valuearr) {
    for (WordParent* cell : word) {
      // The cast also skips null entries and cells of other kinds.
      if (auto* c = dynamic_cast<Vthemes*>(cell)) access::styleCell(*c);
    }
  }
}

}  // namespace lantern
