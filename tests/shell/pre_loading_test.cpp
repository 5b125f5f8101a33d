#include "shell/pre_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_test_support.h"
#include "platform/store/log.h"
#include "platform/ui/template_desc.h"
#include "shell/tanchuang.h"

namespace lantern {
namespace {

using testing::PanelTest;

using Names = std::vector<std::string>;

class PreLoadingTest : public PanelTest {
 protected:
  PreLoadingTest() {
    writePanel("A");
    writePanel("G");
    writePanel("box7");
  }
  PreLoading& pre() { return *PreLoading::instance(); }
};

TEST_F(PreLoadingTest, NothingRequestedMeansTheLoadIsOver) {
  EXPECT_EQ(PreLoading::existing(), nullptr);
  PreLoading& p = pre();
  EXPECT_TRUE(p.isLoadOver());
  // Made on first use as a persistent view of the canvas, and the same one afterwards.
  View* holder = engine_->find("PreLoadobj");
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->persistent());
  EXPECT_EQ(&p.view(), holder);
  EXPECT_EQ(PreLoading::instance(), &p);
}

TEST_F(PreLoadingTest, APreloadWaitsAFrameThenParsesInTheBackground) {
  pre().ScenePreAdd("A");
  EXPECT_EQ(pre().Scenearr, Names{"A"});
  EXPECT_EQ(pre().needtoload, Names{"A"});
  EXPECT_FALSE(pre().isLoadOver());
  // Nothing is read before the first frame; after it the parse runs on the worker, which may
  // finish within that same frame on a fast machine, so only the end is waited for.
  EXPECT_FALSE(templates_->isCached("Prefabs/theme/Theme_A"));
  EXPECT_EQ(pre().pretran.count("A"), 0u);
  frame();
  ASSERT_TRUE(runUntilLoaded());
  ASSERT_EQ(pre().pretran.count("A"), 1u);
  ASSERT_NE(pre().pretran["A"], nullptr);
  EXPECT_EQ(pre().pretran["A"]->root.name, "Theme_A");
  EXPECT_EQ(pre().pretran["A"]->resourcePath, "Prefabs/theme/Theme_A");
  // The panel is then built from the shared template, not parsed again.
  EXPECT_EQ(pre().gettranForname("A"), pre().pretran["A"]);
}

TEST_F(PreLoadingTest, AskingAgainForASceneNameStartsNothingButReRequestsTheGlobalNames) {
  pre().GlobalandTime = {"G"};
  pre().ScenePreAdd("A");
  EXPECT_EQ(pre().needtoload, (Names{"G", "A"}));
  ASSERT_TRUE(runUntilLoaded());

  // Both loaded: the repeat ends at once for G and does not start A again.
  pre().ScenePreAdd("A");
  EXPECT_TRUE(pre().isLoadOver());
  EXPECT_EQ(pre().Scenearr, Names{"A"});

  // G dropped from the map (but still listed) is requested again; A is not.
  pre().pretran.erase("G");
  pre().pretran.erase("A");
  pre().ScenePreAdd("A");
  EXPECT_EQ(pre().needtoload, Names{"G"});
  ASSERT_TRUE(runUntilLoaded());
}

TEST_F(PreLoadingTest, GlobalNamesAreAddedOnceAndRemovedWithTheirTemplate) {
  pre().GlobalandTimeAdd("box7");
  pre().GlobalandTimeAdd("box7");
  EXPECT_EQ(pre().GlobalandTime, Names{"box7"});
  EXPECT_EQ(pre().needtoload, Names{"box7"});
  ASSERT_TRUE(runUntilLoaded());
  EXPECT_EQ(pre().pretran.count("box7"), 1u);
  pre().GlobalandTimeRemove("box7");
  EXPECT_TRUE(pre().GlobalandTime.empty());
  EXPECT_EQ(pre().pretran.count("box7"), 0u);
}

TEST_F(PreLoadingTest, APreloadOfABrokenTemplateEndsWithNothingStored) {
  writeFile("Prefabs/theme/Theme_Bad.json",
            R"({"name": "Theme_Bad", "components": [{"type": "Nope"}]})");
  LogCapture log;
  pre().ScenePreAdd("Bad");
  ASSERT_TRUE(runUntilLoaded());
  ASSERT_EQ(pre().pretran.count("Bad"), 1u);
  EXPECT_EQ(pre().pretran["Bad"], nullptr);
  EXPECT_TRUE(log.contains("Nope"));
  EXPECT_EQ(pre().gettranForname("Bad"), nullptr);
}

TEST_F(PreLoadingTest, APanelNotShippedYetIsOneInfoLineNotAnError) {
  LogCapture log;
  pre().ScenePreAdd("Later");
  ASSERT_TRUE(runUntilLoaded());
  // A second screen asks again (the list of asked names forgets nothing, so drop it as a new
  // screen's controller would find it): still the one line.
  pre().Scenearr.clear();
  pre().pretran.erase("Later");
  pre().ScenePreAdd("Later");
  ASSERT_TRUE(runUntilLoaded());
  EXPECT_EQ(pre().pretran["Later"], nullptr);
  ASSERT_EQ(log.entries().size(), 1u) << log.lines().front();
  EXPECT_EQ(log.entries()[0].level, spdlog::level::info);
  EXPECT_TRUE(log.contains("\"Later\" is not in this build yet"));

  // Opening it is a fault, and says so.
  EXPECT_EQ(tanchuang::CreatPrefabsForName("Later", 0, true), nullptr);
  EXPECT_TRUE(log.contains(spdlog::level::err, "Theme_Later"));
}

TEST_F(PreLoadingTest, TheTemplateComesFromThePreloadThenThePresetListThenTheResources) {
  // The preset list holds a template whose root is named "Theme_A" but lives elsewhere.
  writeFile("Prefabs/other/A.json", R"({"name": "Theme_A", "children": [{"name": "preset"}]})");
  TemplateParseResult preset = templates_->load("Prefabs/other/A");
  ASSERT_NE(preset.tmpl, nullptr) << preset.error;
  pre().preTrans = {preset.tmpl};
  EXPECT_EQ(pre().gettranForname("A"), preset.tmpl);

  // A preloaded one wins over the preset.
  pre().ScenePreAdd("A");
  ASSERT_TRUE(runUntilLoaded());
  EXPECT_NE(pre().gettranForname("A"), preset.tmpl);
  EXPECT_EQ(pre().gettranForname("A"), pre().pretran["A"]);

  // Neither: read at once from "Prefabs\theme\Theme_<name>".
  PreLoading::TemplatePtr g = pre().gettranForname("G");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->resourcePath, "Prefabs/theme/Theme_G");
  EXPECT_EQ(PreLoading::panelPath("G"), "Prefabs\\theme\\Theme_G");
  EXPECT_EQ(PreLoading::preloadPath("G"), "Prefabs\\theme\\Theme_G");
}

TEST_F(PreLoadingTest, APreloaderInTheFirstScreenBecomesTheInstanceAndOutlivesTheScreen) {
  writeFile("Screens/First.json", R"({"name": "First", "children": [
      {"name": "pre", "components": [{"type": "PreLoading",
        "fields": {"GlobalandTime": ["G"], "preTrans": ["Prefabs\\theme\\Theme_A"]}}]}]})");
  writeFile("Screens/Second.json", R"({"name": "Second"})");
  ASSERT_TRUE(screens_->load("First"));
  PreLoading* p = PreLoading::existing();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GlobalandTime, Names{"G"});
  ASSERT_EQ(p->preTrans.size(), 1u);
  EXPECT_EQ(p->preTrans[0]->root.name, "Theme_A");
  p->init();
  frame();
  EXPECT_EQ(p->view().parent(), &engine_->root());
  EXPECT_TRUE(p->view().persistent());

  ASSERT_TRUE(p->loadScene("Second"));
  ASSERT_TRUE(runUntilLoaded());
  EXPECT_EQ(screens_->currentScreen(), "Second");
  EXPECT_EQ(PreLoading::instance(), p);
  EXPECT_NE(p->pretran["G"], nullptr);
  EXPECT_EQ(engine_->find("PreLoadobj"), nullptr);  // none was made: the screen brought one
}

TEST_F(PreLoadingTest, LoadingAMissingScreenKeepsTheCurrentOne) {
  writeFile("Screens/Here.json", R"({"name": "Here"})");
  ASSERT_TRUE(pre().loadScene("Here"));
  EXPECT_FALSE(pre().loadScene("Gone"));
  EXPECT_EQ(screens_->currentScreen(), "Here");
}

}  // namespace
}  // namespace lantern
