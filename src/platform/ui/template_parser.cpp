/*
 * Turns the JSON text of a view template into a ViewTemplate, or into one error string that names
 * the file, the place and the problem. parseTemplate reads the text, then a Parser walks views,
 * components and fields recursively and checks field values against the kinds declared in the
 * registry. References to views are gathered on the way and checked once the tree is complete,
 * since a field may name a view that comes later. The first problem is thrown as a ParseFailure
 * and caught in parseTemplate, so a half-built template is not handed out.
 */
#include "platform/ui/template_parser.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/res/json_read.h"
#include "platform/ui/component_registry.h"

namespace lantern {

// Ordered: fields are applied in the order the file gives them (a sprite before the native size
// that reads it).
using json = nlohmann::ordered_json;

namespace {

// Thrown only inside this file: the first problem ends the parse.
struct ParseFailure {
  // The place in the JSON: keys and array indexes joined by slashes, built up as the parser
  // descends.
  std::string path;
  std::string message;
};

// As it does not return, callers can go on using a value right after its check without an else
// branch.
[[noreturn]] void fail(std::string path, std::string message) {
  throw ParseFailure{std::move(path), std::move(message)};
}

std::string jsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::string:
      return "string";
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    case json::value_t::discarded:
      return "nothing";
    // Covers the library's signed, unsigned and floating kinds, which a template's author need not
    // tell apart.
    default:
      return "number";
  }
}

[[noreturn]] void expected(const std::string& path, std::string_view what, const json& got) {
  fail(path, fmt::format("expected {}, got {}", what, jsonKind(got)));
}

float number(const json& j, const std::string& path) {
  // The kind is checked before the conversion, so the message can tell a wrong type from a number
  // that does not fit a float.
  if (!j.is_number()) expected(path, "number", j);
  float out = 0;
  if (!jsonNumber(j, out)) fail(path, "number out of range");
  return out;
}

// Reads minCount to N numbers. Elements not given stay 0, so [4, 5] read with N 3 gives {4, 5, 0};
// a caller that wants another default has to look at the size of the JSON array.
template <std::size_t N>
std::array<float, N> numbers(const json& j, const std::string& path, std::size_t minCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > N) {
    expected(path,
             minCount == N ? fmt::format("array of {} numbers", N)
                           : fmt::format("array of {} to {} numbers", minCount, N),
             j);
  }
  std::array<float, N> out{};
  for (std::size_t i = 0; i < j.size(); ++i) out[i] = number(j[i], fmt::format("{}/{}", path, i));
  return out;
}

// Returns -1 for a character that is not a hex digit; the caller must check before combining two
// digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::array<float, 4> color(const json& j, const std::string& path) {
  static constexpr const char* kWhat =
      "colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)";
  // Alpha stays 1 when the file gives only three components.
  std::array<float, 4> rgba{1, 1, 1, 1};
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      fail(path, fmt::format("expected {}", kWhat));
    // Takes two digits a step, with i + 1 skipping the '#'. For "#FF8000", i = 2 reads "80", which
    // is 128, and stores about 0.502 in rgba[1]. The length check above leaves only odd sizes, so
    // the second digit of a pair is there.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) fail(path, fmt::format("bad hex digit in colour \"{}\"", s));
      rgba[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return rgba;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) expected(path, kWhat, j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    std::string p = fmt::format("{}/{}", path, i);
    rgba[i] = number(j[i], p);
    // Reported with the element's own path, so the message points at the component and not at the
    // whole colour.
    if (rgba[i] < 0 || rgba[i] > 1) fail(p, "colour component outside 0..1");
  }
  return rgba;
}

// Returns a double because FieldValue keeps Int and Number in the same member. A whole number
// written as 3.0 passes and 3.5 fails. The range is symmetric, so the lowest int is refused as
// well.
double integer(const json& j, const std::string& path) {
  if (!j.is_number()) expected(path, "integer", j);
  double d = j.get<double>();
  if (std::floor(d) != d || std::abs(d) > std::numeric_limits<int>::max()) {
    fail(path, "expected integer, got a fraction or a number out of range");
  }
  return d;
}

std::string string(const json& j, const std::string& path) {
  if (!j.is_string()) expected(path, "string", j);
  return j.get<std::string>();
}

// A reference to check once the whole file is parsed.
struct PendingRef {
  // View names joined by slashes, starting below the template's root; jsonPath is where the
  // reference stands, for the error message.
  std::string viewPath;
  std::string jsonPath;
};

// Holds the state of one parse. parseView fills refs_ while it descends, so checkRefs has to run
// after the outermost parseView has returned.
class Parser {
 public:
  Parser(const ComponentRegistry& registry, const NestedTemplateLoader& loadNested)
      : registry_(registry), loadNested_(loadNested) {}

  void parseView(const json& j, const std::string& path, ViewDesc& out, int& viewCount) {
    out.jsonPath = path;
    // The root's path is empty, which would leave a blank in the message, so it is shown as "/".
    if (!j.is_object()) expected(path.empty() ? "/" : path, "object (a view)", j);
    ++viewCount;
    // Looked up ahead of the other keys, so a template that cannot be loaded is reported first
    // wherever the key stands.
    if (auto it = j.find("template"); it != j.end()) {
      std::string nestedPath = string(*it, path + "/template");
      std::string error;
      // The loader may be empty; nested then stays null and the general message below is used, as
      // error has no text.
      out.nested = loadNested_ ? loadNested_(nestedPath, error) : nullptr;
      if (!out.nested) {
        fail(path + "/template", error.empty() ? "nested templates are not available" : error);
      }
      // The nested root becomes this view, which is already counted: a nested template of 5 views
      // adds 4, for 5 in all.
      viewCount += out.nested->viewCount - 1;
    }
    for (const auto& [key, value] : j.items()) {
      std::string p = path + "/" + key;
      if (key == "template") continue;
      if (key == "name") {
        out.name = string(value, p);
        out.hasName = true;
      } else if (key == "active") {
        if (!value.is_boolean()) expected(p, "bool", value);
        out.active = value.get<bool>();
        out.hasActive = true;
      } else if (key == "rect") {
        parseRect(value, p, out.rect);
      } else if (key == "components") {
        if (!value.is_array()) expected(p, "array of components", value);
        out.components.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
          parseComponent(value[i], fmt::format("{}/{}", p, i), out.components[i]);
        }
      } else if (key == "children") {
        if (!value.is_array()) expected(p, "array of views", value);
        // Sized before the children are parsed, so the reference passed down stays valid through
        // the recursion.
        out.children.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
          parseView(value[i], fmt::format("{}/{}", p, i), out.children[i], viewCount);
        }
      } else {
        // Unknown keys are errors and not skipped, so a misspelt key doesn't silently lose its
        // setting.
        fail(p, "unknown key (a view has name, active, rect, components, children, template)");
      }
    }
    if (!out.hasName && !out.nested) fail(path.empty() ? "/" : path, "missing \"name\"");
    // Takes over the nested root's name, so that paths can find this view by the name it will
    // have. hasName stays false, which still tells that the file gave none.
    if (out.nested && !out.hasName) out.name = out.nested->root.name;
  }

  // Looks up the references written in this file; those inside a nested template are not in refs_.
  // An empty path passes, because it means the root itself.
  void checkRefs(const ViewDesc& root) const {
    for (const PendingRef& ref : refs_) {
      if (!findViewDesc(root, ref.viewPath)) {
        fail(ref.jsonPath, fmt::format("no view \"{}\" in this template", ref.viewPath));
      }
    }
  }

 private:
  void parseRect(const json& j, const std::string& path, RectDesc& rect) {
    if (!j.is_object()) expected(path, "object (a rect)", j);
    for (const auto& [key, value] : j.items()) {
      std::string p = path + "/" + key;
      if (key == "anchorMin") {
        rect.anchorMin = numbers<2>(value, p, 2);
      } else if (key == "anchorMax") {
        rect.anchorMax = numbers<2>(value, p, 2);
      } else if (key == "anchor") {
        // Sets both corners. If anchorMin or anchorMax is given too, the later key in the file
        // wins.
        rect.anchorMin = rect.anchorMax = numbers<2>(value, p, 2);
      } else if (key == "pivot") {
        rect.pivot = numbers<2>(value, p, 2);
      } else if (key == "anchoredPosition") {
        rect.anchoredPosition = numbers<2>(value, p, 2);
      } else if (key == "sizeDelta") {
        rect.sizeDelta = numbers<2>(value, p, 2);
      } else if (key == "scale") {
        if (value.is_number()) {
          float s = number(value, p);
          rect.scale = std::array<float, 3>{s, s, s};
        } else {
          auto s = numbers<3>(value, p, 2);
          // numbers leaves the missing third element at 0, which would flatten the view in depth:
          // [2, 3] has to become {2, 3, 1}.
          if (value.size() == 2) s[2] = 1;
          rect.scale = s;
        }
      } else if (key == "rotation") {
        rect.rotation = number(value, p);
      } else {
        fail(p,
             "unknown key (a rect has anchorMin, anchorMax, anchor, pivot, anchoredPosition, "
             "sizeDelta, scale, rotation)");
      }
    }
  }

  void parseComponent(const json& j, const std::string& path, ComponentDesc& out) {
    out.jsonPath = path;
    if (!j.is_object()) expected(path, "object (a component)", j);
    // Found before the loop because the fields are looked up in the type, even when "fields" comes
    // first in the object.
    auto typeIt = j.find("type");
    if (typeIt == j.end()) fail(path, "missing \"type\"");
    std::string typeName = string(*typeIt, path + "/type");
    out.type = registry_.find(typeName);
    if (!out.type) fail(path + "/type", fmt::format("unknown component type \"{}\"", typeName));
    for (const auto& [key, value] : j.items()) {
      std::string p = path + "/" + key;
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) expected(p, "bool", value);
        out.enabled = value.get<bool>();
      } else if (key == "fields") {
        if (!value.is_object()) expected(p, "object (field values by name)", value);
        for (const auto& [name, fieldJson] : value.items()) {
          std::string fp = p + "/" + name;
          // The declaration and the type are kept as plain pointers, so they must outlive the
          // template that is built here.
          const FieldDecl* decl = out.type->findField(name);
          if (!decl) fail(fp, fmt::format("unknown field of {}", typeName));
          // Appended in file order, which is the order of application. The reference stays valid
          // because parseValue does not touch out.fields.
          FieldDesc& field = out.fields.emplace_back();
          field.decl = decl;
          field.jsonPath = fp;
          field.value = parseValue(*decl, fieldJson, fp);
        }
      } else {
        fail(p, "unknown key (a component has type, enabled, fields)");
      }
    }
  }

  // The declared kind, not the look of the JSON, decides which member of the value is filled, so
  // readers must go by v.kind before they pick one.
  FieldValue parseValue(const FieldDecl& decl, const json& j, const std::string& path) {
    FieldValue v;
    v.kind = decl.kind;
    switch (decl.kind) {
      case FieldKind::Number:
        v.number = number(j, path);
        break;
      case FieldKind::Int:
        v.number = integer(j, path);
        break;
      case FieldKind::Bool:
        if (!j.is_boolean()) expected(path, "bool", j);
        v.flag = j.get<bool>();
        break;
      case FieldKind::String:
        v.text = string(j, path);
        break;
      case FieldKind::Color:
        v.components = color(j, path);
        break;
      case FieldKind::Vec2: {
        auto a = numbers<2>(j, path, 2);
        // The four slots are shared with colours; those a vector does not use are set to 0.
        v.components = {a[0], a[1], 0, 0};
        break;
      }
      case FieldKind::Vec3: {
        // Two numbers are enough, and z is then 0, unlike a rect's scale, where it becomes 1.
        auto a = numbers<3>(j, path, 2);
        v.components = {a[0], a[1], a[2], 0};
        break;
      }
      case FieldKind::Sprite:
        if (j.is_null()) {
          // Marks an explicit null, which keeps it apart from an empty path.
          v.isNull = true;
        } else {
          if (!j.is_string()) expected(path, "sprite path or null", j);
          v.text = j.get<std::string>();
        }
        break;
      case FieldKind::ViewRef:
        if (j.is_null()) {
          v.isNull = true;
        } else {
          if (!j.is_string()) expected(path, "view path or null", j);
          v.text = j.get<std::string>();
          // Only noted here, as the view may not be parsed yet. A null names no view and is not
          // noted.
          refs_.push_back({v.text, path});
        }
        break;
      case FieldKind::Enum: {
        if (!j.is_string()) expected(path, "name", j);
        v.text = j.get<std::string>();
        bool found = false;
        std::string choices;
        // Goes on after a match, so choices holds the full list whenever the error message needs
        // it.
        for (const auto& [name, value] : decl.enumNames) {
          if (name == v.text) {
            v.enumValue = value;
            found = true;
          }
          choices += (choices.empty() ? "" : ", ") + name;
        }
        if (!found) fail(path, fmt::format("expected one of {}, got \"{}\"", choices, v.text));
        break;
      }
      case FieldKind::NumberList:
        if (!j.is_array()) expected(path, "array of numbers", j);
        for (std::size_t i = 0; i < j.size(); ++i) {
          v.numbers.push_back(number(j[i], fmt::format("{}/{}", path, i)));
        }
        break;
      // These lists share the texts member. Elements must be strings, so a null inside a list is
      // refused although a single sprite or view reference may be null. Only view references are
      // noted for the later check.
      case FieldKind::StringList:
      case FieldKind::ViewRefList:
      case FieldKind::SpriteList:
        if (!j.is_array()) expected(path, fieldKindName(decl.kind), j);
        for (std::size_t i = 0; i < j.size(); ++i) {
          std::string p = fmt::format("{}/{}", path, i);
          v.texts.push_back(string(j[i], p));
          if (decl.kind == FieldKind::ViewRefList) refs_.push_back({v.texts.back(), p});
        }
        break;
    }
    return v;
  }

  const ComponentRegistry& registry_;
  const NestedTemplateLoader& loadNested_;
  std::vector<PendingRef> refs_;
};

// Searches the nested root's children before the view's own, the order they have in an instance.
// With equal names the first one wins.
const ViewDesc* findChild(const ViewDesc& parent, std::string_view name) {
  if (parent.nested) {
    for (const ViewDesc& c : parent.nested->root.children) {
      if (c.name == name) return &c;
    }
  }
  for (const ViewDesc& c : parent.children) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

std::string_view fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Number:
      return "number";
    case FieldKind::Int:
      return "integer";
    case FieldKind::Bool:
      return "bool";
    case FieldKind::String:
      return "string";
    case FieldKind::Color:
      return "colour";
    case FieldKind::Vec2:
      return "vector of 2";
    case FieldKind::Vec3:
      return "vector of 3";
    case FieldKind::Sprite:
      return "sprite path";
    case FieldKind::ViewRef:
      return "view path";
    case FieldKind::Enum:
      return "name";
    case FieldKind::NumberList:
      return "array of numbers";
    case FieldKind::StringList:
      return "array of strings";
    case FieldKind::ViewRefList:
      return "array of view paths";
    case FieldKind::SpriteList:
      return "array of sprite paths";
  }
  // Reached only by a number outside the enumerators; the switch has no default, so compilers can
  // warn when a new kind is left out.
  return "value";
}

// Walks down one name at a time: "Panel/Title" looks for "Panel" under the root, then for "Title"
// under that. An empty path gives the root and a missing name gives null. The result points into
// the tree or a nested template, so it is good only as long as those live.
const ViewDesc* findViewDesc(const ViewDesc& root, std::string_view path) {
  const ViewDesc* at = &root;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    at = findChild(*at, segment);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

// On success tmpl is set; on failure it stays null and error says why.
TemplateParseResult parseTemplate(std::string_view text, std::string resourcePath,
                                  std::string fileName, const ComponentRegistry& registry,
                                  const NestedTemplateLoader& loadNested) {
  TemplateParseResult result;
  // Any error of the JSON library, in the text ("1e999" overflows while parsing) or while
  // reading it, is the file's error like the parser's own.
  json j = parseJson<json>(text, fileName, &result.error);
  // The text was not valid JSON; parseJson was given the error string to fill.
  if (j.is_discarded()) return result;
  auto tmpl = std::make_shared<ViewTemplate>();
  tmpl->resourcePath = std::move(resourcePath);
  // Copied and not moved, because the error messages below still need the name.
  tmpl->fileName = fileName;
  Parser parser(registry, loadNested);
  try {
    const bool read = readJson(fileName, &result.error, [&] {
      // parseView throws at the first problem, so the references are checked only against a
      // complete tree.
      parser.parseView(j, "", tmpl->root, tmpl->viewCount);
      parser.checkRefs(tmpl->root);
    });
    if (!read) return result;
  } catch (const ParseFailure& f) {
    // Reads like "Menu.json: /rect/pivot: expected array of 2 numbers, got string".
    result.error = fmt::format("{}: {}: {}", fileName, f.path, f.message);
    return result;
  }
  // Handed over only after both passes succeeded; the earlier returns drop the unfinished
  // template.
  result.tmpl = std::move(tmpl);
  return result;
}

}  // namespace lantern
