#include "platform/ui/component_registry.h"

namespace lantern {

const FieldDecl* ComponentType::findField(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f->name == name) return f.get();
  }
  return nullptr;
}

FieldDecl& ComponentType::addField(std::string name, FieldKind kind) {
  // A second declaration of the same name replaces the first: the last word wins, as in a
  // derived type re-declaring a field of its base.
  for (auto& f : fields_) {
    if (f->name == name) {
      *f = FieldDecl{};
      f->name = std::move(name);
      f->kind = kind;
      return *f;
    }
  }
  auto decl = std::make_unique<FieldDecl>();
  decl->name = std::move(name);
  decl->kind = kind;
  fields_.push_back(std::move(decl));
  return *fields_.back();
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

}  // namespace lantern
