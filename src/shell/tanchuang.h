#pragma once
// The base of every popup (tanchuang: popup window): settings, pause, help, level complete,
// rewards, dictionary, sign-in, quit and the rest.
//
// A panel is built by name from the template "Prefabs\theme\Theme_<name>" under the screen's mask
// panel (ShareClass::MaskPanel), grows in with a scale animation, shrinks away with the reverse one
// and is then destroyed. Two static lists run side by side in opening order, oldest first:
// tcNamelist (names of panels created and not yet destroyed) and nowList (panels shown now). A
// name is pushed when the panel is created, the panel pushes itself when it is shown, and when a
// panel with clearflag is hidden its name leaves the list. Panels normally close in reverse opening
// order, so that is the last name; one that closes out of turn takes its own name with it, not the
// name of the panel still open above it.
//
// Hiding the mask panel hides every panel under it at once, and each then cleans up as above:
// that is how closing the last panel of a stack closes the whole stack.
//
// Screens route the back key through BackKey(): the top panel's tyback() when a panel is open,
// else the screen's own action; nothing while an ad covers the screen.
//
// A derived panel overrides tyback() (its back action, normally its close button) and callback()
// (after the closing animation; the last panel on the mask hides it there). Derived classes that
// override onEnable/onDisable call the base versions first. A new panel, in short:
//
//   class NoticePanel : public tanchuang {          // template "Prefabs/theme/Theme_Notice.json",
//    public:                                        // the component on its root view
//     static View* Open() { return CreatPrefabsForName("Notice", 0, true); }
//     void close() { PlaySound::Psound.playsound(0); backAction(view(), 0); }
//     void tyback() override { tanchuang::tyback(); close(); }
//     void callback() override { ShareEvent::MaskPanelset(false); /* then the after-close work */ }
//   };
//
// registered for templates like theme_Pause (theme_pause.cpp), whose template is the one to copy.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class View;

class tanchuang : public Component {
 public:
  // Opening and closing animations, in seconds.
  static constexpr double kAppearSeconds = 0.3;
  static constexpr double kBackSeconds = 0.3;

  // True: hiding the panel also destroys it and pops the name stack. A panel that lives in the
  // screen itself sets it to false before its first frame and is only hidden.
  bool clearflag = true;

  // ---- the stacks ----
  // Names of the panels created through CreatPrefabsForName and not yet destroyed.
  static const std::vector<std::string>& tcNamelist() { return tcNamelist_; }
  // The panels shown now.
  static std::vector<tanchuang*> nowList();
  // The last name, or null when the list is empty.
  static const std::string* tcName();
  // Appends a name / removes the last one (null).
  static void tcName(std::string name);
  static void tcName(std::nullptr_t);
  // The top panel, or null.
  static tanchuang* nowPopup();
  // Pushes a panel onto nowList.
  static void nowPopup(tanchuang* panel);
  // The shown panel at the position `name` holds in tcNamelist (first match); null when the name
  // is not there or that panel is not shown.
  static tanchuang* getfotName(std::string_view name);
  // A panel is open or being opened.
  static bool ishaveNowPopup();

  // ---- opening and closing ----
  // Opens the panel of template `name` under the mask; `delay` (s) holds back the animated
  // appearance, `appaction` chooses it. Returns the panel's view, or null when the name is
  // already open or being opened (a panel is never opened twice) or the template is missing.
  static View* CreatPrefabsForName(const std::string& name, double delay, bool appaction);
  // The opening animation of a panel's view: from scale 0 to 1 with out-back easing; with the
  // banner up, to the scale that fits the canvas into the room above it, raised by half the
  // banner.
  static void appearAction(View& tran, double delay);
  // Closes: scales `tran` to 0 with the default easing after `delay`, then runs callback().
  // A second call while the panel is closing is ignored, so its callback runs once.
  void backAction(View& tran, double delay);
  bool closing() const { return closing_; }

  // True for a panel whose callback() only hides it and lowers the mask, opening nothing after
  // it. When such a panel starts to close and no other panel is open, the mask around it lets
  // taps through at once (its shrinking picture still catches them): the screen under it is the
  // player's again from the first frame of the close, not 0.3 s later. Should another panel open
  // during the close, this one is only hidden at its end and the mask stays up for the newcomer.
  virtual bool closeFreesScreen() const { return false; }

  // Back key request; empty here.
  virtual void tyback() {}
  // After the closing animation; empty here.
  virtual void callback() {}

  // ---- the back key of a screen ----
  // What the screens route by: the top panel's tyback() when a panel is open (nothing when its
  // name is pushed but it is not shown yet), else `screenBack`. Ignored while an ad covers the
  // screen. True when it reached a panel or the screen's action.
  static bool BackKey(const std::function<void()>& screenBack);

  // ---- what panels need from the ad policy ----
  // Installed by the ad policy: the banner is on screen, its suggested height in canvas units, the
  // ad cover is up. Unset, there is no banner and no cover.
  static inline std::function<bool()> bannerShow;
  static inline std::function<float()> bannerHeight;
  static inline std::function<bool()> isADcovering;

  // The canvas height the banner rule works with: the root canvas in canvas units.
  static float canvasHeight();

  // Both lists empty and the ad hooks unset (the engine's reset runs it).
  static void reset();

  void onEnable() override;
  void onDisable() override;

 private:
  struct Entry {
    tanchuang* panel;
    Weak<tanchuang> alive;
  };
  static inline std::vector<std::string> tcNamelist_;
  static inline std::vector<Entry> nowList_;

  // A panel that could not be built: its name leaves the list, the mask falls when it went up for
  // it alone. Returns null for the caller to return.
  static View* abandon(const std::string& name, bool maskRaised);

  // Another panel is open (shown and not closing) or being built.
  bool otherPanelOpen() const;

  bool closing_ = false;
  // The name this panel was opened by (empty when it was not opened by name).
  std::string openedAs_;
  // The running opening animation, which a close cuts short.
  Tween appear_;
};

}  // namespace lantern
