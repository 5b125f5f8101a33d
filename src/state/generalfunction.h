#pragma once
// Helpers shared by the game's readers and screens (general function): the text of a zipped asset,
// and, for the level screen, the board layout and the wheel slots.
//
// The board and wheel members are declared here because the design keeps them on this one
// singleton; their bodies live with the level screen (src/play), which is what links them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace lantern {

class WordParent;

class Generalfunction {
 public:
  // The text of the archive at a resource path, or "" when it cannot be read (the cause is logged).
  // *readable, when given, tells an unreadable archive from one whose text is empty.
  static std::string readZipTxt(std::string_view path, bool* readable = nullptr);

  // ---- board layout (src/play/generalfunction_layout.cpp) ----
  // The singleton, made on first use with no wheel slots; Engine::resetStatics forgets it.
  static Generalfunction& instance();
  // Usable width and height of the board area in canvas units.
  static float panx;
  static float pany;
  // The board area's size, less the 110-unit margin each way.
  static void setPanV(Vec2 size);
  // Board order: shortest words first, equal lengths alphabetically (a stable bubble sort).
  static void cipaixu(std::vector<std::string>& vstr);
  // Sizes and places every cell of the level; returns the cell size.
  float initValue(const std::vector<std::vector<WordParent*>>& valuearr);
  // One word's cells in a row (v false) or a column (v true), starting at (x, y).
  void Vpailie(const std::vector<WordParent*>& cells, float x, float y, float size, bool v);
  // Every playable level is finished.
  static bool isFinishPlay();

  // ---- wheel slots (src/play/generalfunction_wheel.cpp) ----
  // The wheel slots relative to the wheel centre, and how many were last computed. position[i]
  // is the slot of the level's i-th key; slots holds the same places in their order round the
  // circle (slot 0 first), which no shuffle changes.
  std::vector<Vec2> position;
  std::vector<Vec2> slots;
  int vnum = 0;
  void InitPosition(int num, float l);
  // Shuffles the slots.
  void suiji();
  // The index in `slots` of the slot nearest to p (-1 without slots).
  int slotIndex(Vec2 p) const;
};

}  // namespace lantern
