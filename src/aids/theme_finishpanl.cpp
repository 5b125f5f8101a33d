/*
 * Plays the end-of-level reveal of a text page whose unknown letters are shown as underscores.
 * sucaction obtains the reveal data and builds the keys, then SetBible turns each newly earned key
 * and sends its letters to their blanks, and FinishBible burns in a completed page before the
 * success step. shown_ holds the text on display and is filled by index from reveal_.full, so the
 * two must stay aligned. hurryReveal jumps to the end state from any point, and revealDone_ keeps
 * the closing read-aloud from happening twice.
 */
#include "aids/theme_finishpanl.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "bible/letters.h"
#include "platform/anim/tween_runner.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/view.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/layout.h"
#include "platform/ui/templates.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"
#include "shell/play_sound.h"
#include "shell/read_aloud.h"
#include "state/read_puzzle.h"

namespace lantern {

namespace {

// Returns null after logging when the library is absent or the template cannot be built, so
// callers have to check; `who` names the caller in the log.
View* instantiateItem(const std::string& path, View& parent, const char* who) {
  TemplateLibrary* templates = platform().templates;
  std::string error = "no template library";
  View* v = templates ? templates->instantiate(path, parent, &error) : nullptr;
  if (!v) spdlog::error("[{}] cannot build \"{}\": {}", who, path, error);
  return v;
}

}  // namespace

// ---- the burn-in ----

void FireMaterial::setProgress(float p) {
  progress_ = std::clamp(p, 0.0f, 1.0f);
  apply();
}

void FireMaterial::attach(bool on) {
  attached_ = on;
  if (!target) return;
  if (on) {
    apply();
  } else {
    target->setOutline(false);
  }
}

// At p = 0.25 the text is half opaque and still close to ember; at 0.5 it is fully opaque with the
// halo at its peak. The sine is near zero at both ends, so the outline is off at the start and at
// the end.
void FireMaterial::apply() {
  if (!attached_ || !target) return;
  const float p = progress_;
  // Glows up in the first half, cools to ink over the whole burn.
  Color c = lerp(kEmber, ink, p * p);
  c.a = std::min(1.0f, p * 2.0f);
  target->setColor(c);
  const float halo = std::sin(p * 3.14159265f);
  target->setOutline(halo > 0.02f);
  target->setOutlineColor(Color{1.0f, 0.78f, 0.35f, 0.75f * halo});
  target->setOutlineWidth(4);
}

// ---- the panel ----

float theme_finishpanl::lineSpacingFor(std::size_t length) {
  return 2.1f - static_cast<float>(length) / 200.0f;
}

// The base class step runs first. A reveal supplied in levelReveal is used as given; otherwise the
// level is recorded here, which yields the letters this level added. With no page to show, the
// success step starts at once.
void theme_finishpanl::sucaction() {
  finishparent::sucaction();
  if (levelReveal) {
    reveal_ = *levelReveal;
  } else {
    reveal_ = ReadBible::RecordLevel(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  }
  if (!reveal_.hasPage) {
    showNoVerse();
    revealFinished();
    startSuccess();
    return;
  }
  if (speakButton) speakButton->view().setActive(ReadAloud::available());
  // Must come before the gift timing, which counts the keys it creates.
  SetKey();
  if (levelCflag && reveal_.completesPage) {
    // The coins fly once the keys have turned, the page has burnt in and the chapter bar has
    // filled; they are granted now so that leaving the panel early keeps them.
    std::u32string turning;
    for (FinishKey* key : keyList) {
      if (!key || key->key.empty()) continue;
      const char32_t c = key->key[0];
      if (reveal_.added.find(c) != std::u32string::npos && turning.find(c) == std::u32string::npos)
        turning += c;
    }
    // Repeated letters turn once, so keys A, B, A with both letters new count as 2. The extra gap
    // is the pause SetBible makes before the first key, giving three gaps before the burn.
    grantChapterGift(kKeyGap * static_cast<double>(turning.size() + 1) + kBurnSeconds +
                     kGiftDelay + kGiftFlight);
  }
  startRoutine(SetBible());
}

// Builds one key for each wheel letter, repeats included. The first key that fails to build ends
// the loop, and the keys made so far stay in keyList.
void theme_finishpanl::SetKey() {
  keyList.clear();
  if (!KeyRoot) return;
  const std::u32string letters = upperLetters(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  // Also guards the division below against a wheel with no letters.
  if (letters.empty()) return;
  const float s = std::min(kKeyRow / static_cast<float>(letters.size()), kKeyMax);
  KeyRoot->cellSize = {s, s};
  for (char32_t letter : letters) {
    View* v = instantiateItem(keyItem, KeyRoot->view(), "theme_finishpanl.SetKey");
    if (!v) return;
    auto* key = v->getComponent<FinishKey>();
    if (!key) {
      spdlog::error("[theme_finishpanl.SetKey] \"{}\" has no FinishKey", keyItem);
      v->destroy();
      return;
    }
    key->setLetter(letter);
    keyList.push_back(key);
  }
  // Places the keys now, because SendKey later starts its letters from the keys' world positions.
  KeyRoot->forceLayout();
}

void theme_finishpanl::showText() {
  if (!contentText) return;
  contentText->setText(encodeUtf8(shown_));
}

void theme_finishpanl::showNoVerse() {
  if (contentText) contentText->view().setActive(false);
  if (Source) Source->setText("");
  if (KeyRoot) KeyRoot->view().setActive(false);
  if (noVerseText) {
    noVerseText->view().setActive(true);
    noVerseText->setText(LanguageService::Instance().GetStringByKey("Well done!", "Well done!"));
  }
}

Routine theme_finishpanl::SetBible() {
  if (fireMaterial) {
    // Setting the target and progress does not recolour the text yet: drawing waits until
    // FinishBible attaches the material.
    fireMaterial->target = contentText;
    fireMaterial->setProgress(0);
  }
  const std::vector<std::string>& page = ReadBible::GetContent(reveal_.line);
  if (page.size() >= ReadBible::kFields) showReference(page[0] + " " + page[1]);
  const std::u32string& full = reveal_.full;
  shown_ = reveal_.masked;
  for (std::size_t i = 0; i < shown_.size() && i < full.size(); ++i) {
    if (shown_[i] == U'_' && reveal_.before.find(upperLetter(full[i])) != std::u32string::npos) {
      shown_[i] = full[i];
    }
  }
  // Filling a blank replaces one character with another, so the length and this spacing hold for
  // the whole reveal.
  if (contentText) contentText->setLineSpacing(lineSpacingFor(shown_.size()));
  showText();

  co_await seconds(kKeyGap);
  std::u32string handled;
  Weak<theme_finishpanl> self(this);
  for (FinishKey* key : keyList) {
    if (!key || key->key.empty()) continue;
    const char32_t letter = key->key[0];
    // Keys that bring nothing new stay still, and the second key of a repeated letter is skipped
    // because the first already serves all its places.
    if (reveal_.added.find(letter) == std::u32string::npos) continue;
    if (handled.find(letter) != std::u32string::npos) continue;
    handled += letter;
    key->Rotate();
    PlaySound::Psound.playsound(9);
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (upperLetter(full[i]) != letter) continue;
      // The index is valid in the displayed text because shown_ has one character for each one in
      // the full text; the text has to be set before its positions are asked for.
      const Vec2 at = contentText ? contentText->characterWorldPosition(static_cast<int>(i))
                                  : Vec2{};
      View* root = Source ? &Source->view() : &view();
      // The callback fills just its own blank, on landing. It holds the panel weakly, since the
      // panel may close while the letter is in the air.
      View* letterView = key->SendKey({at.x, at.y, 0}, full[i], *root, contentText, [self, i] {
        theme_finishpanl* p = self.get();
        if (!p || i >= p->shown_.size()) return;
        p->shown_[i] = p->reveal_.full[i];
        p->showText();
      });
      if (letterView) flying_.emplace_back(letterView);
    }
    co_await seconds(kKeyGap);
  }
  // Starts one gap after the last key turned, without waiting for the letters to land.
  startRoutine(FinishBible());
}

// Entries stay in flying_ after landing, so the list's size is no measure; each view is checked
// for being alive and not destroyed.
int theme_finishpanl::lettersInFlight() const {
  int n = 0;
  for (const Weak<View>& f : flying_) {
    const View* v = f.get();
    if (v && !v->isDestroyed()) ++n;
  }
  return n;
}

// Puts the panel in its final state at once: flying letters go, running tweens stop, and text,
// reference, colours and scales get their end values. It can run before SetBible has filled
// shown_, hence the fallback to the masked text.
void theme_finishpanl::hurryReveal() {
  if (!reveal_.hasPage) return;
  for (Weak<View>& f : flying_) {
    if (View* v = f.get()) v->destroy();
  }
  flying_.clear();
  TweenRunner* runner = tweenRunner();
  for (FinishKey* key : keyList) {
    if (!key) continue;
    // A turning key ends its turn (and its glow goes out with it).
    if (runner) runner->kill(key->view(), true);
    if (key->borderLight) {
      if (runner) runner->kill(*key->borderLight);
      key->borderLight->view().setActive(false);
    }
  }
  const std::u32string& full = reveal_.full;
  if (reveal_.completesPage) {
    shown_ = full;
  } else {
    if (shown_.empty()) shown_ = reveal_.masked;
    for (std::size_t i = 0; i < shown_.size() && i < full.size(); ++i) {
      const char32_t up = upperLetter(full[i]);
      // Known and newly added letters are filled; blanks for letters not yet earned remain.
      if (shown_[i] == U'_' && (reveal_.before.find(up) != std::u32string::npos ||
                                reveal_.added.find(up) != std::u32string::npos)) {
        shown_[i] = full[i];
      }
    }
  }
  if (contentText) contentText->setLineSpacing(lineSpacingFor(shown_.size()));
  showText();
  if (Source && Source->text().empty()) {
    const std::vector<std::string>& page = ReadBible::GetContent(reveal_.line);
    if (page.size() >= ReadBible::kFields) showReference(page[0] + " " + page[1]);
  }
  if (reveal_.completesPage && contentText) {
    // The fade is stopped before the colour is restored, otherwise it would go on making the text
    // transparent.
    if (runner) runner->kill(*contentText);
    contentText->setColor(kInk);
    if (fireMaterial) {
      fireMaterial->target = contentText;
      if (runner) runner->kill(*fireMaterial);
      // Attached first, since progress is drawn only while attached. At 1 this gives plain opaque
      // ink with no outline.
      fireMaterial->attach(true);
      fireMaterial->setProgress(1);
    }
    if (BG) {
      if (runner) runner->kill(*BG);
      BG->rect().setLocalScale({1, 1, 1});
    }
    if (lightBG) {
      if (runner) runner->kill(*lightBG);
      lightBG->view().setActive(true);
      lightBG->setColor(Color::white());
    }
  }
  revealFinished();
}

// Reached from both the normal ending and hurryReveal, and the flag lets just the first call
// through. Speech also needs a completed page and read-aloud both enabled and available.
void theme_finishpanl::revealFinished() {
  if (revealDone_) return;
  revealDone_ = true;
  if (reveal_.hasPage && reveal_.completesPage && ReadAloud::enabled() && ReadAloud::available()) {
    ReadAloud::speak(spokenText());
  }
}

void theme_finishpanl::awake() {
  finishparent::awake();
  if (!speakButton) return;
  Weak<theme_finishpanl> self(this);
  speakButton->onClick.subscribe([self] {
    if (auto* p = self.get()) p->speakVerse();
  });
}

void theme_finishpanl::showReference(const std::string& reference) {
  if (!Source) return;
  // The original size is remembered once, so a later, shorter reference starts from full size and
  // not from an earlier shrunken one.
  if (referenceSize_ <= 0) referenceSize_ = Source->fontSize();
  Source->setFontSize(referenceSize_);
  Source->setText(reference);
  const float across = Source->view().rect().localRect().width;
  auto fits = [&] {
    const TextLayout& layout = Source->layout();
    return layout.lines.size() <= 1 && (layout.lines.empty() || layout.lines[0].width <= across);
  };
  // Shrinks in steps of 2, such as 40, 38, 36, until the reference fits on one line; the last step
  // is cut to kSmallestReference, which ends the loop even if it still does not fit.
  for (float size = referenceSize_; !fits() && size > kSmallestReference;) {
    size = std::max(kSmallestReference, size - 2);
    Source->setFontSize(size);
  }
  if (!fits()) spdlog::warn("[theme_finishpanl] the reference \"{}\" is wider than its place", reference);
}

std::string theme_finishpanl::spokenText() const {
  if (!reveal_.hasPage) return "";
  std::string out = encodeUtf8(reveal_.full);
  const std::vector<std::string>& page = ReadBible::GetContent(reveal_.line);
  if (page.size() >= ReadBible::kFields) out += ". " + page[0] + " " + page[1] + ".";
  return out;
}

// A press is an explicit request, so unlike revealFinished it does not look at
// ReadAloud::enabled().
void theme_finishpanl::speakVerse() {
  PlaySound::Psound.playsound(0);
  ReadAloud::speak(spokenText());
}

// For a completed page the text waits 0.5 s, fades out by 1.0 s and burns in until 3.0 s. The
// background pulse and light begin at 2.0 s, halfway through the burn, and the success step starts
// at that same moment.
Routine theme_finishpanl::FinishBible() {
  if (!reveal_.completesPage || !contentText) {
    revealFinished();
    startSuccess();
    co_return;
  }
  co_await seconds(0.5);
  Weak<theme_finishpanl> self(this);
  tweenFade(*contentText, 0.0f, 0.5).onComplete([self] {
    theme_finishpanl* p = self.get();
    if (!p || !p->contentText) return;
    // The completed page: every blank filled, whatever an earlier run left unsaved.
    p->shown_ = p->reveal_.full;
    p->showText();
    // The fade left the text at zero alpha. This restores it in case there is no fire material;
    // with one, progress 0 hides it again and the burn brings it up.
    p->contentText->setColor(kInk);
    if (FireMaterial* fire = p->fireMaterial) {
      fire->attach(true);
      fire->setProgress(0);
      tweenValue<float>(
          *fire, [fire] { return fire->progress(); }, [fire](float v) { fire->setProgress(v); },
          1.0f, 2.0);
    }
  });
  co_await seconds(1.5);
  // Two yoyo loops of 0.75 s bring the scale back to where it began, in step with the 1.5 s light.
  if (BG) tweenScale(*BG, 1.05f, 0.75).setLoops(2, LoopType::Yoyo);
  if (lightBG) {
    lightBG->view().setActive(true);
    lightBG->setColor(Color{1, 1, 1, 0});
    tweenColor(*lightBG, Color::white(), 1.5);
  }
  revealFinished();
  startSuccess();
}

void theme_finishpanl::registerType(ComponentRegistry& registry) {
  // The inherited fields come from this entry, so finishparent has to be registered before this
  // call.
  const ComponentType* base = registry.find("finishparent");
  registry.add<theme_finishpanl>("theme_finishpanl")
      .inherit<finishparent>(base)
      .field("contentText", &theme_finishpanl::contentText)
      .field("Source", &theme_finishpanl::Source)
      .field("fireMaterial", &theme_finishpanl::fireMaterial)
      .field("KeyRoot", &theme_finishpanl::KeyRoot)
      .field("keyItem", &theme_finishpanl::keyItem)
      .field("lightBG", &theme_finishpanl::lightBG)
      .field("BG", &theme_finishpanl::BG)
      .field("noVerseText", &theme_finishpanl::noVerseText)
      .field("speakButton", &theme_finishpanl::speakButton);
  registry.add<FireMaterial>("FireMaterial").field("ink", &FireMaterial::ink);
  FinishKey::registerType(registry);
}

// ---- a key ----

void FinishKey::setLetter(char32_t letter) {
  key.assign(1, letter);
  if (keyImage) keyImage->setSprite(MySprite::GetScenSprite(encodeUtf8(key)));
}

// The glow rises and falls in 0.5 s each, matching the one-second turn, and its view is hidden
// when the turn completes. A full 360 degrees leaves the key at its old angle.
void FinishKey::Rotate() {
  View& v = view();
  if (borderLight) {
    borderLight->view().setActive(true);
    borderLight->setColor(Color{1, 1, 1, 0});
    tweenColor(*borderLight, Color::white(), 0.5)
        .setLoops(2, LoopType::Yoyo)
        .setEase(Ease::InOutCirc);
  }
  Weak<FinishKey> self(this);
  tweenRotateZ(v, v.rect().localRotationZ() + 360.0f, 1.0).onComplete([self] {
    FinishKey* k = self.get();
    if (k && k->borderLight) k->borderLight->view().setActive(false);
  });
}

// Returns the flying view so the caller can track or destroy it. If it cannot be built, `landed`
// is called at once, so the blank is still filled.
View* FinishKey::SendKey(Vec3 target, char32_t letter, View& charRoot, const Text* like,
                         std::function<void()> landed) {
  View* v = instantiateItem(letterItem, charRoot, "FinishKey.SendKey");
  if (!v) {
    if (landed) landed();
    return nullptr;
  }
  Text* text = v->getComponent<Text>();
  if (text) {
    text->setText(encodeUtf8(std::u32string(1, letter)));
    // Taking the font and size of the target text makes the letter match its surroundings once it
    // has shrunk to scale 1.
    if (like) {
      if (like->font()) text->setFont(like->font());
      text->setFontSize(like->fontSize());
    }
    text->setColor(Color::white());
    text->setOutline(true);
  }
  v->rect().setLocalScale({1.5f, 1.5f, 1});
  v->rect().setWorldPosition(view().rect().worldPosition());
  Weak<View> flying(v);
  // The flight takes 0.75 s and the settling 0.4 s, so the blank is filled 1.15 s after launch.
  // `text` belongs to the flying view, so the check that the view is alive also covers it.
  tweenMove(*v, target, 0.75).onComplete([flying, text, landed] {
    View* f = flying.get();
    if (!f) return;
    tweenScale(*f, 1.0f, 0.4);
    // With no text to recolour there is nothing to settle, so the view goes on arrival and the
    // blank is filled right away.
    if (!text) {
      f->destroy();
      if (landed) landed();
      return;
    }
    text->setOutline(false);
    tweenColor(*text, theme_finishpanl::kInk, 0.4).onComplete([flying, landed] {
      if (View* g = flying.get()) g->destroy();
      if (landed) landed();
    });
  });
  return v;
}

void FinishKey::registerType(ComponentRegistry& registry) {
  registry.add<FinishKey>("FinishKey")
      .field("keyImage", &FinishKey::keyImage)
      .field("letterItem", &FinishKey::letterItem)
      .field("borderLight", &FinishKey::borderLight);
}

}  // namespace lantern
