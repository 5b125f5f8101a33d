#pragma once
// The pools of the level screen: letter cells and wheel keys are taken from here when a level is
// set up and given back when it ends, so a screen that plays a hundred levels makes only as many
// cells and keys as its largest level needs. One per level screen; `single` is that one.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class View;
class WordParent;
class KeyParent;

class valueKeyarry : public Component {
 public:
  static Weak<valueKeyarry> single;

  // Spare keys and spare cells.
  std::vector<KeyParent*> keylist;
  std::vector<WordParent*> Valuelist;
  // Parents of new keys and new cells.
  View* KeyPanel = nullptr;
  View* WordPanel = nullptr;
  // Templates of a key and of a cell (resource paths).
  std::string KeyItem = "Prefabs\\play\\KeyItem";
  std::string WordItem = "Prefabs\\play\\WordItem";

  // A cell at scale 0 (the controller scales cells in): the first spare one, shown, or a new one.
  // Null only when a new one is needed and its template cannot be built (logged).
  WordParent* Getvbtn();
  // A key: the first spare one back in its normal look, or a new one at scale 1.
  KeyParent* Getkbtn();
  // A key back to the pool: unplaced, hidden, unturned.
  void clearK(KeyParent* k);
  // A cell back to the pool: hidden, no star, empty. A cell already spare stays as it is.
  void clearV(WordParent* v);

  void awake() override;
  void onDestroy() override;

 private:
  View* build(const std::string& item, View* parent);
};

}  // namespace lantern
