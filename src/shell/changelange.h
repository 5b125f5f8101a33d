#pragma once
// The language picker (change language, template "changelangue"): one entry per language the
// texts folder holds ("Localization/<name>/"), so a second language is data, not code. The
// entries are sorted by how many levels the player has finished in each (most first, stable);
// the chosen one carries the selection frame, which glides to a newly chosen entry (0.5 s,
// out-cubic) where a check mark is drawn in (0.5 s). Applying a language other than the current
// one stores "Language", switches the texts and pictures (ShareClass::languageNow) and reads the
// level texts of that language (ReadPuzzle::initLanguage).
//
// Template type "Changelange". Fields: Grid (the list, whose children are made from entryItem),
// entryItem (template path of one entry: a button with "frame", "label" and "check" children),
// btnspr (unselected, selected pictures), MoveKuang (the gliding frame), guanButton (apply and
// close), closeButton (close without change), yinying / yinyingTop (the list's shadows).
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Image;
class Sprite;
class View;

struct TransIndex {
  int languageIndex = 0;
  int finishNum = 0;
  View* t = nullptr;
};

class Changelange : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "changelangue";
  static constexpr double kGlideSeconds = 0.5;
  static constexpr double kCheckSeconds = 0.5;

  View* Grid = nullptr;
  std::string entryItem;
  std::vector<const Sprite*> btnspr;
  View* MoveKuang = nullptr;
  View* yinying = nullptr;
  View* yinyingTop = nullptr;
  Button* guanButton = nullptr;
  Button* closeButton = nullptr;

  // One per entry, in list order after sorting.
  std::vector<View*> kuang;
  std::vector<Image*> langIm;
  // The entries' language indices and names, in the order the texts folder lists them.
  std::vector<std::string> names;
  int type = 0;
  Image* newGou = nullptr;
  Tween tw;
  Tween tee;

  static View* openbtn();
  // The language folders under "Localization/", sorted by name; English first when present.
  static std::vector<std::string> languagesInTextsFolder();

  void slect(int t);
  // Apply the choice and close / close without a change.
  void guan();
  void guanDirectly();

  void awake() override;
  void fixedUpdate() override;
  void tyback() override;
  void callback() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void build();
  std::vector<int> order_;  // list position -> language index
};

}  // namespace lantern
