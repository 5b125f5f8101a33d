#include "ads/house_cards.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "bible/read_bible.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "state/share_class.h"

namespace lantern {

namespace {

// Game tips, between the verses.
const std::vector<std::string>& houseTips() {
  static const std::vector<std::string> tips = {
      "Tip: tap the bulb to reveal a letter of the word you are stuck on.",
      "Tip: words that are not on the board still count as bonus words and fill the jar.",
      "Tip: shuffle the wheel when the letters stop speaking to you.",
      "Tip: every level you finish reveals more letters of the day's verse.",
  };
  return tips;
}

// "Genesis Chapter 1" and "Verse 3" read "Genesis 1:3"; other titles stay as the text has them.
std::string verseReference(const std::string& title, const std::string& label) {
  static constexpr std::string_view kChapter = " Chapter ";
  static constexpr std::string_view kVerse = "Verse ";
  const std::size_t at = title.rfind(kChapter);
  if (at != std::string::npos && label.rfind(kVerse, 0) == 0)
    return title.substr(0, at) + " " + title.substr(at + kChapter.size()) + ":" + label.substr(kVerse.size());
  return label.empty() ? title : title + " " + label;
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

std::size_t HouseAdCards::readPages() {
  const auto& pages = ReadBible::all;
  if (pages.empty()) return 0;
  // The pages whose levels are all finished; the first verse is everyone's from the start.
  const int frontier = ShareClass::frontierLevel();
  std::size_t read = 0;
  while (read < ReadBible::SectionOfLevel.size() && read < pages.size() && ReadBible::SectionOfLevel[read] < frontier)
    ++read;
  return std::max<std::size_t>(read, 1);
}

std::string HouseAdCards::verse(std::size_t maxChars) {
  static std::size_t turn = 0;
  const std::size_t count = readPages();
  const auto& pages = ReadBible::all;
  // A stride through the pages read, so that consecutive cards do not quote neighbours.
  const std::size_t start = (turn++ * 7919) % std::max<std::size_t>(count, 1);
  for (std::size_t k = 0; k < count; ++k) {
    const auto& page = pages[(start + k) % count];
    if (page.size() < ReadBible::kFields) continue;
    const std::string& text = page[4];
    if (text.empty() || text.size() > maxChars) continue;
    return text + "\n" + verseReference(page[0], page[1]);
  }
  return tip();
}

std::string HouseAdCards::tip() {
  static std::size_t turn = 0;
  const auto& tips = houseTips();
  return tips[turn++ % tips.size()];
}

std::string HouseAdCards::nextText(ShowingAd kind) {
  // A rewarded card always quotes a verse; interstitials take a tip every third card.
  static std::size_t interstitials = 0;
  if (kind != ShowingAd::Rewarded && ++interstitials % 3 == 0) return tip();
  return verse(kCardVerseChars);
}

// The cards and the strip cover the whole canvas: the view they are on is stretched over it.
void HouseAdCards::awake() { stretch(view()); }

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
  Text& body = label(panel, "text", nextText(kind), 56, {0.08f, 0.2f}, {0.92f, 0.8f});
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
    circle("track", Color{1, 1, 1, 0.18f});
    ring_.reset(&circle("arc", Color{0.98f, 0.75f, 0.25f, 1}));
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
  if (Text* t = text_.get()) return t->text();
  return "";
}

std::string HouseAdCards::bannerText() const {
  if (Text* t = bannerText_.get()) return t->text();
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
  Text& t = label(strip, "text", verse(kBannerVerseChars), 34, {0.03f, 0.04f}, {0.97f, 0.96f});
  t.setColor(Color{0.98f, 0.94f, 0.84f, 1});
  banner_.reset(&strip);
  bannerText_.reset(&t);
}

}  // namespace lantern
