#pragma once
// The layout check: what a player needs from every screen and panel, measured on a view tree as
// it is drawn now.
//
// For each text under `subtree`:
//   - its laid-out lines stay inside its own rectangle and inside the nearest ancestor that draws
//     a picture or a colour (the card, key or button it sits on), and a wrapping text needs no
//     more lines than its rectangle holds;
//   - nothing drawn after it covers it (a key lifted over a guide's sentence), and no control
//     drawn after it lies over any of its letters (a title running into the button beside it);
//   - it is drawn at least `minTextUnits` canvas units tall (28: 14 pixels at 540 x 960, and the
//     same share of any other screen);
//   - against what is drawn behind it (read from `backdrop`, the same frame drawn without its
//     texts) it reads at `minContrast` or more.
// Each letter picture (LayoutCheckOptions::letterPictures) keeps its ink on the picture it is
// drawn on (a letter on its key).
// Texts inside a clipping mask that are not wholly inside it are being scrolled and are left out.
// For each control under `subtree` (a view whose enabled component hears clicks or presses, not
// switched off by its groups): its centre lies inside the part of the canvas the player sees, and
// a touch there reaches it, not another view that takes touches (the banner included).
//
// The caller settles the screen first (animations finished) and passes the topmost panel as the
// subtree: the screen under an open panel is covered by the panel's mask, as it should be.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/renderer.h"

namespace lantern {

class View;

struct LayoutFault {
  std::string path;  // the view's path from the root
  std::string what;  // what is wrong, with the figures
};

struct LayoutCheckOptions {
  // How canvas units meet the output (the renderer's mapping).
  CanvasMapping mapping;
  // The output pixels the player can see, (0,0) top-left; empty: the whole mapped canvas.
  Vec2 visiblePixels{};
  // The smallest readable text height, in canvas units after the views' scale.
  float minTextUnits = 28;
  double minContrast = 4.5;
  // The frame drawn without its texts (same mapping); empty: contrast is not measured.
  const PixelBuffer* backdrop = nullptr;
  // Pictures that show a letter (by resource path prefix): their ink must lie on the picture
  // they are drawn on, as a text's lines must lie in its box.
  std::vector<std::string> letterPictures;
  // Views (by path prefix) whose texts or controls the check leaves alone, each with its reason
  // written beside it by the caller.
  std::vector<std::string> ignoredPaths;
};

// The check described above. `root` is the tree that takes touches (the engine's root), `list`
// the draw list of the same frame (recordScene of `root`).
std::vector<LayoutFault> checkLayout(const View& subtree, const View& root, const DrawList& list,
                                     const LayoutCheckOptions& options);

// The frame in `list` without its texts, drawn by `renderer` (an offscreen one): what
// LayoutCheckOptions::backdrop wants.
PixelBuffer drawWithoutTexts(Renderer& renderer, const DrawList& list, Color clear);

// WCAG contrast ratio of two opaque colours (1 to 21).
double layoutContrast(Color a, Color b);

// One line per fault, for a test's failure message.
std::string describe(const std::vector<LayoutFault>& faults);

}  // namespace lantern
