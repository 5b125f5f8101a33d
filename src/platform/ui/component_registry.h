#pragma once
// Component types known to view templates, by name, with the fields a template may set.
//
// A component declares its template fields in one place, next to its registration:
//
//   registry.add<CoinCounter>("scjinbi")
//       .field("coin", &CoinCounter::coin)              // kind follows the member's type
//       .field("label", &CoinCounter::label)            // Text* member: a view path, its Text
//       .setter("speed", &CoinCounter::setSpeed)        // called with the value
//       .field("mode", &CoinCounter::mode, {{"Fast", Mode::Fast}, {"Slow", Mode::Slow}});
//
// Register every type before the first template is parsed: a parsed template points at the
// declarations, and re-registering a name replaces them.
//
// or, to keep the list beside the members, in the class itself; add<T> calls it:
//
//   struct CoinCounter : Component {
//     int coin = 0;
//     static void declareFields(ComponentBinding<CoinCounter>& b) { b.field("coin",
//     &CoinCounter::coin); }
//   };
//   registry.add<CoinCounter>("scjinbi");
//
// The member or setter type picks the JSON form (see field_traits.h): bool, integers, float and
// double, std::string, Vec2, Vec3, Color, SpriteRef, View* / Weak<View> (a view path), a pointer or
// Weak<> to a component type (a view path; the view's component of that type), enums with a name
// table, and std::vector of numbers, strings, views or components. `custom` takes any kind and a
// function for the rare field that needs more.
//
// Registration happens at start-up on the main thread; afterwards the registry is only read, which
// is what lets templates be parsed on a worker thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/field_traits.h"
#include "platform/ui/field_value.h"

namespace lantern {

class Component;
class View;

struct FieldDecl {
  std::string name;
  FieldKind kind = FieldKind::Number;
  std::vector<std::pair<std::string, int>> enumNames;  // Enum only
  // Copies a parsed value into a component; reports problems through the context.
  std::function<void(Component&, const FieldValue&, FieldContext&)> apply;
};

class ComponentType {
 public:
  ComponentType(std::string name, std::function<Component&(View&)> create)
      : name_(std::move(name)), create_(std::move(create)) {}

  const std::string& name() const { return name_; }
  const FieldDecl* findField(std::string_view name) const;
  const std::vector<std::unique_ptr<FieldDecl>>& fields() const { return fields_; }
  // Adds a fresh component of this type to the view.
  Component& create(View& view) const { return create_(view); }

  FieldDecl& addField(std::string name, FieldKind kind);

 private:
  std::string name_;
  std::function<Component&(View&)> create_;
  std::vector<std::unique_ptr<FieldDecl>> fields_;
};

// The fluent declaration returned by ComponentRegistry::add<T>.
template <class T>
class ComponentBinding {
 public:
  explicit ComponentBinding(ComponentType& type) : type_(&type) {}

  // A data member; its type decides the JSON form.
  template <class M, class C>
  ComponentBinding& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    static_assert(!std::is_enum_v<M>, "enum members need a name table");
    FieldDecl& decl = type_->addField(std::move(name), FieldTraits<M>::kKind);
    decl.apply = [member](Component& c, const FieldValue& v, FieldContext& ctx) {
      FieldTraits<M>::assign(static_cast<T&>(c).*member, v, ctx);
    };
    return *this;
  }

  // An enum member, written in templates by name.
  template <class E, class C>
  ComponentBinding& field(std::string name, E C::*member,
                          std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    static_assert(std::is_enum_v<E>);
    FieldDecl& decl = type_->addField(std::move(name), FieldKind::Enum);
    for (const auto& [n, e] : names) decl.enumNames.emplace_back(n, static_cast<int>(e));
    decl.apply = [member](Component& c, const FieldValue& v, FieldContext&) {
      static_cast<T&>(c).*member = static_cast<E>(v.enumValue);
    };
    return *this;
  }

  // A setter taking one value (by value or const reference).
  template <class A, class C, class R>
  ComponentBinding& setter(std::string name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>, "setter of another class");
    using V = std::remove_cvref_t<A>;
    if constexpr (std::is_enum_v<V>) {
      static_assert(!std::is_enum_v<V>, "enum setters: use setter(name, fn, names)");
    } else {
      FieldDecl& decl = type_->addField(std::move(name), FieldTraits<V>::kKind);
      decl.apply = [fn](Component& c, const FieldValue& v, FieldContext& ctx) {
        V value{};
        FieldTraits<V>::assign(value, v, ctx);
        (static_cast<T&>(c).*fn)(std::move(value));
      };
    }
    return *this;
  }

  // An enum setter, written in templates by name.
  template <class E, class C, class R>
  ComponentBinding& setter(std::string name, R (C::*fn)(E),
                           std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_base_of_v<C, T>, "setter of another class");
    static_assert(std::is_enum_v<E>);
    FieldDecl& decl = type_->addField(std::move(name), FieldKind::Enum);
    for (const auto& [n, e] : names) decl.enumNames.emplace_back(n, static_cast<int>(e));
    decl.apply = [fn](Component& c, const FieldValue& v, FieldContext&) {
      (static_cast<T&>(c).*fn)(static_cast<E>(v.enumValue));
    };
    return *this;
  }

  // Any kind, applied by hand.
  ComponentBinding& custom(std::string name, FieldKind kind,
                           std::function<void(T&, const FieldValue&, FieldContext&)> fn) {
    FieldDecl& decl = type_->addField(std::move(name), kind);
    decl.apply = [fn = std::move(fn)](Component& c, const FieldValue& v, FieldContext& ctx) {
      fn(static_cast<T&>(c), v, ctx);
    };
    return *this;
  }

  // Copies the field declarations of a registered base type B (null: nothing to copy), so a
  // themed look declares only what it adds.
  template <class B>
  ComponentBinding& inherit(const ComponentType* base) {
    static_assert(std::is_base_of_v<B, T>, "inherit from a base class");
    if (!base) return *this;
    for (const auto& f : base->fields()) {
      FieldDecl& decl = type_->addField(f->name, f->kind);
      decl.enumNames = f->enumNames;
      decl.apply = f->apply;  // casts Component& to B&, which a T is
    }
    return *this;
  }

  ComponentType& type() { return *type_; }

 private:
  ComponentType* type_;
};

class ComponentRegistry {
 public:
  // Registers (or re-registers, dropping the old fields) type T under `name`. T must be
  // default-constructible and derive from Component.
  template <class T>
  ComponentBinding<T> add(std::string name) {
    auto type = std::make_unique<ComponentType>(
        name, [](View& view) -> Component& { return addComponentOf<T>(view); });
    ComponentType& ref = *type;
    types_[std::move(name)] = std::move(type);
    ComponentBinding<T> binding(ref);
    if constexpr (requires(ComponentBinding<T> & b) { T::declareFields(b); }) {
      T::declareFields(binding);
    }
    return binding;
  }

  const ComponentType* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  // Kept out of line of add<T> so this header needs only a declaration of View.
  template <class T>
  static Component& addComponentOf(View& view);

  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

// The engine's built-in types: Image, Text, CanvasGroup, LineDrawer, ParticleEffect, Button,
// ScrollView, Scrollbar, GridLayoutGroup, VerticalLayoutGroup, ContentSizeFitter.
void registerBuiltinComponents(ComponentRegistry& registry);

}  // namespace lantern

#include "platform/core/view.h"

template <class T>
lantern::Component& lantern::ComponentRegistry::addComponentOf(View& view) {
  return view.addComponent<T>();
}
