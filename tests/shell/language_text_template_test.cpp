// A text label localised from a view template: the shell's component types are registered under
// the names templates use, and "File"/"Key" reach the label before its first frame.
#include <gtest/gtest.h>

#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "shell/shell_components.h"
#include "shell_test_support.h"

namespace lantern {
namespace {

class LanguageTextTemplate : public testing::ShellTest {};

TEST_F(LanguageTextTemplate, TemplateLabelShowsTheTextOfItsFileAndKey) {
  writeFile("Localization/English/Panels.json", R"({"Settings": "Settings"})");
  writeFile("Prefabs/probe.json", R"({
    "name": "probe",
    "children": [
      {"name": "title", "components": [
        {"type": "Text", "fields": {"text": "placeholder"}},
        {"type": "LanguageText", "fields": {"File": "Panels", "Key": "Settings"}}]},
      {"name": "other", "components": [
        {"type": "Text", "fields": {"text": "own words"}},
        {"type": "LanguageText", "fields": {"File": "Panels", "Key": "Not there"}}]}
    ]})");
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  registerShellComponents(registry);
  ASSERT_NE(registry.find("PlaySound"), nullptr);
  ASSERT_NE(registry.find("BgmController"), nullptr);
  TemplateLibrary templates(*resources_, registry, &graphicsAssets().sprites());
  std::string error;
  View* probe = templates.instantiate("Prefabs/probe", engine_->root(), &error);
  ASSERT_NE(probe, nullptr) << error;
  frame();
  EXPECT_EQ(probe->find("title")->getComponent<Text>()->text(), "Settings");
  EXPECT_EQ(probe->find("other")->getComponent<Text>()->text(), "own words");
}

}  // namespace
}  // namespace lantern
