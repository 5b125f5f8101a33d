#include "ads/house_cards.h"

#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"

namespace lantern {

namespace {

const std::vector<std::string>& houseTexts() {
  static const std::vector<std::string> texts = {
      "Thy word is a lamp unto my feet, and a light unto my path.\nPsalm 119:105",
      "In the beginning was the Word, and the Word was with God, and the Word was God.\nJohn 1:1",
      "Tip: tap the bulb to reveal a letter of the word you are stuck on.",
      "Let your light so shine before men, that they may see your good works.\nMatthew 5:16",
      "Tip: words that are not on the board still count as bonus words and fill the jar.",
      "The grass withereth, the flower fadeth: but the word of our God shall stand for ever.\nIsaiah 40:8",
  };
  return texts;
}

View& stretch(View& v) {
  v.rect().setAnchors({0, 0}, {1, 1});
  v.rect().setOffsetMin({0, 0});
  v.rect().setOffsetMax({0, 0});
  return v;
}

Text& label(View& parent, const std::string& name, const std::string& text, float size, Vec2 min, Vec2 max) {
  View& v = parent.createChild(name);
  v.rect().setAnchors(min, max);
  v.rect().setOffsetMin({0, 0});
  v.rect().setOffsetMax({0, 0});
  Text& t = v.addComponent<Text>();
  t.setText(text);
  t.setFontSize(size);
  t.setWrap(true);
  t.setAlignment(TextAnchor::MiddleCenter);
  return t;
}

}  // namespace

const std::string& HouseAdCards::nextText() {
  static std::size_t next = 0;
  const auto& texts = houseTexts();
  return texts[next++ % texts.size()];
}

// The cards and the strip cover the whole canvas: the view they are on is stretched over it.
void HouseAdCards::awake() { stretch(view()); }

void HouseAdCards::update() {
  if (!sdk_) return;
  syncBanner();
  const ShowingAd now = sdk_->showing();
  if (now != shown_) {
    if (shown_ != ShowingAd::None) closeCard();
    if (now != ShowingAd::None) openCard(now);
  }
  if (shown_ == ShowingAd::None) return;
  elapsed_ += engine().deltaTime();
  view().setAsLastSibling();
  if (shown_ == ShowingAd::Interstitial) {
    if (elapsed_ >= kCloseAfter) {
      if (View* b = closeButton_.get()) b->setActive(true);
    }
    engine().requestFrame(std::max(0.0, kCloseAfter - elapsed_));
    return;
  }
  const double left = kRewardSeconds - elapsed_;
  if (Image* ring = ring_.get()) ring->setFillAmount(static_cast<float>(std::max(0.0, left / kRewardSeconds)));
  if (Text* t = countdown_.get()) t->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))));
  if (left <= 0) {
    finish();
    return;
  }
  engine().requestFrame(0);
}

void HouseAdCards::openCard(ShowingAd kind) {
  shown_ = kind;
  elapsed_ = 0;
  spdlog::info("[HouseAdCards]: {} card up", kind == ShowingAd::Rewarded ? "rewarded video" : "interstitial");
  View& card = stretch(view().createChild("house ad card"));
  card.addComponent<Image>().setColor(Color{0.07f, 0.09f, 0.16f, 0.97f});
  card_.reset(&card);
  View& panel = card.createChild("panel");
  panel.rect().setAnchors({0.08f, 0.25f}, {0.92f, 0.75f});
  panel.rect().setOffsetMin({0, 0});
  panel.rect().setOffsetMax({0, 0});
  panel.addComponent<Image>().setColor(Color{0.98f, 0.94f, 0.84f, 1.0f});
  Text& head = label(panel, "house", "Lantern Letters", 44, {0.05f, 0.82f}, {0.95f, 0.96f});
  head.setColor(Color{0.55f, 0.36f, 0.12f, 1});
  Text& body = label(panel, "text", nextText(), 60, {0.08f, 0.2f}, {0.92f, 0.8f});
  body.setColor(Color{0.16f, 0.12f, 0.08f, 1});
  text_.reset(&body);
  Text& foot = label(panel, "kind", kind == ShowingAd::Rewarded ? "Watch to the end for your reward" : "Advertisement",
                     36, {0.05f, 0.03f}, {0.95f, 0.16f});
  foot.setColor(Color{0.45f, 0.4f, 0.33f, 1});

  View& closeView = card.createChild("close");
  closeView.rect().setAnchors({1, 1}, {1, 1});
  closeView.rect().setSizeDelta({140, 140});
  closeView.rect().setAnchoredPosition({-100, -120});
  closeView.addComponent<Image>().setColor(Color{1, 1, 1, 0.25f});
  Text& x = label(closeView, "x", "X", 72, {0, 0}, {1, 1});
  x.setColor(Color::white());
  auto& button = closeView.addComponent<Button>();
  button.onClick.subscribe([this] { close(); });
  closeButton_.reset(&closeView);
  closeView.setActive(kind == ShowingAd::Rewarded);  // an interstitial offers it after 3 s

  if (kind == ShowingAd::Rewarded) {
    View& ring = card.createChild("ring");
    ring.rect().setAnchors({0.5f, 0.14f}, {0.5f, 0.14f});
    ring.rect().setSizeDelta({220, 220});
    Image& fill = ring.addComponent<Image>();
    fill.setColor(Color{0.98f, 0.75f, 0.25f, 1});
    fill.setType(ImageType::Filled);
    fill.setFillMethod(FillMethod::Radial360);
    fill.setFillAmount(1);
    ring_.reset(&fill);
    Text& count = label(ring, "count", "10", 90, {0, 0}, {1, 1});
    count.setColor(Color::white());
    countdown_.reset(&count);
  }
  view().setAsLastSibling();
}

void HouseAdCards::closeCard() {
  if (View* c = card_.get()) c->destroy();
  card_.reset();
  shown_ = ShowingAd::None;
  // The game draws the card itself, so its frames go on under it; the app gets the pause and
  // the resume a phone gives when the player comes back from a full-screen ad.
  engine().pauseApp(true);
  engine().pauseApp(false);
}

bool HouseAdCards::close() {
  if (shown_ == ShowingAd::None || !sdk_) return false;
  if (shown_ == ShowingAd::Interstitial && elapsed_ < kCloseAfter && closeButton_.get() &&
      !closeButton_.get()->activeSelf())
    return false;
  sdk_->endShowing(false);
  closeCard();
  return true;
}

bool HouseAdCards::finish() {
  if (shown_ == ShowingAd::None || !sdk_) return false;
  sdk_->endShowing(shown_ == ShowingAd::Rewarded);
  closeCard();
  return true;
}

bool HouseAdCards::closeButtonShown() const {
  View* b = closeButton_.get();
  return b && b->activeSelf();
}

std::string HouseAdCards::cardText() const {
  if (Text* t = text_.get()) return t->text();
  return "";
}

void HouseAdCards::syncBanner() {
  const bool want = sdk_->bannerVisible() && sdk_->bannerLoaded();
  if (want == static_cast<bool>(banner_.get())) return;
  if (!want) {
    if (View* b = banner_.get()) b->destroy();
    banner_.reset();
    return;
  }
  View& strip = view().createChild("house banner");
  strip.rect().setAnchors({0, 0}, {1, 0});
  strip.rect().setPivot({0.5f, 0});
  const float h = AD::ad.GetSuggestBannerAdHeight();
  strip.rect().setSizeDelta({0, h > 0 ? h : 150});
  strip.rect().setAnchoredPosition({0, 0});
  strip.addComponent<Image>().setColor(Color{0.12f, 0.16f, 0.28f, 1});
  Text& t = label(strip, "text", "Thy word is a lamp unto my feet. Psalm 119:105", 40, {0.03f, 0}, {0.97f, 1});
  t.setColor(Color{0.98f, 0.94f, 0.84f, 1});
  banner_.reset(&strip);
}

}  // namespace lantern
