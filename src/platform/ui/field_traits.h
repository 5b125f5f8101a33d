#pragma once
// How a C++ field type is written in a template and copied out of a parsed FieldValue.
//
// FieldTraits<M>::kKind is the JSON form; FieldTraits<M>::assign fills the member. View and
// component references are resolved through the FieldContext of the instance being built, so a
// path always means a view of the same template instance.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/field_value.h"

namespace lantern {

class View;
class Component;
class Sprite;

// What a field binding may ask of the template instance being filled.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The view at a path relative to the template's root; null (and reported) when missing.
  virtual View* view(std::string_view path) = 0;
  // The component that `get` finds on the view at `path`; null (and reported, naming `type`)
  // when the view is missing or lacks it.
  virtual void* component(std::string_view path, void* (*get)(View&),
                          const std::type_info& type) = 0;
  // A picture by resource path; null (and reported) when missing.
  virtual const Sprite* sprite(std::string_view path) = 0;
  // Reports a problem with the field being applied (file and JSON path are added).
  virtual void error(std::string_view message) = 0;
};

namespace detail {

template <class T>
struct IsWeak : std::false_type {};
template <class T>
struct IsWeak<Weak<T>> : std::true_type {
  using Target = T;
};

template <class C>
void* getComponentErased(View& view);  // defined below, after view.h

template <class C>
C* resolveRef(const FieldValue& v, std::string_view text, FieldContext& ctx);

}  // namespace detail

template <class M, class Enable = void>
struct FieldTraits {
  static_assert(sizeof(M) == 0, "this member type cannot be a template field; use custom()");
};

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kKind = FieldKind::Bool;
  static void assign(bool& out, const FieldValue& v, FieldContext&) { out = v.flag; }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static constexpr FieldKind kKind = FieldKind::Int;
  static void assign(M& out, const FieldValue& v, FieldContext&) { out = static_cast<M>(v.number); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_floating_point_v<M>>> {
  static constexpr FieldKind kKind = FieldKind::Number;
  static void assign(M& out, const FieldValue& v, FieldContext&) { out = static_cast<M>(v.number); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kKind = FieldKind::String;
  static void assign(std::string& out, const FieldValue& v, FieldContext&) { out = v.text; }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr FieldKind kKind = FieldKind::Vec2;
  static void assign(Vec2& out, const FieldValue& v, FieldContext&) {
    out = Vec2{v.components[0], v.components[1]};
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr FieldKind kKind = FieldKind::Vec3;
  static void assign(Vec3& out, const FieldValue& v, FieldContext&) {
    out = Vec3{v.components[0], v.components[1], v.components[2]};
  }
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static void assign(Color& out, const FieldValue& v, FieldContext&) {
    out = Color{v.components[0], v.components[1], v.components[2], v.components[3]};
  }
};

template <>
struct FieldTraits<const Sprite*> {
  static constexpr FieldKind kKind = FieldKind::Sprite;
  static void assign(const Sprite*& out, const FieldValue& v, FieldContext& ctx) {
    out = v.isNull ? nullptr : ctx.sprite(v.text);
  }
};

// View* and pointers to components: a view path.
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_class_v<C> && !std::is_same_v<C, const Sprite>>> {
  static constexpr FieldKind kKind = FieldKind::ViewRef;
  static void assign(C*& out, const FieldValue& v, FieldContext& ctx) {
    out = v.isNull ? nullptr : detail::resolveRef<C>(v, v.text, ctx);
  }
};

template <class C>
struct FieldTraits<Weak<C>> {
  static constexpr FieldKind kKind = FieldKind::ViewRef;
  static void assign(Weak<C>& out, const FieldValue& v, FieldContext& ctx) {
    out.reset(v.isNull ? nullptr : detail::resolveRef<C>(v, v.text, ctx));
  }
};

template <class E>
struct FieldTraits<std::vector<E>,
                   std::enable_if_t<std::is_arithmetic_v<E> && !std::is_same_v<E, bool>>> {
  static constexpr FieldKind kKind = FieldKind::NumberList;
  static void assign(std::vector<E>& out, const FieldValue& v, FieldContext&) {
    out.clear();
    for (double d : v.numbers) out.push_back(static_cast<E>(d));
  }
};

template <>
struct FieldTraits<std::vector<std::string>> {
  static constexpr FieldKind kKind = FieldKind::StringList;
  static void assign(std::vector<std::string>& out, const FieldValue& v, FieldContext&) {
    out = v.texts;
  }
};

template <>
struct FieldTraits<std::vector<const Sprite*>> {
  static constexpr FieldKind kKind = FieldKind::SpriteList;
  static void assign(std::vector<const Sprite*>& out, const FieldValue& v, FieldContext& ctx) {
    out.clear();
    for (const std::string& path : v.texts) out.push_back(ctx.sprite(path));
  }
};

// Lists of views or components (pointers or weak handles): view paths.
template <class P>
struct FieldTraits<std::vector<P>,
                   std::enable_if_t<(std::is_pointer_v<P> && !std::is_same_v<P, const Sprite*>) ||
                                    detail::IsWeak<P>::value>> {
  static constexpr FieldKind kKind = FieldKind::ViewRefList;
  static void assign(std::vector<P>& out, const FieldValue& v, FieldContext& ctx) {
    out.clear();
    for (const std::string& path : v.texts) {
      P item{};
      FieldValue one;
      one.kind = FieldKind::ViewRef;
      one.text = path;
      FieldTraits<P>::assign(item, one, ctx);
      out.push_back(item);
    }
  }
};

}  // namespace lantern

#include "platform/core/view.h"

namespace lantern::detail {

template <class C>
void* getComponentErased(View& view) {
  return static_cast<void*>(view.getComponent<C>());
}

template <class C>
C* resolveRef(const FieldValue&, std::string_view path, FieldContext& ctx) {
  using Plain = std::remove_const_t<C>;
  if constexpr (std::is_same_v<Plain, View>) {
    return ctx.view(path);
  } else {
    static_assert(std::is_base_of_v<Component, Plain>, "references name views or components");
    return static_cast<C*>(ctx.component(path, &getComponentErased<Plain>, typeid(Plain)));
  }
}

}  // namespace lantern::detail
