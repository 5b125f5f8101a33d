#pragma once
// The statistics panel (template "Stats"), opened from the home screen and the pause panel: the
// player's figures in two columns, then every achievement's badge — earned ones bright, the rest
// dimmed. Tapping a badge tells its name, what earns it and the day it was earned.
//
// The template holds a row "figures/<key>" with a "value" text for each figure (player_stats.h)
// and a badge "badges/<id>" (an image with a button) for each achievement; "detail" is the line
// a tapped badge fills, "close" the close button.
#include <string>

#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Text;
class View;

class statsPanl : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "Stats";
  static inline Weak<statsPanl> single;

  View* figures = nullptr;
  View* badges = nullptr;
  Text* detail = nullptr;
  Button* closeButton = nullptr;

  static View* Open();
  // Fills the figures and the badges from the saved state.
  void refresh();
  // The line for a badge: its name, what earns it, and when it was earned.
  static std::string detailOf(const std::string& id);
  void showDetail(const std::string& id);

  void awake() override;
  void start() override;
  void onDestroy() override;
  void tyback() override;
  void callback() override;
  void close();

  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
