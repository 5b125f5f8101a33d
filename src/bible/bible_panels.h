#pragma once
// The chapter browser: the section list (Bible) and the page view of one section (Genesis).
//
// The page view opens from the level screen's chapter button (the section of the current page)
// and from a card of the section list; the list opens from the page view's list button and from
// the home screen's play button once every level is finished. Both panels open without the
// growing animation: each fades its canvas group in over 0.5 s and out over 0.3 s, and closing
// the page view closes a list under it too, so the browser always goes as a whole.
//
// The list has a card per section (title, the levels that collect it, the pages read) and the
// page view a page per verse page of its section: completed pages in full, the current page with
// the letters revealed so far and a border, later pages masked under a shadow. Cards and pages
// are laid out by a RecycledList, so only what is on screen has views.
//
// Templates: "Prefabs\theme\Theme_Bible" (type "Bible": "SectionRoot" the list's content with its
// RecycledList, "cg", "panel", "closeBtn") with cards "Prefabs\bible\Section" (type "Section":
// "btn", "Title", "Collect", "progressIndex", "progressBar", "BG", "SectionBG");
// "Prefabs\theme\Theme_Genesis" (type "Genesis": "title", "collectLevel", "progressIndex",
// "progressBar", "pageRoot", "cg", "panel", "bottomVine", "closeBtn", "listBtn") with pages
// "Prefabs\bible\Page" (type "Page": "content", "source", "shadow", "border").
#include <string>
#include <vector>

#include "bible/read_bible.h"
#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class CanvasGroup;
class ComponentRegistry;
class Image;
class RecycledList;
class Sprite;
class Text;
class View;

// What both panels share: the fade in and out, and the mask's tint while they close.
class BrowserPanel : public tanchuang {
 public:
  static constexpr double kFadeInSeconds = 0.5;
  static constexpr double kFadeOutSeconds = 0.3;
  // The mask's usual tint, restored once the browser has gone.
  static constexpr float kMaskAlpha = 105.0f / 255.0f;

  CanvasGroup* cg = nullptr;
  View* panel = nullptr;
  Button* closeBtn = nullptr;

  void tyback() override;
  void callback() override;

 protected:
  // Fades out (the mask goes clear at once), then callback().
  void fadeOut();
  void fadeIn();
  // The bottom inset of `panel` (its offset from the bottom edge), kept above a banner.
  void fitAboveBanner(float extra);
  virtual void Close() = 0;
  // Fading out or going: a second close does nothing.
  bool leaving_ = false;
};

// One card of the section list.
class Section : public Component {
 public:
  Button* btn = nullptr;
  Text* Title = nullptr;
  Text* Collect = nullptr;
  Text* progressIndex = nullptr;
  Image* progressBar = nullptr;
  Image* BG = nullptr;
  std::vector<const Sprite*> SectionBG;
  // The page the card opens: its section's last page.
  int targetLine = 0;
  // The background of the next card filled; the list sets it to the card's position.
  static inline int bgIndex = 0;

  // Fills the card for section `key` with the player's current page `line`.
  void SetInfo(const std::string& sectionItem_key, const SectionNode& sectionItem_value, int line);
  void OnButtonClick();
  void awake() override;
};

class Bible : public BrowserPanel {
 public:
  static constexpr const char* kName = "Bible";
  static constexpr float kCardHeight = 430;
  // Cards above the current one kept in view when the list opens.
  static constexpr float kOpenOffset = 1077;

  View* SectionRoot = nullptr;
  // The open list's view, or none.
  static Weak<View> Instance;

  static View* Open();
  void Close() override;

  void onEnable() override;
  void start() override;

 private:
  RecycledList* list_ = nullptr;
  int current_ = 0;
};

// One page of the page view.
class Page : public Component {
 public:
  Text* content = nullptr;
  Text* source = nullptr;
  View* shadow = nullptr;
  View* border = nullptr;
  // The letters revealed in the current page (upper case), set by the page view as it opens.
  static inline std::u32string revealed;

  // Fills the page `index` (its fields `lineContent`) for the current page `line`.
  void SetInfo(const std::vector<std::string>& lineContent, int line, int index);
  // The masked text with every hidden letter among `letters` (upper case) shown.
  static std::string reveal(const std::string& masked, const std::string& full,
                            const std::u32string& letters);
};

class Genesis : public BrowserPanel {
 public:
  static constexpr const char* kName = "Genesis";
  static constexpr float kRowHeight = 690;

  Text* title = nullptr;
  Text* collectLevel = nullptr;
  Text* progressIndex = nullptr;
  Image* progressBar = nullptr;
  View* pageRoot = nullptr;
  View* bottomVine = nullptr;
  Button* listBtn = nullptr;

  // The page whose section the view shows; the opener sets it first.
  static inline int currentLine = 0;

  static View* Open();
  // The list button: the page view goes at once and the section list opens.
  void OpenBible();
  void Close() override;

  void awake() override;
  void onEnable() override;
  void start() override;

  // The page view's section and its pages, for tests.
  int firstLine() const { return startLine_; }

 private:
  RecycledList* list_ = nullptr;
  int current_ = 0;
  int startLine_ = 0;
};

// "Collect from level {0}~{1}" and "{0}/{1}" for a section read up to page `line`; the fill 0..1.
struct SectionProgress {
  std::string collect;
  std::string index;
  float fill = 0;
};
SectionProgress sectionProgress(const SectionNode& node, int line);

void registerBibleComponents(ComponentRegistry& registry);

}  // namespace lantern
