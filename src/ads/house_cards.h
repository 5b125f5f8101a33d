#pragma once
// What the desktop's house ads look like, drawn by the game over everything else:
//  - interstitial (and the app-open ad): a full-screen card with a verse or a tip; its close button
//    appears after 3 s;
//  - rewarded video: a verse card with a 10 s countdown ring; at zero it pays and closes, the close
//    button before that dismisses it without reward;
//  - banner: a slim verse strip at the bottom, as tall as the SDK says.
// When a card closes, the app gets the pause and resume a phone gives on the way back from an ad.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sdk/house_sdk.h"

namespace lantern {

class View;
class Image;
class Text;

class HouseAdCards : public Component {
 public:
  static constexpr double kCloseAfter = 3.0;
  static constexpr double kRewardSeconds = 10.0;

  HouseAdCards() = default;
  void setSdk(HouseAdSdk* sdk) { sdk_ = sdk; }
  void awake() override;
  void update() override;

  // The scenario's and the close button's way out: a rewarded card pays only with finish().
  bool close();
  bool finish();
  ShowingAd showing() const { return shown_; }
  bool closeButtonShown() const;
  // The text on the card or the strip (for tests and the scenario log).
  std::string cardText() const;

  // Verses and tips the cards choose from, in turn.
  static const std::string& nextText();

 private:
  void openCard(ShowingAd kind);
  void closeCard();
  void syncBanner();

  HouseAdSdk* sdk_ = nullptr;
  ShowingAd shown_ = ShowingAd::None;
  double elapsed_ = 0;
  Weak<View> card_;
  Weak<View> closeButton_;
  Weak<Image> ring_;
  Weak<Text> countdown_;
  Weak<Text> text_;
  Weak<View> banner_;
};

}  // namespace lantern
