/*
 * Ties the component names written in templates to the C++ types that stand behind them. Some
 * types are listed here, with the fields a template may set, while others register themselves
 * through registerType. The preTrans field needs a converter of its own, because it turns resource
 * paths into loaded templates.
 */
#include "shell/shell_components.h"

#include <fmt/format.h>

#include "platform/platform.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "shell/bgm_controller.h"
#include "shell/canvas_match.h"
#include "shell/changelange.h"
#include "shell/game_match.h"
#include "shell/help_parent.h"
#include "shell/language_text.h"
#include "shell/mianbsz.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "shell/quit_panl.h"
#include "shell/splash.h"
#include "shell/theme_pause.h"
#include "shell/theme_setting.h"

namespace lantern {

void registerShellComponents(ComponentRegistry& registry) {
  registry.add<LanguageText>("LanguageText")
      .field("File", &LanguageText::File)
      .field("Key", &LanguageText::Key);
  registry.add<PlaySound>("PlaySound");
  registry.add<BgmController>("BgmController");
  registry.add<CanvasMatch>("CanvasMatch");
  GameMatch::registerType(registry);
  Splash::registerType(registry);

  registry.add<PreLoading>("PreLoading")
      .custom("preTrans", FieldKind::StringList,
              [](PreLoading& p, const FieldValue& v, FieldContext& ctx) {
                TemplateLibrary* templates = platform().templates;
                // Emptied first, so setting the field again replaces the list instead of adding to
                // it.
                p.preTrans.clear();
                for (const std::string& path : v.texts) {
                  TemplateParseResult r = templates
                                              ? templates->load(path)
                                              : TemplateParseResult{nullptr, "no template library"};
                  if (!r.tmpl) {
                    ctx.error(fmt::format("preTrans \"{}\": {}", path, r.error));
                    // A bad path is reported and skipped while the rest still load: of three paths
                    // with the second one broken, preTrans ends up with the first and third.
                    continue;
                  }
                  p.preTrans.push_back(r.tmpl);
                }
              })
      .field("GlobalandTime", &PreLoading::GlobalandTime);

  theme_Pause::registerType(registry);
  quitPanl::registerType(registry);
  theme_Setting::registerType(registry);
  theme_help::registerType(registry);
  Changelange::registerType(registry);
  mianbsz::registerType(registry);
}

}  // namespace lantern
