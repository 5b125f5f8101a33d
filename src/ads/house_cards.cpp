#include "ads/house_cards.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "state/share_event.h"

namespace lantern {

namespace {

// The panels' own look (the free-coin and sign-in panels): the dark card with its gold rim, an
// EB Garamond title in pale gold over a thin band, Lato for the rest, the round close button.
constexpr const char* kPanelSprite = "Sprite/key/panel_bg";
constexpr const char* kCloseSprite = "Sprite/key/btn_close";
constexpr const char* kTitleFont = "Fonts/EBGaramond12-Regular";
constexpr const char* kVerseFont = "Fonts/EBGaramond12-Regular";
constexpr const char* kBodyFont = "Fonts/Lato-Regular";
constexpr const char* kBoldFont = "Fonts/Lato-Bold";
constexpr Color kTitleColor{0xF4 / 255.0f, 0xD9 / 255.0f, 0x8B / 255.0f, 1};
constexpr Color kTextColor{0xF9 / 255.0f, 0xEF / 255.0f, 0xD6 / 255.0f, 1};
constexpr Color kBandColor{0xC9 / 255.0f, 0xA2 / 255.0f, 0x4A / 255.0f, 0x90 / 255.0f};
constexpr Color kGold{0xC9 / 255.0f, 0xA2 / 255.0f, 0x4A / 255.0f, 1};
constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.92f};
constexpr Color kStripColor{0.09f, 0.11f, 0.24f, 1};

// Game tips, between the verses: each names a control as the level screen shows it.
const std::vector<std::string>& houseTips() {
  static const std::vector<std::string> tips = {
      "Tip: stuck on a word? The lantern button reveals one of its letters.",
      "Tip: words that are not on the board still count: they fill the bonus jar at the bottom "
      "left, and a full jar pays coins.",
      "Tip: the shuffle button on the left turns the wheel's letters around when they stop "
      "speaking to you.",
      "Tip: every level you finish reveals more of a Bible page; the book button at the top "
      "opens the pages you have read.",
      "Tip: on a keyboard, type the wheel's letters and press Enter; Space shuffles the wheel.",
      "Tip: from the level shown as Level 31, the button below the lantern reveals every cell of "
      "one letter.",
  };
  return tips;
}

// Which verse each card quoted last, so the next card quotes one not seen for the longest.
struct VerseMemory {
  std::vector<std::uint32_t> lastShown;  // by verse index: the card number, 0 for never
  std::uint32_t cards = 0;
  std::size_t cursor = 0;  // where the search for a never-quoted verse starts
  std::size_t tips = 0;
  std::size_t interstitials = 0;
};
VerseMemory& memory() {
  static VerseMemory m;
  return m;
}
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { memory() = VerseMemory(); });

View& stretch(View& v) {
  v.rect().setAnchors({0, 0}, {1, 1});
  v.rect().setOffsetMin({0, 0});
  v.rect().setOffsetMax({0, 0});
  return v;
}

View& area(View& parent, const std::string& name, Vec2 min, Vec2 max) {
  View& v = parent.createChild(name);
  v.rect().setAnchors(min, max);
  v.rect().setOffsetMin({0, 0});
  v.rect().setOffsetMax({0, 0});
  return v;
}

Text& label(View& parent, const std::string& name, const std::string& text, const char* font, float size,
            Color color, Vec2 min, Vec2 max) {
  Text& t = area(parent, name, min, max).addComponent<Text>();
  t.setFont(font);
  t.setText(text);
  t.setFontSize(size);
  t.setColor(color);
  t.setWrap(true);
  t.setLineSpacing(1.12f);
  t.setAlignment(TextAnchor::MiddleCenter);
  t.setRaycastTarget(false);
  return t;
}

// A card's text is the verse and, after the last line break, its reference; a tip has none.
std::pair<std::string, std::string> splitReference(const std::string& text) {
  if (text.rfind("Tip: ", 0) == 0) return {text, ""};
  const std::size_t at = text.rfind('\n');
  if (at == std::string::npos) return {text, ""};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace

HouseAdCards::VerseSource HouseAdCards::verses;

std::size_t HouseAdCards::readPages() { return verses.readPages ? verses.readPages() : 0; }

std::string HouseAdCards::verse(std::size_t maxChars) {
  const std::size_t count = verses.quote ? readPages() : 0;
  VerseMemory& m = memory();
  if (m.lastShown.size() < count) m.lastShown.resize(count, 0);
  // A run's first card starts anywhere in what has been read, so a player who plays a little
  // every day does not meet the same verse first each time.
  if (m.cards == 0 && count > 1) {
    if (Engine* e = platform().engine) m.cursor = e->random()() % count;
  }
  // The read verse quoted longest ago (one never quoted first), searched from where the last
  // search ended, so cards walk through what the player has read instead of repeating it.
  std::size_t best = count;
  std::string quoted;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = (m.cursor + k) % count;
    std::string text = verses.quote(i, maxChars);
    if (text.empty()) continue;
    if (best == count || m.lastShown[i] < m.lastShown[best]) {
      best = i;
      quoted = std::move(text);
    }
    if (m.lastShown[best] == 0) break;
  }
  if (best == count) return tip();
  m.lastShown[best] = ++m.cards;
  m.cursor = (best + 1) % count;
  return quoted;
}

std::string HouseAdCards::tip() {
  const auto& tips = houseTips();
  return tips[memory().tips++ % tips.size()];
}

std::string HouseAdCards::nextText(ShowingAd kind) {
  // A rewarded card always quotes a verse; interstitials take a tip every third card.
  if (kind != ShowingAd::Rewarded && ++memory().interstitials % 3 == 0) return tip();
  return verse(kCardVerseChars);
}

// The cards and the strip cover the whole canvas: the view they are on is stretched over it.
void HouseAdCards::awake() {
  stretch(view());
  // Each level start: a new verse on the strip.
  Weak<HouseAdCards> self(this);
  onLevel_ = ShareEvent::OnBannerCheck.subscribe([self] {
    if (auto* c = self.get()) c->newBannerVerse();
  });
}

void HouseAdCards::onDestroy() { ShareEvent::OnBannerCheck.unsubscribe(onLevel_); }

void HouseAdCards::update() {
  if (!sdk_) return;
  syncBanner();
  // Over the screens and their panels, as the phone's banner view is over the game's.
  if (banner_.get()) view().setAsLastSibling();
  const ShowingAd now = sdk_->showing();
  if (now != shown_) {
    if (shown_ != ShowingAd::None) closeCard();
    if (now != ShowingAd::None) openCard(now);
  }
  if (shown_ == ShowingAd::None) return;
  // From the game clock, not summed frame times: a frame after a rest reports a short deltaTime,
  // and the card rests between its frames (it asks for the one that shows the close button).
  elapsed_ = engine().time() - openedAt_;
  view().setAsLastSibling();
  if (shown_ == ShowingAd::Interstitial) {
    if (elapsed_ >= kCloseAfter) {
      if (View* b = closeButton_.get()) b->setActive(true);
    }
    engine().requestFrame(std::max(0.0, kCloseAfter - elapsed_));
    return;
  }
  const double left = kRewardSeconds - elapsed_;
  if (LineDrawer* ring = ring_.get()) ring->setPoints(arcPoints(static_cast<float>(std::max(0.0, left / kRewardSeconds))));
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
  openedAt_ = engine().time();
  const bool rewarded = kind == ShowingAd::Rewarded;
  spdlog::info("[HouseAdCards]: {} card up", rewarded ? "rewarded video" : "interstitial");
  View& card = stretch(view().createChild("house ad card"));
  card.addComponent<Image>().setColor(kBackdrop);
  card_.reset(&card);

  View& panel = card.createChild("panel");
  panel.rect().setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel.rect().setSizeDelta({920, rewarded ? 1280.0f : 1120.0f});
  Image& bg = panel.addComponent<Image>();
  if (!bg.setSprite(kPanelSprite)) bg.setColor(kStripColor);

  const auto [body, reference] = splitReference(nextText(kind));
  const bool isTip = reference.empty();
  const float top = rewarded ? 1280.0f : 1120.0f;
  auto fromTop = [top](float y) { return 1 - y / top; };
  label(panel, "title", isTip ? "A Lantern Tip" : "A Verse You Have Read", kTitleFont, 68, kTitleColor,
        {0.14f, fromTop(150)}, {0.86f, fromTop(40)});
  View& band = area(panel, "band", {0.12f, fromTop(160)}, {0.88f, fromTop(156)});
  band.addComponent<Image>().setColor(kBandColor);
  const float textBottom = rewarded ? 470.0f : 300.0f;
  // The verse above its reference; a tip takes both places.
  const float bodyBottom = (textBottom + (isTip ? 0.0f : 80.0f)) / top;
  Text& text = label(panel, "text", body, isTip ? kBodyFont : kVerseFont, isTip ? 52 : 60, kTextColor,
                     {0.09f, bodyBottom}, {0.91f, fromTop(200)});
  text_.reset(&text);
  Text& ref = label(panel, "reference", reference, kBoldFont, 40, kTitleColor, {0.09f, textBottom / top},
                    {0.91f, (textBottom + 80) / top});
  ref.view().setActive(!isTip);
  reference_.reset(&ref);
  label(panel, "kind", rewarded ? "Watch to the end for your reward" : "Advertisement", kBodyFont, 34, kGold,
        {0.08f, 40 / top}, {0.92f, 110 / top});

  // The round close button in the panel's top right corner, where every panel has it.
  View& closeView = panel.createChild("close");
  closeView.rect().setAnchors({1, 1}, {1, 1});
  closeView.rect().setSizeDelta({110, 110});
  closeView.rect().setAnchoredPosition({-80, -80});
  Image& closeImage = closeView.addComponent<Image>();
  if (!closeImage.setSprite(kCloseSprite)) {
    closeImage.setColor(Color{1, 1, 1, 0.25f});
    label(closeView, "x", "X", kBoldFont, 64, kTextColor, {0, 0}, {1, 1});
  }
  auto& button = closeView.addComponent<Button>();
  button.onClick.subscribe([this] { close(); });
  closeButton_.reset(&closeView);
  closeView.setActive(rewarded);  // an interstitial offers it after 3 s

  if (rewarded) {
    View& ring = panel.createChild("ring");
    ring.rect().setAnchors({0.5f, 290 / top}, {0.5f, 290 / top});
    ring.rect().setSizeDelta({2 * kRingRadius + kRingWidth, 2 * kRingRadius + kRingWidth});
    // A faint full track, and over it the arc of the time left.
    auto circle = [&ring](const char* name, Color color) -> LineDrawer& {
      LineDrawer& line = ring.createChild(name).addComponent<LineDrawer>();
      line.setWidth(kRingWidth);
      line.setColor(color);
      line.setRaycastTarget(false);
      line.setPoints(arcPoints(1.0f));
      return line;
    };
    circle("track", Color{1, 1, 1, 0.16f});
    ring_.reset(&circle("arc", kTitleColor));
    Text& count = label(ring, "count", "10", kBoldFont, 84, kTextColor, {0, 0}, {1, 1});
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

std::vector<Vec2> HouseAdCards::arcPoints(float fraction) {
  // Clockwise from the top, as a clock's hand runs; one point every 3.75 degrees.
  std::vector<Vec2> points;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return points;
  const int segments = std::max(1, static_cast<int>(std::ceil(96 * fraction)));
  points.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const float a = std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> * fraction * i / segments;
    points.push_back({kRingRadius * std::cos(a), kRingRadius * std::sin(a)});
  }
  return points;
}

float HouseAdCards::ringFraction() const {
  const LineDrawer* ring = ring_.get();
  if (!ring) return 0;
  const auto& p = ring->points();
  if (p.size() < 2) return 0;
  // The angle swept, clockwise from the top, of the arc's last point (a full ring ends at the top).
  float swept = std::numbers::pi_v<float> / 2 - std::atan2(p.back().y, p.back().x);
  while (swept < 0) swept += 2 * std::numbers::pi_v<float>;
  if (swept < 1e-4f && p.size() > 2) swept = 2 * std::numbers::pi_v<float>;
  return swept / (2 * std::numbers::pi_v<float>);
}

bool HouseAdCards::closeButtonShown() const {
  View* b = closeButton_.get();
  return b && b->activeSelf();
}

std::string HouseAdCards::cardText() const {
  Text* t = text_.get();
  if (!t) return "";
  Text* ref = reference_.get();
  return ref && !ref->text().empty() ? t->text() + "\n" + ref->text() : t->text();
}

std::string HouseAdCards::bannerText() const {
  Text* t = bannerText_.get();
  if (!t) return "";
  Text* ref = bannerReference_.get();
  return ref && !ref->text().empty() ? t->text() + "\n" + ref->text() : t->text();
}

void HouseAdCards::newBannerVerse() {
  Text* t = bannerText_.get();
  if (!t) return;
  const auto [body, reference] = splitReference(verse(kBannerVerseChars));
  t->setText(body);
  if (Text* ref = bannerReference_.get()) {
    ref->setText(reference);
    ref->view().setActive(!reference.empty());
  }
  engine().requestFrame();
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
  strip.addComponent<Image>().setColor(kStripColor);
  // The gold rim of the panels along its top edge.
  View& rim = strip.createChild("rim");
  rim.rect().setAnchors({0, 1}, {1, 1});
  rim.rect().setPivot({0.5f, 1});
  rim.rect().setSizeDelta({0, 4});
  rim.addComponent<Image>().setColor(kGold);
  // One line of verse over its reference, sized to the strip the SDK gives.
  const float stripHeight = h > 0 ? h : 150;
  Text& t = label(strip, "text", "", kVerseFont, std::clamp(stripHeight * 0.36f, 22.0f, 34.0f), kTextColor,
                  {0.03f, 0.38f}, {0.97f, 0.94f});
  Text& ref = label(strip, "reference", "", kBoldFont, std::clamp(stripHeight * 0.26f, 18.0f, 26.0f), kTitleColor,
                    {0.03f, 0.04f}, {0.97f, 0.38f});
  bannerText_.reset(&t);
  bannerReference_.reset(&ref);
  newBannerVerse();
  banner_.reset(&strip);
}

}  // namespace lantern
