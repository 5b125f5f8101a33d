/*
 * Feeds made-up pointers, SDL events and keys into an InputSystem over a small view tree and
 * checks which views hear them, and in which order. A typical test builds views under the engine's
 * root, sends input, then runs frame(), which steps the fake clock and lets the engine handle what
 * was sent. Recording components append to the shared log_, so one comparison covers both the
 * events and their order. Positions are canvas units with (0, 0) at the centre and y growing
 * upwards.
 */
#include "platform/ui/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_area.h"

namespace lantern {
namespace {

// Writes "<view>:<event>" for each pointer event its view receives.
struct Recorder : Component, PointerHandler {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void note(const char* what) { log->push_back(view().name() + ":" + what); }
  void onPointerDown(const PointerEvent&) override { note("down"); }
  void onPointerUp(const PointerEvent&) override { note("up"); }
  void onPointerClick(const PointerEvent&) override { note("click"); }
  void onPointerEnter(const PointerEvent&) override { note("enter"); }
  void onPointerExit(const PointerEvent&) override { note("exit"); }
};

// Logs presses and slide-ins, and keeps the event's covered flag in the text so that a test can
// tell an open touch area from one under another view.
struct Key : TouchArea {
  std::vector<std::string>* log;
  explicit Key(std::vector<std::string>* l) : log(l) {}
  void onTouchPressed(const PointerEvent& e) override {
    log->push_back(view().name() + (e.covered ? ":pressed(covered)" : ":pressed"));
  }
  void onTouchEnteredWhileHeld(const PointerEvent& e) override {
    log->push_back(view().name() + (e.covered ? ":entered(covered)" : ":entered"));
  }
};

class InputTest : public ::testing::Test {
 protected:
  // A view with a raycast-target image, centred at `at` with the given size.
  View& box(View& parent, const std::string& name, Vec2 at, Vec2 size = {200, 200}) {
    View& v = parent.createChild(name);
    v.rect().setAnchoredPosition(at);
    v.rect().setSizeDelta(size);
    // An Image is a raycast target unless told otherwise, so adding one is what lets raycast()
    // find the view.
    v.addComponent<Image>();
    return v;
  }
  View& recorded(View& parent, const std::string& name, Vec2 at, Vec2 size = {200, 200}) {
    View& v = box(parent, name, at, size);
    v.addComponent<Recorder>(&log_);
    return v;
  }
  void frame() {
    clock_.step(1.0 / 60);
    engine_.frame();
  }
  void tap(Vec2 at) {
    // Down and up go in separate frames, so the press has been handled before the release is sent.
    input_.pointerDown(at);
    frame();
    input_.pointerUp(at);
    frame();
  }

  // Declaration order matters: engine_ takes clock_ and input_ takes engine_ in their
  // initialisers, so each must stand after what it is built on.
  FakeClock clock_;
  Engine engine_{clock_};
  InputSystem input_{engine_};
  std::vector<std::string> log_;
};

TEST_F(InputTest, RaycastFindsTheTopmostViewThatAcceptsInput) {
  View& root = engine_.root();
  // In x, under covers -300..300, over 0..200 and child -300..-100, so (-50, 0) falls between the
  // upper two and must reach under.
  View& under = box(root, "under", {0, 0}, {600, 600});
  View& over = box(root, "over", {100, 0});      // later sibling: drawn on top
  View& child = box(under, "child", {-200, 0});  // child of the lower one
  View& off = box(root, "off", {-200, 0});       // on top of child, but inactive
  off.setActive(false);
  View& ghost = box(root, "ghost", {0, 200});  // image that ignores raycasts
  ghost.getComponent<Image>()->setRaycastTarget(false);
  View& passThrough = box(root, "passThrough", {200, 200});
  passThrough.addComponent<CanvasGroup>().setBlocksRaycasts(false);
  View& masked = box(root, "masked", {0, -250}, {100, 100});
  masked.addComponent<RectMask>();
  // Centred at y = -250 - 100 = -350 and 300 tall, this box spans -500..-200, while its mask spans
  // -300..-200. So (0, -250) hits it, and (0, -350) hits nothing: the mask cuts it off there and
  // under already ends at -300.
  box(masked, "clipped", {0, -100}, {100, 300});  // reaches out below its mask

  struct Case {
    Vec2 at;
    View* expected;
  } cases[] = {
      {{100, 0}, &over},
      {{-50, 0}, &under},
      {{-200, 0}, &child},
      {{0, 200}, &under},
      {{200, 200}, &under},
      {{0, -250}, nullptr /* set below */},
      {{0, -350}, nullptr /* only the clipped part of the child is here */},
      {{500, 900}, nullptr},
  };
  // Index 5 is the (0, -250) row, so it has to change if a row is added above that one.
  cases[5].expected = masked.find("clipped");  // inside the mask: the child on top
  for (const Case& c : cases) {
    View* hit = input_.raycast(c.at);
    EXPECT_EQ(hit, c.expected) << c.at.x << "," << c.at.y << " hit "
                               << (hit ? hit->name() : "none");
  }
}

TEST_F(InputTest, DownUpAndClickGoToTheHandlerAboveTheHitView) {
  View& button = recorded(engine_.root(), "button", {0, 0}, {400, 200});
  box(button, "icon", {-100, 0}, {100, 100});  // no handler of its own
  recorded(engine_.root(), "other", {0, 500});

  // The tap lands on the icon, which spans x -150..-50 but has no handler, so the events climb to
  // the button that holds it. The exit after the click is the lifted finger leaving the view.
  tap({-100, 0});
  EXPECT_EQ(log_, (std::vector<std::string>{"button:enter", "button:down", "button:up",
                                            "button:click", "button:exit"}));
  log_.clear();
  // Released over another view: up to the pressed one, no click anywhere.
  input_.pointerDown({0, 0});
  input_.pointerMove({0, 500});
  input_.pointerUp({0, 500});
  frame();
  // The view that took the press gets the up even though the pointer is elsewhere by then; the
  // view under the release sees an enter and an exit but no up.
  EXPECT_EQ(log_, (std::vector<std::string>{"button:enter", "button:down", "button:exit",
                                            "other:enter", "button:up", "other:exit"}));
}

TEST_F(InputTest, EnterAndExitFollowAHeldPointerAcrossViews) {
  recorded(engine_.root(), "a", {-300, 0});
  recorded(engine_.root(), "b", {300, 0});
  input_.pointerDown({-300, 0});
  frame();
  EXPECT_TRUE(input_.isHeld());
  EXPECT_EQ(input_.touchCount(), 1);
  // The boxes cover x -400..-200 and 200..400, so the middle belongs to neither: the first hears
  // its exit a frame before the second hears its enter.
  input_.pointerMove({0, 0});
  frame();
  input_.pointerMove({300, 0});
  frame();
  EXPECT_EQ(input_.pointerPosition(), (Vec2{300, 0}));
  input_.pointerMove({-300, 0});
  input_.pointerUp({-300, 0});
  frame();
  EXPECT_FALSE(input_.isHeld());
  // Leaving the pressed view and coming back does not spoil the click: what counts is that the
  // release is over the view that was pressed. The other view was entered while held but not
  // pressed, so it gets no down or up.
  EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "b:exit",
                                            "a:enter", "a:up", "a:click", "a:exit"}));
}

TEST_F(InputTest, EachFingerIsItsOwnPointer) {
  recorded(engine_.root(), "a", {-300, 0});
  recorded(engine_.root(), "b", {300, 0});
  input_.pointerDown({-300, 0}, 0);
  input_.pointerDown({300, 0}, 1);
  frame();
  EXPECT_EQ(input_.touchCount(), 2);
  EXPECT_EQ(input_.pointerPosition(), (Vec2{300, 0}));  // the latest
  // Lifting the older finger ends its own press with a click, and leaves the position with the
  // finger that is still down.
  input_.pointerUp({-300, 0}, 0);
  frame();
  EXPECT_EQ(input_.touchCount(), 1);
  EXPECT_EQ(input_.pointerPosition(), (Vec2{300, 0}));
  input_.pointerUp({300, 0}, 1);
  input_.pointerUp({300, 0}, 1);  // a second up of the same finger is ignored
  frame();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"a:enter", "a:down", "b:enter", "b:down", "a:up",
                                            "a:click", "a:exit", "b:up", "b:click", "b:exit"}));
}

TEST_F(InputTest, AnOpenPanelsMaskStopsClicksBelowIt) {
  View& button = box(engine_.root(), "play", {0, 0}, {400, 200});
  int clicks = 0;
  button.addComponent<Button>().onClick.subscribe([&] { ++clicks; });
  tap({0, 0});
  EXPECT_EQ(clicks, 1);

  // The panel: a full-screen translucent mask with the panel's own button on it.
  View& mask = box(engine_.root(), "mask", {0, 0}, {1080, 1920});
  // The mask stops the tap although it is translucent and has no handler: what counts is that its
  // image is a raycast target, not how opaque it is, and a hit on it does not fall through to the
  // button below.
  mask.getComponent<Image>()->setColor(Color{0, 0, 0, 0.6f});
  View& close = box(mask, "close", {0, 600});
  int closes = 0;
  close.addComponent<Button>().onClick.subscribe([&] { ++closes; });
  tap({0, 0});
  tap({0, 600});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(closes, 1);

  // The raycast passes over an inactive view, so the same point reaches the button again.
  mask.setActive(false);
  tap({0, 0});
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, TouchAreasHearPressesAndEntriesEvenUnderAPanel) {
  View& wheel = engine_.root().createChild("wheel");
  wheel.rect().setSizeDelta({800, 800});
  // The keys have no Image, unlike the views box() makes: a touch area hears pointers without a
  // picture to hit.
  View& keyA = wheel.createChild("A");
  keyA.rect().setAnchoredPosition({-200, 0});
  keyA.addComponent<Key>(&log_);
  View& keyB = wheel.createChild("B");
  keyB.rect().setAnchoredPosition({200, 0});
  keyB.addComponent<Key>(&log_);

  input_.pointerDown({-200, 0});
  input_.pointerMove({0, 0});
  input_.pointerMove({200, 0});
  input_.pointerMove({210, 0});  // still inside B: no second entry
  input_.pointerUp({210, 0});
  frame();
  EXPECT_EQ(log_, (std::vector<std::string>{"A:pressed", "B:entered"}));

  log_.clear();
  // The mask is a later sibling of wheel and fills the canvas, so it is the topmost view over both
  // keys. They still hear the pointer, and the covered flag is how a handler learns that something
  // lies above it.
  box(engine_.root(), "mask", {0, 0}, {1080, 1920});
  input_.pointerDown({200, 0});
  input_.pointerMove({-200, 0});
  input_.pointerUp({-200, 0});
  frame();
  EXPECT_EQ(log_, (std::vector<std::string>{"B:pressed(covered)", "A:entered(covered)"}));

  // A hovering mouse is not "held": no entries.
  log_.clear();
  input_.pointerMove({200, 0}, kMousePointer);
  frame();
  EXPECT_TRUE(log_.empty());
}

TEST_F(InputTest, DisabledButtonsShowTheirLookAndIgnoreClicks) {
  View& v = box(engine_.root(), "hint", {0, 0});
  v.getComponent<Image>()->setColor(Color{1, 0.5f, 1, 1});
  Button& b = v.addComponent<Button>();
  int clicks = 0;
  b.onClick.subscribe([&] { ++clicks; });

  input_.pointerDown({0, 0});
  frame();
  EXPECT_EQ(b.look(), Button::Look::Pressed);
  // The pressed look multiplies the image's own colour instead of replacing it: 0.5 * 0.78 = 0.39
  // for green. The original has to be kept aside, as the release must bring it back exactly.
  EXPECT_FLOAT_EQ(v.getComponent<Image>()->color().g, 0.5f * 0.78f);
  input_.pointerUp({0, 0});
  frame();
  EXPECT_EQ(b.look(), Button::Look::Normal);
  EXPECT_EQ(v.getComponent<Image>()->color(), (Color{1, 0.5f, 1, 1}));
  EXPECT_EQ(clicks, 1);

  // A group above that is not interactable (a panel still fading in).
  CanvasGroup& group = engine_.root().addComponent<CanvasGroup>();
  // The group sits on the root, so it switches the button off although the button's own flag is
  // still on.
  group.setInteractable(false);
  tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b.look(), Button::Look::Disabled);
  EXPECT_FLOAT_EQ(v.getComponent<Image>()->color().a, 0.5f);
  group.setInteractable(true);
  b.setInteractable(false);
  // A click() from code obeys the same rule as a tap: while the button is off, onClick must not
  // fire.
  b.click();
  EXPECT_EQ(clicks, 1);
  b.setInteractable(true);
  // No frame has run since the last tap, so the setters alone must bring the normal colour back.
  EXPECT_EQ(v.getComponent<Image>()->color(), (Color{1, 0.5f, 1, 1}));
}

// A wide panel button that cannot be pressed shows a solid grey face of its own under the tint,
// and its live face comes back with the press.
TEST_F(InputTest, ATintedButtonShowsItsDisabledFaceWhileItCannotBePressed) {
  SpriteLibrary sprites;
  auto svg = [](const char* fill) {
    const std::string text = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)") +
                             "<rect width=\"4\" height=\"4\" fill=\"" + fill + "\"/></svg>";
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  const Sprite* live = sprites.addPicture("face_live", svg("#40b050"), true);
  const Sprite* grey = sprites.addPicture("face_grey", svg("#c0c0c0"), true);
  // Without these stops, two failed pictures would both be null and the sprite comparisons below
  // would pass without proving anything.
  ASSERT_NE(live, nullptr);
  ASSERT_NE(grey, nullptr);
  View& v = box(engine_.root(), "watch", {0, 0});
  Image& face = *v.getComponent<Image>();
  face.setSprite(live);
  Button& b = v.addComponent<Button>();
  // Disabled before its look is given (a panel switching its button off as it is built).
  b.setInteractable(false);
  frame();
  EXPECT_LT(face.color().a, 1.0f) << "the default look: see-through";
  // Giving the look to a button that is already disabled takes effect at once, with no frame in
  // between, and the white tint replaces the see-through one.
  b.setDisabledLook(grey, Color{1, 1, 1, 1});
  EXPECT_EQ(face.sprite(), grey);
  EXPECT_EQ(face.color(), Color::white()) << "solid, not see-through";
  b.setInteractable(true);
  frame();
  EXPECT_EQ(face.sprite(), live);
  // A second round off and on shows that the live sprite is still remembered after the grey one
  // has been on the face.
  b.setInteractable(false);
  frame();
  EXPECT_EQ(face.sprite(), grey);
  b.setInteractable(true);
  frame();
  EXPECT_EQ(face.sprite(), live);
  input_.pointerDown({0, 0});
  frame();
  EXPECT_EQ(b.look(), Button::Look::Pressed);
  EXPECT_EQ(face.sprite(), live) << "the press tints the live face";
  input_.pointerUp({0, 0});
  frame();
  EXPECT_EQ(face.sprite(), live);
}

// A face drawn lower in its pressed look carries what is written on it: the button's child views
// move by its pressed offset while it is held over it, and come back exactly when it is released
// or the pointer leaves; a button without an offset leaves them where they are.
TEST_F(InputTest, APressedFaceCarriesItsLabelByItsPressedOffset) {
  struct Case {
    Vec2 offset;
    Vec2 held;
  };
  // The second value is how far the children must have moved while held; the last case has no
  // offset and expects no move.
  for (const Case& c : {Case{{0, -8}, {0, -8}}, Case{{3, 2}, {3, 2}}, Case{{}, {}}}) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
    View& v = box(engine_.root(), "play", {0, 0});
    Button& b = v.addComponent<Button>();
    b.pressedOffset = c.offset;
    View& label = v.createChild("label");
    label.rect().setAnchoredPosition({0, 8});
    View& icon = v.createChild("icon");
    icon.rect().setAnchoredPosition({-50, 0});
    frame();

    input_.pointerDown({0, 0});
    frame();
    ASSERT_EQ(b.look(), Button::Look::Pressed);
    // In the first case the label goes from y = 8 to 8 - 8 = 0. The icon starts elsewhere, which
    // shows that the offset is added to each child's own place.
    EXPECT_EQ(label.rect().anchoredPosition(), (Vec2{0, 8} + c.held));
    EXPECT_EQ(icon.rect().anchoredPosition(), (Vec2{-50, 0} + c.held));
    // The button ends at y = 100, so this point is off it while the pointer is still held.
    input_.pointerMove({0, 400});
    frame();
    EXPECT_EQ(label.rect().anchoredPosition(), (Vec2{0, 8})) << "off the button: resting";
    input_.pointerMove({0, 0});
    frame();
    EXPECT_EQ(label.rect().anchoredPosition(), (Vec2{0, 8} + c.held)) << "back over it: pressed";
    input_.pointerUp({0, 0});
    frame();
    EXPECT_EQ(b.look(), Button::Look::Normal);
    EXPECT_EQ(label.rect().anchoredPosition(), (Vec2{0, 8}));
    EXPECT_EQ(icon.rect().anchoredPosition(), (Vec2{-50, 0}));
    // Each case builds its button at the same spot, so the old one has to be gone before the next
    // is made.
    v.destroy();
    frame();
  }
}

TEST_F(InputTest, PixelsAndSdlEventsArriveInCanvasUnits) {
  // A 540 x 960 window: half a pixel per canvas unit.
  input_.setCanvasMapping(CanvasScaler().map(540, 960));
  View& corner = recorded(engine_.root(), "corner", {-440, 860});  // top-left corner
  (void)corner;

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  // Window pixels start at the top left with y growing downwards. At two canvas units per pixel,
  // (50, 50) becomes x = 50 * 2 - 540 = -440 and y = 960 - 50 * 2 = 860, the middle of the corner
  // box.
  down.button.x = 50;
  down.button.y = 50;
  input_.handleSdlEvent(down);
  frame();
  EXPECT_EQ(input_.pointerPosition(), (Vec2{-440, 860}));
  EXPECT_TRUE(input_.isHeld());
  EXPECT_TRUE(input_.pointerDownThisFrame());

  // Copied from the down event, so the release has the same button and pixel and ends in a click.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input_.handleSdlEvent(up);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  // SDL gives finger positions as fractions of the window, so this is its middle, here pixel (270,
  // 480).
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  input_.handleSdlEvent(finger);
  frame();
  EXPECT_EQ(input_.touchCount(), 1);
  EXPECT_EQ(input_.pointerPosition(), (Vec2{0, 0}));
  EXPECT_FALSE(input_.pointerDownThisFrame() && input_.touchCount() == 2);

  // The same finger id as in the SDL event, so this call ends that touch.
  input_.pointerUpPixels({270, 480}, 3);
  frame();
  EXPECT_EQ(input_.touchCount(), 0);
  // There is no exit at the end: a released mouse still rests over the corner, unlike a lifted
  // finger. The touch at the centre meets no view and adds nothing.
  EXPECT_EQ(log_,
            (std::vector<std::string>{"corner:enter", "corner:down", "corner:up", "corner:click"}));
}

TEST_F(InputTest, FollowsTheRenderersMappingAsTheWindowChanges) {
  NullRenderer renderer(Vec2{1080, 960});  // wider than the canvas: bars on the sides
  input_.followRenderer(&renderer);
  const Vec2 px{700, 100};
  input_.pointerDownPixels(px);
  frame();
  // The expected point comes from the renderer's own mapping, which proves that input converts
  // pixels with it.
  EXPECT_EQ(input_.pointerPosition(), renderer.mapping().pixelToCanvas(px));
  SDL_Event finger{};
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.fingerId = 0;
  // The fraction spans the whole window, side bars included, and its middle is still the canvas
  // centre.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  input_.handleSdlEvent(finger);
  frame();
  EXPECT_EQ(input_.pointerPosition(), (Vec2{0, 0}));
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
  int fired = 0;
  input_.backKey.subscribe([&] { ++fired; });
  // No key-up is sent, so the flag has to clear itself in the next frame.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    input_.handleSdlEvent(ev);
    frame();
    EXPECT_TRUE(input_.backKeyDown());
    frame();
    EXPECT_FALSE(input_.backKeyDown());
  }
  input_.backPressed();
  frame();
  EXPECT_TRUE(input_.backKeyDown());
  // Two keys and one backPressed() call fire once each: 2 + 1 = 3.
  EXPECT_EQ(fired, 3);
}

TEST_F(InputTest, F5IsTheReloadKeyAndNotTheBackKey) {
  int reloads = 0, backs = 0;
  input_.reloadKey.subscribe([&] { ++reloads; });
  input_.backKey.subscribe([&] { ++backs; });
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_F5;
  input_.handleSdlEvent(ev);
  EXPECT_EQ(reloads, 0) << "keys wait for the input phase";
  frame();
  EXPECT_TRUE(input_.reloadKeyDown());
  EXPECT_EQ(reloads, 1);
  ev.key.repeat = 1;  // a held key repeats, but one reload is enough
  input_.handleSdlEvent(ev);
  frame();
  // The first press lasted its one frame and the repeat did not count as a new one.
  EXPECT_FALSE(input_.reloadKeyDown());
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(backs, 0);
}

}  // namespace
}  // namespace lantern
