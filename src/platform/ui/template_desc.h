#pragma once
// A parsed view template: the view tree a template file describes, with every component type
// looked up and every field value typed, but no views created yet. Parsing produces it (on any
// thread); TemplateLibrary::instantiate turns it into views on the main thread. It is immutable
// once parsed and shared between every instance made from it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/field_value.h"

namespace lantern {

class ComponentType;
struct FieldDecl;
struct ViewTemplate;

struct RectDesc {
  std::optional<std::array<float, 2>> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  std::optional<std::array<float, 3>> scale;
  std::optional<float> rotation;  // degrees, counter-clockwise
};

struct FieldDesc {
  const FieldDecl* decl = nullptr;
  FieldValue value;
  std::string jsonPath;  // "/children/0/components/1/fields/speed"
};

struct ComponentDesc {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldDesc> fields;
  std::string jsonPath;
};

struct ViewDesc {
  std::string name;
  bool active = true;
  RectDesc rect;
  std::vector<ComponentDesc> components;
  std::vector<ViewDesc> children;
  // A nested template: its root becomes this view; name, active and rect given here override the
  // nested root's, components given here are added after its own, children after its children.
  std::shared_ptr<const ViewTemplate> nested;
  bool hasName = false, hasActive = false;
  std::string jsonPath;  // "" for the file's root
};

struct ViewTemplate {
  std::string resourcePath;  // as asked for, normalised ("Prefabs/theme/Theme_Pause")
  std::string
      fileName;  // for errors, relative to the resource root ("Prefabs/theme/Theme_Pause.json")
  ViewDesc root;
  int viewCount = 0;  // views an instance creates, nested templates included
};

}  // namespace lantern
