#pragma once
// The background of a panel that grows with its height (template type "mianbsz"): sc() builds the
// background "mianb" as the panel's first child and stacks strips of the templates "big" (200
// high) and "small" (70 high) under it, so the card reaches the panel's height in whole strips.
// The panel and its background then take the stacked height.
//
// A panel up to 784 high gets no strips and becomes 750 high. Above that, with e = height - 750,
// e / 200 big strips and (e % 200) / 70 small ones (one more when the rest of that is above 35)
// are stacked, the first big one at -430 and each next one its own height further down.
// Fields: "bigtran", "smalltran", "mianb" (template names; "big", "small", "mianb").
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class ComponentRegistry;
class View;

class mianbsz : public Component {
 public:
  static constexpr float kBaseHeight = 750;
  static constexpr float kBigStrip = 200;
  static constexpr float kSmallStrip = 70;
  static constexpr float kFirstStrip = -430;

  std::string bigtran = "big";
  std::string smalltran = "small";
  std::string mianb = "mianb";
  // The background made from "mianb"; null until the first fit (or when it could not be built).
  Weak<View> ban;
  // The strips of the last fit.
  std::vector<Weak<View>> garr;

  struct Fit {
    int big = 0;
    int small = 0;
    float height = kBaseHeight;
  };
  // The strips and the height for a panel `height` high (truncated to whole units first).
  static Fit fitFor(float height);

  // Fits the background to the panel's height; false (logged) when a template is missing.
  bool sc();

  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
