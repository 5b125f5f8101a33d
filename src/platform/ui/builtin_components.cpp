// The engine's own component types, as templates name them.
#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/touch_area.h"

namespace lantern {

namespace {

// One table for Text's alignment and for the childAlignment of both layout groups, so the nine
// names mean the same in each. It is a namespace constant, so the array behind the list lasts as
// long as the program.
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

// T has to derive from Graphic, because the setters bound here are Graphic's own members. Each
// drawable type below passes its binding through this first and then adds what is particular to
// it.
template <class T>
void graphicFields(ComponentBinding<T>& b) {
  b.setter("color", &Graphic::setColor).setter("raycastTarget", &Graphic::setRaycastTarget);
}

// [left, right, top, bottom]
template <class T>
void paddingField(ComponentBinding<T>& b) {
  // The count is checked before anything is written, so a list of the wrong length reports an
  // error and leaves the padding as it was. For example, [10, 20, 5, 0] sets 10 on the left, 20 on
  // the right, 5 on top and 0 at the bottom, while [10, 20] changes nothing.
  b.custom("padding", FieldKind::NumberList, [](T& g, const FieldValue& v, FieldContext& ctx) {
    if (v.numbers.size() != 4) {
      ctx.error("expected [left, right, top, bottom]");
      return;
    }
    g.padding = Padding{static_cast<float>(v.numbers[0]), static_cast<float>(v.numbers[1]),
                        static_cast<float>(v.numbers[2]), static_cast<float>(v.numbers[3])};
  });
  // The alignment is bound here as well, so a T given to this helper needs a childAlignment member
  // of type TextAnchor besides its padding.
  b.field("childAlignment", &T::childAlignment, kAnchors);
}

// A binding is kept in a local where graphicFields has to be applied to it; the types that are not
// passed through that helper are chained straight from add.
void registerGraphics(ComponentRegistry& r) {
  auto image = r.add<Image>("Image");
  graphicFields(image);
  image
      .custom("sprite", FieldKind::Sprite,
              [](Image& i, const FieldValue& v, FieldContext& ctx) {
                // A null in the template clears the sprite without a lookup; only a name goes to
                // the context to be resolved.
                i.setSprite(v.isNull ? static_cast<const Sprite*>(nullptr) : ctx.sprite(v.text));
              })
      .setter("type", &Image::setType,
              {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}})
      .setter("fillMethod", &Image::setFillMethod,
              {{"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}})
      .setter("fillAmount", &Image::setFillAmount)
      .setter("fillOrigin", &Image::setFillOrigin)
      .setter("fillClockwise", &Image::setFillClockwise)
      .setter("preserveAspect", &Image::setPreserveAspect)
      .custom("nativeSize", FieldKind::Bool, [](Image& i, const FieldValue& v, FieldContext&) {
        // This is an action and not a stored property: true calls setNativeSize when the field is
        // applied, and false does nothing, so it cannot undo an earlier true.
        if (v.flag) i.setNativeSize();
      });

  auto text = r.add<Text>("Text");
  graphicFields(text);
  text.setter("text", &Text::setText)
      .custom("font", FieldKind::String,
              [](Text& t, const FieldValue& v, FieldContext& ctx) {
                // setFont reports an unknown font by returning false, which becomes an error
                // naming the font, so a misspelt name shows up when the template is read.
                if (!t.setFont(std::string_view(v.text))) ctx.error("no font \"" + v.text + "\"");
              })
      .setter("fontSize", &Text::setFontSize)
      .setter("alignment", &Text::setAlignment, kAnchors)
      .setter("wrap", &Text::setWrap)
      .setter("lineSpacing", &Text::setLineSpacing)
      .setter("outline", &Text::setOutline)
      .setter("outlineColor", &Text::setOutlineColor)
      .setter("outlineWidth", &Text::setOutlineWidth);

  // This type does not go through graphicFields, so color and raycastTarget are not among the
  // fields bound for it here.
  r.add<CanvasGroup>("CanvasGroup")
      .setter("alpha", &CanvasGroup::setAlpha)
      .setter("interactable", &CanvasGroup::setInteractable)
      .setter("blocksRaycasts", &CanvasGroup::setBlocksRaycasts)
      .setter("ignoreParentGroups", &CanvasGroup::setIgnoreParentGroups);

  // These two are registered by name alone: a template can put them on a view, but no field is
  // bound for them here.
  r.add<RectMask>("RectMask");
  r.add<CachedLayer>("CachedLayer");

  auto line = r.add<LineDrawer>("LineDrawer");
  graphicFields(line);
  line.setter("width", &LineDrawer::setWidth)
      .custom("points", FieldKind::NumberList,
              [](LineDrawer& l, const FieldValue& v, FieldContext& ctx) {
                // An odd count is refused before the points are touched, so the line keeps those
                // it had. An empty list passes this test and sets an empty line.
                if (v.numbers.size() % 2 != 0) {
                  ctx.error("expected pairs of numbers [x0, y0, x1, y1, ...]");
                  return;
                }
                std::vector<Vec2> points;
                // Steps through the list two numbers at a time: [0, 0, 10, 5] is read at i = 0 and
                // i = 2 and gives the points (0, 0) and (10, 5).
                for (std::size_t i = 0; i + 1 < v.numbers.size(); i += 2) {
                  points.push_back(
                      Vec2{static_cast<float>(v.numbers[i]), static_cast<float>(v.numbers[i + 1])});
                }
                l.setPoints(std::move(points));
              });

  using P = ParticleEffect;
  auto particles = r.add<P>("ParticleEffect");
  graphicFields(particles);
  particles.custom("sprite", FieldKind::Sprite, [](P& p, const FieldValue& v, FieldContext& ctx) {
    // As with Image, null clears the sprite and only a name is looked up.
    p.setSprite(v.isNull ? nullptr : ctx.sprite(v.text));
  });
  // The emitter settings, each by its own name.
  auto number = [&](const char* name, float P::Settings::*m) {
    // The inner lambda keeps its own copy of the member pointer, because it can be called after
    // this helper has returned. The outer one may hold the binding by reference, since it is
    // called only within this function.
    particles.custom(name, FieldKind::Number, [m](P& p, const FieldValue& v, FieldContext&) {
      // The value goes straight into the settings object that settings() hands out, with no setter
      // in between. The fields of a Min and Max pair are therefore written one at a time, each
      // without regard to the other.
      p.settings().*m = static_cast<float>(v.number);
    });
  };
  number("duration", &P::Settings::duration);
  number("rate", &P::Settings::rate);
  number("lifetimeMin", &P::Settings::lifetimeMin);
  number("lifetimeMax", &P::Settings::lifetimeMax);
  number("speedMin", &P::Settings::speedMin);
  number("speedMax", &P::Settings::speedMax);
  number("direction", &P::Settings::direction);
  number("spread", &P::Settings::spread);
  number("startSize", &P::Settings::startSize);
  number("endSize", &P::Settings::endSize);
  number("emitRadius", &P::Settings::emitRadius);
  auto integer = [&](const char* name, int P::Settings::*m) {
    particles.custom(name, FieldKind::Int, [m](P& p, const FieldValue& v, FieldContext&) {
      // The cast drops a fraction and does not round, so 2.9 would be stored as 2.
      p.settings().*m = static_cast<int>(v.number);
    });
  };
  integer("burst", &P::Settings::burst);
  integer("maxParticles", &P::Settings::maxParticles);
  auto flag = [&](const char* name, bool P::Settings::*m) {
    particles.custom(name, FieldKind::Bool,
                     [m](P& p, const FieldValue& v, FieldContext&) { p.settings().*m = v.flag; });
  };
  flag("loop", &P::Settings::loop);
  flag("playOnAwake", &P::Settings::playOnAwake);
  flag("ambient", &P::Settings::ambient);
  auto colour = [&](const char* name, Color P::Settings::*m) {
    particles.custom(name, FieldKind::Color, [m](P& p, const FieldValue& v, FieldContext& ctx) {
      // A colour needs more than a cast, so FieldTraits does the conversion; it is given the
      // context too, unlike the number, integer and flag helpers, which ignore theirs.
      FieldTraits<Color>::assign(p.settings().*m, v, ctx);
    });
  };
  colour("startColor", &P::Settings::startColor);
  colour("endColor", &P::Settings::endColor);
  // The only setting bound as a Vec2, so it is written out here without a helper of its own.
  particles.custom("gravity", FieldKind::Vec2, [](P& p, const FieldValue& v, FieldContext& ctx) {
    FieldTraits<Vec2>::assign(p.settings().gravity, v, ctx);
  });
}

// Most fields here are bound as plain members, so applying a template writes the value and runs no
// setter. A Button with interactable set to false in its template takes on the disabled look only
// when its awake or update next calls refreshLook.
void registerControls(ComponentRegistry& r) {
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("transition", &Button::transition,
             {{"None", Button::Transition::None},
              {"ColorTint", Button::Transition::ColorTint},
              {"SpriteSwap", Button::Transition::SpriteSwap}})
      .field("targetGraphic", &Button::targetGraphic)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("pressedSprite", &Button::pressedSprite)
      .field("disabledSprite", &Button::disabledSprite)
      .field("pressedOffset", &Button::pressedOffset);

  r.add<ScrollView>("ScrollView")
      .field("content", &ScrollView::content)
      .field("viewport", &ScrollView::viewport)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical)
      .field("movementType", &ScrollView::movementType,
             {{"Unrestricted", ScrollView::Movement::Unrestricted},
              {"Elastic", ScrollView::Movement::Elastic},
              {"Clamped", ScrollView::Movement::Clamped}})
      .field("elasticity", &ScrollView::elasticity)
      .field("inertia", &ScrollView::inertia)
      .field("decelerationRate", &ScrollView::decelerationRate)
      .field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
      .field("verticalScrollbar", &ScrollView::verticalScrollbar);

  // The value and size go through setters, unlike handle and direction, so a template's numbers
  // take the same path as a call from code. Binding them as plain fields would bypass whatever
  // those setters do.
  r.add<Scrollbar>("Scrollbar")
      .field("handle", &Scrollbar::handle)
      .field("direction", &Scrollbar::direction,
             {{"LeftToRight", Scrollbar::Direction::LeftToRight},
              {"RightToLeft", Scrollbar::Direction::RightToLeft},
              {"BottomToTop", Scrollbar::Direction::BottomToTop},
              {"TopToBottom", Scrollbar::Direction::TopToBottom}})
      .setter("value", &Scrollbar::setValue)
      .setter("size", &Scrollbar::setSize);

  // Registered by name alone, with no fields bound here.
  r.add<TouchArea>("TouchArea");
}

void registerLayout(ComponentRegistry& r) {
  // Both layout groups take padding and childAlignment from paddingField, so a change there
  // affects the two alike.
  auto vertical = r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
  paddingField(vertical);
  vertical.field("spacing", &VerticalLayoutGroup::spacing)
      .field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
      .field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
      .field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
      .field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);

  using G = GridLayoutGroup;
  auto grid = r.add<G>("GridLayoutGroup");
  paddingField(grid);
  // The constraint and its count are separate fields and neither sets the other: a template that
  // asks for FixedColumnCount without a constraintCount gets the count GridLayoutGroup starts
  // with.
  grid.field("cellSize", &G::cellSize)
      .field("spacing", &G::spacing)
      .field("startCorner", &G::startCorner,
             {{"UpperLeft", G::Corner::UpperLeft},
              {"UpperRight", G::Corner::UpperRight},
              {"LowerLeft", G::Corner::LowerLeft},
              {"LowerRight", G::Corner::LowerRight}})
      .field("startAxis", &G::startAxis,
             {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}})
      .field("constraint", &G::constraint,
             {{"Flexible", G::Constraint::Flexible},
              {"FixedColumnCount", G::Constraint::FixedColumnCount},
              {"FixedRowCount", G::Constraint::FixedRowCount}})
      .field("constraintCount", &G::constraintCount);

  using F = ContentSizeFitter;
  // One table serves both axes. Unlike kAnchors it is a local, so the array behind it is promised
  // only until this function returns, and nothing may hold on to the list itself after that.
  const std::initializer_list<std::pair<const char*, F::Fit>> fits = {
      {"Unconstrained", F::Fit::Unconstrained}, {"PreferredSize", F::Fit::PreferredSize}};
  r.add<F>("ContentSizeFitter")
      .field("horizontalFit", &F::horizontalFit, fits)
      .field("verticalFit", &F::verticalFit, fits);
}

}  // namespace

// The one entry point of these registrations, to be called before a template that names one of
// these types is read. A new engine type has to be added in one of the three helpers to be reached
// from here.
void registerBuiltinComponents(ComponentRegistry& registry) {
  registerGraphics(registry);
  registerControls(registry);
  registerLayout(registry);
}

}  // namespace lantern
