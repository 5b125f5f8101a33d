#pragma once
// The rating request (template type "rate", panel "Prefabs\theme\Theme_Rate"): at the levels the
// configuration names, a normal level opens it as it starts. Kind 1 only asks; kind 2 also pays
// 200 coins when the player goes to the store page. Once the player has opened the store page
// ("rted") the game never asks again; a page that could not be opened counts for nothing.
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Text;

class rate : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "Rate";
  static constexpr int kRateCoins = 200;

  // The request kind - 1 (the prompt's index); a request has been decided and its panel has not
  // started yet.
  static inline int n = -1;
  static inline bool willrate = false;

  Text* contenttext = nullptr;
  Button* rateButton = nullptr;
  Button* suggestionButton = nullptr;
  Button* closeButton = nullptr;

  // At the start of a normal level: opens the request when one is due here. True when it did.
  static bool isRate();

  void ratebtn();
  void guanbtn();
  void Suggestion();

  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;

  static void reset();
  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
