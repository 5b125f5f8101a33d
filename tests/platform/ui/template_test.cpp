/*
 * Tests how JSON template files become views and components. A ComponentRegistry maps type and
 * field names to C++ members, a TemplateLibrary parses and caches files read through Resources,
 * and instantiate() builds the result under an engine's root. Small probe components record what
 * was written into them and when awake() ran. Two kinds of problem are kept apart: a bad file
 * yields no template, only an error text, while a reference or picture that cannot be resolved
 * still yields the view with the field left null. Tests that need special files write them to a
 * scratch directory named after the process id.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/text.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/templates.h"
#include "platform/ui/touch_area.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Templates write these as strings. The names and their order are given again in registerProbe(),
// and the "expected one of Fast, Slow" error text depends on that order.
enum class Mode { Fast, Slow };

// Every kind of field, and what awake() saw of them.
struct Probe : Component {
  // The defaults from here down differ from the values the tests expect after loading, so a field
  // that was silently skipped shows up as a failure.
  float speed = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Vec2 offset{};
  Color tint{};
  // The pointer fields are written in a template as view paths. A View* takes the view itself,
  // while a component pointer such as buddy takes the component of its type on that view.
  View* target = nullptr;
  Probe* buddy = nullptr;
  Weak<View> weakTarget;
  std::vector<int> numbers;
  std::vector<View*> views;
  Mode mode = Mode::Fast;
  // Written through setScaled() and not bound as a member.
  float scaled = 0;

  // -1 means awake() has not run. No test loads a count of -1, so the value cannot be mistaken for
  // a loaded one.
  int countAtAwake = -1;
  View* targetAtAwake = nullptr;
  // Takes a snapshot, because the fields alone would look the same afterwards whether they were
  // filled before or after awake().
  void awake() override {
    countAtAwake = count;
    targetAtAwake = target;
  }
  // The factor makes the route visible: a 2 in a template ends up as 20, which a plain member
  // write could not produce.
  void setScaled(float v) { scaled = v * 10; }
};

// Has no fields. It serves as the component that is present when a reference asks for a Probe.
struct Other : Component {};

// Declares its own fields; a derived look adds one and keeps the base's.
struct Counter : Component {
  // Filled in both types: a template can set coin on a Counter and, through inherit, on a
  // ThemedCounter.
  int coin = 0;
  // registerProbe() adds Counter without naming a field, so "coin" is known to the registry
  // through this function alone.
  static void declareFields(ComponentBinding<Counter>& b) { b.field("coin", &Counter::coin); }
};
// Has no declareFields of its own; its extra field and the link to the base are spelled out in
// registerProbe().
struct ThemedCounter : Counter {
  std::string theme;
};

// Binds the names used in the JSON to members. The strings are part of what the tests check, since
// they appear in the expected error paths, such as /components/0/fields/speed.
void registerProbe(ComponentRegistry& r) {
  r.add<Probe>("Probe")
      .field("speed", &Probe::speed)
      .field("count", &Probe::count)
      .field("on", &Probe::on)
      .field("label", &Probe::label)
      .field("offset", &Probe::offset)
      .field("tint", &Probe::tint)
      .field("target", &Probe::target)
      .field("buddy", &Probe::buddy)
      .field("weakTarget", &Probe::weakTarget)
      .field("numbers", &Probe::numbers)
      .field("views", &Probe::views)
      .field("mode", &Probe::mode, {{"Fast", Mode::Fast}, {"Slow", Mode::Slow}})
      .setter("scaled", &Probe::setScaled);
  // Registered although it has no fields, because a type name the registry does not know makes the
  // whole template fail to load.
  r.add<Other>("Other");
  // Must come before ThemedCounter, which looks this entry up by name to inherit from it.
  r.add<Counter>("Counter");
  r.add<ThemedCounter>("ThemedCounter")
      .inherit<Counter>(r.find("Counter"))
      .field("theme", &ThemedCounter::theme);
}

// Gives each test a fresh engine, registry and template cache over the shared fixture directory.
// Members are built in declaration order, so the clock must precede the engine, and the resources
// and registry must precede the library that is given them.
class TemplateTest : public ::testing::Test {
 protected:
  // The body runs after library_ is built, so the library starts with an empty registry. That
  // works because types are looked up when a template is parsed, not when the library is
  // constructed.
  TemplateTest() : resources_("tests/fixtures/ui") { registerProbe(registry_); }

  FakeClock clock_;
  Engine engine_{clock_};
  Resources resources_;
  ComponentRegistry registry_;
  // The null argument is the place for a SpriteLibrary. No Probe field names a picture, so these
  // tests do without one; the BuiltinTypes tests pass a real one.
  TemplateLibrary library_{resources_, registry_, nullptr};
};

// Checks one instantiated screen from the outside in: rects, then the fields of the panel's Probe,
// then the order of awake(), then the nested template. No engine frame is run, so whatever is
// asserted has already happened inside instantiate().
TEST_F(TemplateTest, InstantiatesRectsComponentsFieldsAndNestedTemplates) {
  std::string error;
  View* screen = library_.instantiate("Screens\\Test_0", engine_.root(), &error);
  ASSERT_NE(screen, nullptr) << error;
  EXPECT_EQ(error, "");
  View* panel = screen->find("Panel");
  ASSERT_NE(panel, nullptr);
  View* box = panel->find("box");
  View* close = panel->find("box/close");
  // Looked up before the rest because the reference checks below compare addresses with these two
  // views.
  ASSERT_TRUE(box && close);

  EXPECT_EQ(box->rect().anchorMin(), (Vec2{0.5f, 1}));
  EXPECT_EQ(box->rect().anchorMax(), (Vec2{0.5f, 1}));
  EXPECT_EQ(box->rect().pivot(), (Vec2{0.5f, 1}));
  EXPECT_EQ(box->rect().anchoredPosition(), (Vec2{0, -100}));
  EXPECT_EQ(box->rect().sizeDelta(), (Vec2{900, 600}));
  EXPECT_EQ(box->rect().localScale(), (Vec3{2, 0.5f, 1}));
  EXPECT_FLOAT_EQ(box->rect().localRotationZ(), 30);
  // Inactive by its own flag, which is also what keeps its Probe from waking further down.
  EXPECT_FALSE(close->activeSelf());
  EXPECT_TRUE(panel->activeInHierarchy());

  Probe* p = panel->getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->label, "pause");
  EXPECT_EQ(p->offset, (Vec2{10, -20}));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // Channels come from bytes divided by 255, so 128 gives about 0.502 and 64 about 0.251. Neither
  // is exact in a float, hence the tolerance.
  EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(p->tint.b, 0);
  EXPECT_NEAR(p->tint.a, 64 / 255.0f, 1e-6);
  EXPECT_EQ(p->target, close);
  // The same kind of path as target, but resolved to the Probe on that view because the member is
  // a Probe*.
  EXPECT_EQ(p->buddy, close->getComponent<Probe>());
  EXPECT_EQ(p->weakTarget.get(), box);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->views.size(), 3u);
  // The path goes into the nested template, so the outer file can refer to views it only includes.
  EXPECT_EQ(p->views[2], panel->find("icon/label"));
  EXPECT_EQ(p->mode, Mode::Slow);
  // awake() runs after the fields are filled and the references resolved.
  EXPECT_EQ(p->countAtAwake, 3);
  // Not null, so references, which can point to views further down the tree, were resolved before
  // any awake() that reads them.
  EXPECT_EQ(p->targetAtAwake, close);
  // The component on the inactive view is disabled as written, and asleep until shown.
  EXPECT_FALSE(close->getComponent<Probe>()->enabled());
  // Still the initial -1: neither instantiate() nor the parent being active woke it.
  EXPECT_EQ(close->getComponent<Probe>()->countAtAwake, -1);

  // The nested template: its root renamed and moved, its own reference relative to itself.
  View* icon = panel->find("icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->rect().sizeDelta(), (Vec2{120, 60}));
  EXPECT_EQ(icon->rect().anchoredPosition(), (Vec2{5, 6}));
  // Both sides start from icon, so the path written in the nested file was not looked up from the
  // outer root.
  EXPECT_EQ(icon->getComponent<Probe>()->target, icon->find("label"));
  EXPECT_EQ(icon->getComponent<Probe>()->label, "badge");
}

TEST_F(TemplateTest, ComponentsDeclareTheirOwnFieldsAndDerivedTypesInheritThem) {
  // The process id keeps test processes running side by side from writing into each other's
  // directory.
  fs::path root = fs::temp_directory_path() / ("ui_tpl_decl_" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::ofstream(root / "C.json") << R"({"name": "c", "components": [
      {"type": "Counter", "fields": {"coin": 7}},
      {"type": "ThemedCounter", "fields": {"coin": 9, "theme": "night"}}]})";
  Resources resources(root);
  TemplateLibrary library(resources, registry_, nullptr);
  // Uses the fixture's registry, and so the Counter and ThemedCounter entries, with a library that
  // reads the scratch directory.
  View* v = library.instantiate("C", engine_.root());
  ASSERT_NE(v, nullptr);
  auto* themed = v->getComponent<ThemedCounter>();
  // Taken by position because a ThemedCounter is a Counter too; index 0 is the first entry of the
  // file's components array. The different coin values, 7 and 9, then show that each component got
  // its own fields.
  auto* plain = dynamic_cast<Counter*>(v->components()[0].get());
  ASSERT_TRUE(themed && plain);
  EXPECT_EQ(plain->coin, 7);
  EXPECT_EQ(themed->coin, 9);
  EXPECT_EQ(themed->theme, "night");
  fs::remove_all(root);
}

// Slashes and backslashes name the same cache entry: the load uses one form and the lookups use
// both.
TEST_F(TemplateTest, CachesParsedTemplatesUntilCleared) {
  auto first = library_.load("Prefabs/parts/Panel");
  ASSERT_TRUE(first.tmpl) << first.error;
  EXPECT_TRUE(library_.isCached("Prefabs\\parts\\Panel"));
  EXPECT_TRUE(library_.isCached("Prefabs/parts/Badge"));  // nested ones too
  // Compares pointers, so an equal template parsed a second time would not pass.
  EXPECT_EQ(library_.load("Prefabs\\parts\\Panel").tmpl, first.tmpl);
  EXPECT_EQ(first.tmpl->viewCount, 5);
  EXPECT_EQ(first.tmpl->fileName, "Prefabs/parts/Panel.json");
  library_.clearCache();
  EXPECT_FALSE(library_.isCached("Prefabs/parts/Panel"));
  // first still holds the old template, so a new one cannot land at the same address and the
  // comparison does prove a fresh parse.
  EXPECT_NE(library_.load("Prefabs/parts/Panel").tmpl, first.tmpl);
}

// Broken files: each is written to a scratch resource root as B.json (beside a good A.json
// and a self-including Loop.json) and must fail with exactly this text.
TEST(TemplateErrors, NameTheFileAndTheJsonPath) {
  fs::path root = fs::temp_directory_path() / ("ui_tpl_" + std::to_string(::getpid()));
  fs::create_directories(root / "Prefabs");
  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before a library reads it.
  auto write = [&](const std::string& rel, const std::string& text) {
    std::ofstream(root / rel) << text;
  };
  // Used by the last check in this test: its child x is reached through the name the including
  // file gives it.
  write("Prefabs/A.json", R"({"name": "a", "children": [{"name": "x"}]})");
  // Includes itself, so loading it must end in an error that prints the chain of includes and not
  // in endless recursion.
  write("Prefabs/Loop.json", R"({"name": "l", "children": [{"template": "Prefabs/Loop"}]})");
  Resources resources(root);
  ComponentRegistry registry;
  registerProbe(registry);

  // A file's text and the exact error it must give. The first problem met wins: in the first case
  // child 0 has no name, so the bad speed in child 2 is not mentioned. An error in a nested file
  // is prefixed with the path of the including one. Syntax errors carry a position instead of a
  // JSON path: in the last case the second line is a space, "active", a colon, a space and tru, 14
  // characters, so the closing brace at column 15 is where reading stops.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"name": "b", "children": [{}, {}, {"name": "c", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
       "Prefabs/B.json: /children/0: missing \"name\""},
      {R"({"name": "b", "children": [{"name": "1"}, {"name": "2"}, {"name": "c", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
       "Prefabs/B.json: /children/2/components/0/fields/speed: expected number, got string"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"count": 2.5}}]})",
       "Prefabs/B.json: /components/0/fields/count: expected integer, got a fraction or a number "
       "out of range"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"on": 1}}]})",
       "Prefabs/B.json: /components/0/fields/on: expected bool, got number"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"tint": "#12345"}}]})",
       "Prefabs/B.json: /components/0/fields/tint: expected colour (\"#RRGGBB\", \"#RRGGBBAA\" or "
       "[r, g, b, a] in 0..1)"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"tint": [1, 2, 0]}}]})",
       "Prefabs/B.json: /components/0/fields/tint/1: colour component outside 0..1"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"offset": [1]}}]})",
       "Prefabs/B.json: /components/0/fields/offset: expected array of 2 numbers, got array"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"mode": "Medium"}}]})",
       "Prefabs/B.json: /components/0/fields/mode: expected one of Fast, Slow, got \"Medium\""},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"target": "nowhere/x"}}]})",
       "Prefabs/B.json: /components/0/fields/target: no view \"nowhere/x\" in this template"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"views": ["", 3]}}]})",
       "Prefabs/B.json: /components/0/fields/views/1: expected string, got number"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"sped": 1}}]})",
       "Prefabs/B.json: /components/0/fields/sped: unknown field of Probe"},
      {R"({"name": "b", "components": [{"type": "Probe2"}]})",
       "Prefabs/B.json: /components/0/type: unknown component type \"Probe2\""},
      {R"({"name": "b", "components": [{"fields": {}}]})",
       "Prefabs/B.json: /components/0: missing \"type\""},
      {R"({"name": "b", "rect": {"size": [1, 2]}})",
       "Prefabs/B.json: /rect/size: unknown key (a rect has anchorMin, anchorMax, anchor, pivot, "
       "anchoredPosition, sizeDelta, scale, rotation)"},
      {R"({"name": "b", "colour": 1})",
       "Prefabs/B.json: /colour: unknown key (a view has name, active, rect, components, children, "
       "template)"},
      {R"({"name": "b", "children": {}})",
       "Prefabs/B.json: /children: expected array of views, got object"},
      {R"([1])", "Prefabs/B.json: /: expected object (a view), got array"},
      {R"({"name": "b", "children": [{"template": "Prefabs/Missing"}]})",
       "Prefabs/B.json: /children/0/template: Prefabs/Missing: no template file"},
      {R"({"name": "b", "children": [{"template": "Prefabs/Loop"}]})",
       "Prefabs/B.json: /children/0/template: Prefabs/Loop.json: /children/0/template: "
       "Prefabs/Loop: "
       "template includes itself (Prefabs/B -> Prefabs/Loop -> Prefabs/Loop)"},
      {R"({"name": "b", "children": [{"template": "../etc/passwd"}]})",
       "Prefabs/B.json: /children/0/template: ../etc/passwd: not a resource path"},
      {R"({"name": "b", "rect": {"sizeDelta": [1e999, 2]}})",
       "Prefabs/B.json: number overflow parsing '1e999'"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"speed": 1e300}}]})",
       "Prefabs/B.json: /components/0/fields/speed: number out of range"},
      {R"({"name": "b", "components": [{"type": "Probe", "fields": {"count": 1e300}}]})",
       "Prefabs/B.json: /components/0/fields/count: expected integer, got a fraction or a number "
       "out of range"},
      {"{\"name\": \"b\",\n \"active\": tru}",
       "Prefabs/B.json: parse error at line 2, column 15: syntax error while parsing value - "
       "invalid literal; last read: '\"active\": tru}'"},
  };
  for (const Case& c : cases) {
    write("Prefabs/B.json", c.json);
    // A new library for each case starts with an empty cache, so the B.json just written is the
    // one that is read.
    TemplateLibrary library(resources, registry, nullptr);
    // Asked for with a backslash, while the expected texts have a forward slash: errors use the
    // normalised name.
    TemplateParseResult r = library.load("Prefabs\\B");
    EXPECT_FALSE(r.tmpl) << c.json;
    // Whole texts are compared, so rewording a message or adding a key to the lists of allowed
    // keys means updating the table.
    EXPECT_EQ(r.error, c.error) << c.json;
  }

  // The background loader's thread gives the same error instead of ending the process.
  write("Prefabs/B.json", R"({"name": "b", "rect": {"sizeDelta": [1e999, 2]}})");
  {
    // Again a fresh library, since B.json has been rewritten.
    TemplateLibrary library(resources, registry, nullptr);
    auto request = library.loadAsync("Prefabs/B");
    // The result may be read only once the request is done.
    request->wait();
    EXPECT_FALSE(request->result().tmpl);
    EXPECT_EQ(request->result().error, "Prefabs/B.json: number overflow parsing '1e999'");
  }

  // A nested template's views count as the file's own for references.
  write("Prefabs/B.json",
        R"({"name": "b", "components": [{"type": "Probe", "fields": {"target": "n/x"}}],
            "children": [{"template": "Prefabs/A", "name": "n"}]})");
  // In n/x, n is the name given at the include, replacing the root name "a" from A.json, and x is
  // the child defined there.
  TemplateLibrary library(resources, registry, nullptr);
  // The second load() supplies the message and is evaluated only when the check fails.
  EXPECT_TRUE(library.load("Prefabs/B").tmpl) << library.load("Prefabs/B").error;
  fs::remove_all(root);
}

// Cuts the text at each length from 0 to one short of the whole. This relies on the text ending
// with its closing brace: with a newline after it, the prefix lacking only that newline would be a
// complete document and would parse.
TEST_F(TemplateTest, EveryTruncationOfAGoodFileFailsCleanly) {
  std::string text = *resources_.readText("Prefabs/parts/Panel");
  // Stands in for loading other files, so the result depends on the prefix alone. Prefixes long
  // enough to reach the nested template may fail here rather than on syntax; both count.
  NestedTemplateLoader noNesting = [](const std::string&, std::string& error) {
    error = "nested";
    return std::shared_ptr<const ViewTemplate>{};
  };
  for (std::size_t n = 0; n < text.size(); ++n) {
    TemplateParseResult r =
        parseTemplate(std::string_view(text).substr(0, n), "P", "P.json", registry_, noNesting);
    // ASSERT stops at the first bad length, and n in the message tells where the cut was.
    ASSERT_FALSE(r.tmpl) << n;
    // rfind with position 0 can match only at the start, so this tests that the error begins with
    // the file name.
    ASSERT_EQ(r.error.rfind("P.json: ", 0), 0u) << r.error;
  }
}

// Contrast with the "no view" case in TemplateErrors: a path to a view that does not exist fails
// the load, while an existing view lacking the component only leaves the pointer null.
TEST_F(TemplateTest, ReferenceToAViewWithoutTheComponentIsReportedAndLeftEmpty) {
  fs::path root = fs::temp_directory_path() / ("ui_tpl_ref_" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::ofstream(root / "T.json")
      << R"({"name": "t", "components": [{"type": "Probe", "fields": {"buddy": "plain"}}],
             "children": [{"name": "plain", "components": [{"type": "Other"}]}]})";
  Resources resources(root);
  TemplateLibrary library(resources, registry_, nullptr);
  std::string error;
  View* v = library.instantiate("T", engine_.root(), &error);
  // A non-null view does not mean the error string is empty; callers that care must look at both.
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->getComponent<Probe>()->buddy, nullptr);
  EXPECT_EQ(error, "T.json: /components/0/fields/buddy: view \"plain\" has no Probe");
  fs::remove_all(root);
}

// Both requests are started before either is waited for, so a failing load is shown not to disturb
// a good one.
TEST_F(TemplateTest, BackgroundLoadParsesOffTheMainThread) {
  auto request = library_.loadAsync("Prefabs/parts/Panel");
  auto broken = library_.loadAsync("Prefabs/parts/Nothing");
  request->wait();
  broken->wait();
  ASSERT_TRUE(request->done());
  ASSERT_TRUE(request->result().tmpl) << request->result().error;
  // A background load fills the same cache that load() uses.
  EXPECT_TRUE(library_.isCached("Prefabs/parts/Panel"));
  ASSERT_TRUE(broken->done());
  EXPECT_EQ(broken->result().error, "Prefabs/parts/Nothing: no template file");
  // This overload takes the parsed template itself, so building the views needs no further lookup
  // by path.
  View* v = library_.instantiate(*request->result().tmpl, engine_.root());
  ASSERT_NE(v, nullptr);
  EXPECT_NE(v->find("box/close"), nullptr);
}

// In the browser a background parse is a step of the main loop: the screen manager polling it
// sees it done only after a step, and one that cannot go on without it runs the steps itself.
TEST_F(TemplateTest, SteppedBackgroundLoadsParseInMainLoopSteps) {
  // Has its own cache, apart from library_, so the first request cannot be answered from an
  // earlier load.
  TemplateLibrary stepped(resources_, registry_, nullptr, BackgroundMode::Stepped);
  auto first = stepped.loadAsync("Prefabs/parts/Panel");
  auto second = stepped.loadAsync("Prefabs/parts/Nothing");
  EXPECT_FALSE(first->done());
  // Even with an argument of 0 one step is run, and the return value counts it. One step finishes
  // one request: first is done and second is still queued.
  EXPECT_EQ(runBackgroundSteps(0), 1u);
  EXPECT_TRUE(first->done());
  ASSERT_TRUE(first->result().tmpl) << first->result().error;
  EXPECT_FALSE(second->done());
  // No step is run by the test after this point, so wait() has to run the queued one itself.
  second->wait();
  EXPECT_EQ(second->result().error, "Prefabs/parts/Nothing: no template file");
  auto third = stepped.loadAsync("Prefabs/parts/Panel");
  // Finishes whatever is queued without naming a request.
  stepped.waitIdle();
  EXPECT_TRUE(third->done());
  // The same pointer as the first result, so the step did not parse the file again.
  EXPECT_EQ(third->result().tmpl, first->result().tmpl) << "from the cache";
}

// Goes through the fields that registerBuiltinComponents() binds, using one fixture. Most expected
// values are unusual ones, so that a binding to the wrong member or a missing one is noticed.
TEST(BuiltinTypes, TemplatesFillTheEnginesOwnComponents) {
  FakeClock clock;
  Engine engine(clock);
  Resources resources("tests/fixtures/ui");
  // Needed for the picture fields: the sprites named in the template are looked up here.
  SpriteLibrary sprites(&resources);
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  TemplateLibrary library(resources, registry, &sprites);
  std::string error;
  View* v = library.instantiate("Prefabs/parts/Builtins", engine.root(), &error);
  ASSERT_NE(v, nullptr) << error;
  EXPECT_EQ(error, "");

  auto* group = v->getComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_FALSE(group->interactable());

  auto* image = v->find("ok")->getComponent<Image>();
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->size(), (Vec2{32, 16}));
  EXPECT_EQ(image->type(), ImageType::Filled);
  EXPECT_EQ(image->fillMethod(), FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(image->fillOrigin(), 1);
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));

  auto* button = v->find("ok")->getComponent<Button>();
  EXPECT_EQ(button->transition, Button::Transition::SpriteSwap);
  EXPECT_EQ(button->targetGraphic.get(), v->find("ok/face")->getComponent<Image>());
  // Compares addresses: two fields naming a picture share one Sprite.
  EXPECT_EQ(button->pressedSprite, image->sprite());
  EXPECT_FALSE(button->interactable);

  auto* text = v->find("ok/label")->getComponent<Text>();
  EXPECT_EQ(text->text(), "OK");
  EXPECT_FLOAT_EQ(text->fontSize(), 48);
  EXPECT_EQ(text->alignment(), TextAnchor::LowerRight);
  EXPECT_FALSE(text->wrap());
  EXPECT_FLOAT_EQ(text->lineSpacing(), 1.5f);
  EXPECT_TRUE(text->outline());
  EXPECT_EQ(text->outlineColor(), Color::rgba8(0x10, 0x20, 0x30));
  EXPECT_FLOAT_EQ(text->outlineWidth(), 3);

  auto* scroll = v->find("list")->getComponent<ScrollView>();
  EXPECT_EQ(scroll->content.get(), v->find("list/content"));
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
  EXPECT_EQ(scroll->movementType, ScrollView::Movement::Clamped);
  EXPECT_FLOAT_EQ(scroll->elasticity, 0.2f);
  EXPECT_FALSE(scroll->inertia);
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.5f);
  // bar is a child of the root and not of list, so the reference is resolved from the template's
  // root, not from the view that holds it.
  EXPECT_EQ(scroll->horizontalScrollbar.get(), v->find("bar")->getComponent<Scrollbar>());
  EXPECT_NE(v->find("list")->getComponent<RectMask>(), nullptr);  // the viewport clips

  auto* vertical = v->find("list/content")->getComponent<VerticalLayoutGroup>();
  // The left and bottom values differ, which would expose sides read in the wrong order.
  EXPECT_FLOAT_EQ(vertical->padding.left, 1);
  EXPECT_FLOAT_EQ(vertical->padding.bottom, 4);
  EXPECT_FLOAT_EQ(vertical->spacing, 5);
  EXPECT_EQ(vertical->childAlignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(vertical->childControlWidth);
  EXPECT_TRUE(vertical->childForceExpandHeight);
  EXPECT_EQ(v->find("list/content")->getComponent<ContentSizeFitter>()->verticalFit,
            ContentSizeFitter::Fit::PreferredSize);

  auto* grid = v->find("list/grid")->getComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->cellSize, (Vec2{80, 90}));
  // A pair here, whereas the vertical group's spacing is a single number; the two bindings differ
  // in type under the same name.
  EXPECT_EQ(grid->spacing, (Vec2{4, 6}));
  EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerRight);
  EXPECT_EQ(grid->startAxis, GridLayoutGroup::Axis::Vertical);
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedRowCount);
  EXPECT_EQ(grid->constraintCount, 3);

  auto* bar = v->find("bar")->getComponent<Scrollbar>();
  EXPECT_EQ(bar->handle.get(), v->find("bar/handle"));
  EXPECT_EQ(bar->direction, Scrollbar::Direction::RightToLeft);

  auto* line = v->find("path")->getComponent<LineDrawer>();
  EXPECT_EQ(line->points(), (std::vector<Vec2>{{0, 0}, {10, 20}}));
  EXPECT_FLOAT_EQ(line->width(), 6);

  auto* sparks = v->find("sparks")->getComponent<ParticleEffect>();
  EXPECT_FLOAT_EQ(sparks->settingsView().rate, 40);
  EXPECT_EQ(sparks->settingsView().burst, 5);
  EXPECT_FALSE(sparks->settingsView().loop);
  EXPECT_EQ(sparks->settingsView().startColor, (Color{1, 1, 0, 1}));
  EXPECT_EQ(sparks->settingsView().gravity, (Vec2{0, -100}));
  // Building the view does not start the effect in this fixture, even with a burst configured.
  EXPECT_FALSE(sparks->isPlaying());

  // Fields apply in file order: the native size is the sprite's.
  EXPECT_EQ(v->find("native")->rect().rectSize(), (Vec2{32, 16}));

  EXPECT_NE(v->find("key")->getComponent<TouchArea>(), nullptr);
  EXPECT_NE(v->find("key")->getComponent<RectMask>(), nullptr);
}

// A picture that cannot be found is treated like a reference to a missing component: the view is
// built, the sprite stays null and the error names the field.
TEST(BuiltinTypes, AMissingPictureIsReportedWithItsField) {
  FakeClock clock;
  Engine engine(clock);
  fs::path root = fs::temp_directory_path() / ("ui_tpl_pic_" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::ofstream(root / "P.json")
      << R"({"name": "p", "children": [{"name": "i", "components": [{"type": "Image", "fields": {"sprite": "Sprite/none"}}]}]})";
  Resources resources(root);
  // Reads from the scratch root, which holds only P.json, so the lookup of Sprite/none has nothing
  // to find.
  SpriteLibrary sprites(&resources);
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  TemplateLibrary library(resources, registry, &sprites);
  std::string error;
  View* v = library.instantiate("P", engine.root(), &error);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->find("i")->getComponent<Image>()->sprite(), nullptr);
  // The path runs from the file's root through child 0 and component 0 to the field, the same form
  // that parse errors use.
  EXPECT_EQ(error, "P.json: /children/0/components/0/fields/sprite: no picture \"Sprite/none\"");
  fs::remove_all(root);
}

}  // namespace
}  // namespace lantern
