#pragma once
// What the desktop's house ads look like, drawn by the game over everything else:
//  - interstitial (and the app-open ad): a full-screen card with a verse or a tip; its close button
//    appears after 3 s;
//  - rewarded video: a verse card with a 10 s countdown ring (an arc that shrinks clockwise to
//    nothing); at zero it pays and closes, the close button before that dismisses it without
//    reward;
//  - banner: a slim verse strip at the bottom, as tall as the SDK says.
// They are drawn as the game's own panels are: the dark card with its gold rim, the title over a
// band, the round close button in the corner. The verses are the shipped Bible text's, from the
// pages the player has finished (the first one from the start), so a card never gives away a
// verse still to be revealed; every card quotes the read verse quoted longest ago (one never
// quoted first), and the strip takes a new one at every level start. Every third interstitial is
// a tip that names a control of the level screen.
// When a card closes, the app gets the pause and resume a phone gives on the way back from an ad.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sdk/house_sdk.h"

namespace lantern {

class View;
class Image;
class LineDrawer;
class Text;

class HouseAdCards : public Component {
 public:
  static constexpr double kCloseAfter = 3.0;
  static constexpr double kRewardSeconds = 10.0;
  static constexpr float kRingRadius = 95;
  static constexpr float kRingWidth = 18;
  // The longest verse a card or the banner strip quotes, in bytes.
  static constexpr std::size_t kCardVerseChars = 260;
  static constexpr std::size_t kBannerVerseChars = 72;

  HouseAdCards() = default;
  void setSdk(HouseAdSdk* sdk) { sdk_ = sdk; }
  void awake() override;
  void update() override;
  void onDestroy() override;

  // The scenario's and the close button's way out: a rewarded card pays only with finish().
  bool close();
  bool finish();
  ShowingAd showing() const { return shown_; }
  bool closeButtonShown() const;
  // The text on the card and on the strip (for tests and the scenario log).
  std::string cardText() const;
  std::string bannerText() const;
  // How much of the countdown ring is left, 0 to 1, read back from the arc drawn.
  float ringFraction() const;

  // The text of the next card of this kind: a verse with its reference, or a tip.
  static std::string nextText(ShowingAd kind);
  // A verse of the pages read of at most maxChars bytes and its reference ("Genesis 1:3"); a tip
  // when none is that short or no text is loaded.
  static std::string verse(std::size_t maxChars);
  static std::string tip();
  // How many pages of the text the player has read (at least 1 once the text is loaded).
  static std::size_t readPages();
  // Where the verses come from: how many pages the player has read, and page i's verse with its
  // reference when it is at most so many bytes ("" otherwise). The Bible's room installs it;
  // without it every card is a tip.
  struct VerseSource {
    std::function<std::size_t()> readPages;
    std::function<std::string(std::size_t, std::size_t)> quote;
  };
  static VerseSource verses;
  // The ring's points for the fraction of the time left, in the ring view's own units.
  static std::vector<Vec2> arcPoints(float fraction);

 private:
  void openCard(ShowingAd kind);
  void closeCard();
  void syncBanner();
  void newBannerVerse();

  HouseAdSdk* sdk_ = nullptr;
  ShowingAd shown_ = ShowingAd::None;
  double elapsed_ = 0;
  double openedAt_ = 0;
  Weak<View> card_;
  Weak<View> closeButton_;
  Weak<LineDrawer> ring_;
  Weak<Text> countdown_;
  Weak<Text> text_;
  Weak<View> banner_;
  Weak<Text> bannerText_;
  Weak<Text> reference_;
  Weak<Text> bannerReference_;
  std::uint64_t onLevel_ = 0;
};

}  // namespace lantern
