#pragma once
// The preview above the wheel: the letters spelled so far, one tile per letter, in a box that
// grows with the word. After the judge has spoken the tiles leave: to the board's cells for a
// correct word, to the bonus button (with a burst of three stars) for a new bonus word; a rejected
// word shakes its box and hides.
//
// Tiles and stars are pooled: a tile that has landed is hidden and kept in `beiy` for the next
// word, a star that has faded is kept for the next burst.
//
// Timing (engine frame time):
//   tile flight   tile i starts after one frame (i = 0) or i * 0.05 s, then moves and scales for
//                 0.3 s; when it lands it is hidden and spare again.
//   star n        under the bonus button at (-1.5, 6); after n * 0.2 + 0.3 s it grows to 2 and
//                 fades to 0.2 over 0.6 s; then it is hidden, back at scale 1 and white.
//   error shake   the word is unset at once; the box goes to x -10, then +10 (0.1 s each), the
//                 same backwards; then it is back at (0, 0) and hidden.
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace lantern {

class Sprite;
class View;

class xsTextP : public Component {
 public:
  // Template of a letter tile (a resource path).
  std::string tileItem = "Prefabs\\play\\PreviewTile";
  // Template and sprite of a star of the bonus burst (xing: star).
  std::string xingpfab = "Prefabs\\play\\Star";
  const Sprite* xingspr = nullptr;
  // The preview box; the tiles of the current word sit in it.
  View* rect = nullptr;
  // The word spelled; unset when there is none.
  std::optional<std::string> str;
  // The bonus button, target of a bonus word's tiles.
  View* Ewposition = nullptr;
  // Tiles of the current word in letter order, and spare tiles (beiyong: spare).
  std::vector<View*> now;
  std::vector<View*> beiy;

  // Horizontal step between tiles and the box's margin and height.
  static constexpr float kTileStep = 90;
  static constexpr float kBoxMargin = 30;
  static constexpr float kBoxHeight = 100;

  // ---- virtual operations, in slot order ----
  // Detaches the tiles from the box (keeping their places) so hiding the box leaves them seen.
  virtual void moveRedy();
  // A correct word: tile i flies to worldPositions[i] (its cell) and scales to vSize / 100 * 0.8.
  virtual void zhenque(const std::vector<Vec3>& worldPositions, float vSize);
  // Rebuilds the preview from the wheel's selection.
  virtual void gengxingtext();
  // Shows `word` in the box, one tile per letter.
  virtual void Texttest(std::string word);

  // A new bonus word: counted, and its tiles fly to the bonus button with a burst of stars.
  void Eword();
  // A rejected word: sound 7, the combo ends, the box shakes and hides.
  void cuowu();
  // A tile in the box at scale 1: a spare one, or a new one from the template.
  View* get();

  // The shake of the last rejected word (inactive when none runs).
  const Sequence& shake() const { return shake_; }

  void awake() override;

 protected:
  // Puts the letter on a tile; the plain preview writes it into the tile's Text.
  virtual void showLetter(View& tile, const std::string& letter);
  // Where a tile shows its letter: its child "letter", else the tile itself.
  static View& letterView(View& tile);

 private:
  Routine flyTile(View* tile, int index, Vec3 target, float scaleTo);
  void burstStar(int n);
  View* makeFromTemplate(const std::string& item, View& parent, const char* what);

  std::vector<View*> stars_;
  Sequence shake_;
};

}  // namespace lantern
