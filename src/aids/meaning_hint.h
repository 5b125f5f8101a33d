#pragma once
// The meaning hint: a button beside the hints, offered from a configured level on (the
// configuration's MeaningHint_Level, counted from 1; 10 unless it says otherwise). It shows one
// meaning of a board word not found yet — the longest open word that has a definition, the first
// of them in board order — on a card that keeps the word's letters hidden, and marks that word's
// row on the board with a small lens. It costs MeaningHint_Price coins (60 unless configured),
// charged once per level: asked again on the same level it shows the same meaning for free, also
// after a restart. The price under the button is what a press charges ("Free" once paid).
//
// What was bought is saved as "MeaningHint1_0" = "LEVEL;WORD"; a record of another level is
// ignored (and overwritten by the next purchase).
//
// Template type "MeaningHint" on the level screen. Fields: "button" (its Button), "priceText",
// "markItem" (the row mark's template). The card is the panel "meaningHint" (type
// "meaningHintCard": "pattern", "partText", "meaningText", "okButton").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class GameScene;
class Text;
class View;

class MeaningHint : public Component {
 public:
  static constexpr const char* kKey = "MeaningHint1_0";
  static Weak<MeaningHint> single;

  Button* button = nullptr;
  Text* priceText = nullptr;
  std::string markItem = "Prefabs\\aids\\MeaningMark";

  // What the card shows: the word (never shown), its part of speech and the meaning, with the
  // word itself masked wherever the meaning names it.
  struct Shown {
    std::string word;
    std::string part;
    std::string meaning;
  };

  // The word a meaning hint would show now: the longest open board word with a definition
  // (board order breaks ties); none when no open word has one.
  static std::optional<std::string> choose(const std::vector<std::string>& words,
                                           const std::vector<std::string>& found);
  // The meaning of `word` the card shows, or none without a definition.
  static std::optional<Shown> meaningOf(const std::string& word);
  // `text` with every whole-word occurrence of `word` (any case) turned into underscores.
  static std::string masked(std::string_view text, std::string_view word);

  // At every level start, after the saved progress is restored: the button shown or hidden,
  // its label, and the row mark of a meaning bought on this level.
  static void init();

  // The word bought on the current level, if any.
  static std::optional<std::string> boughtWord();
  // The charge a press makes now: 0 once bought on this level.
  int price() const;
  // The button: charges (once per level), marks the row and opens the card.
  void press();
  // The marked row's index in the board, or -1.
  int markedRow() const { return markedRow_; }
  View* mark() const { return mark_.get(); }

  void awake() override;
  void update() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void refresh();
  void markRow(const std::string& word);
  void clearMark();

  int markedRow_ = -1;
  Weak<View> mark_;
};

// The card of a meaning hint.
class meaningHintCard : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "meaningHint";
  // What the next card opened shows.
  static inline MeaningHint::Shown next;

  Text* pattern = nullptr;
  Text* partText = nullptr;
  Text* meaningText = nullptr;
  Button* okButton = nullptr;

  static View* Open(const MeaningHint::Shown& shown);

  void close();
  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
};

}  // namespace lantern
