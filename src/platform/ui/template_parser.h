#pragma once
// Template JSON -> ViewTemplate, with errors that name the file and the JSON path.
//
// The format (comments with // are allowed):
//
//   {
//     "name": "Theme_Pause",
//     "active": true,
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "scale": 1, "rotation": 0 },
//     "components": [
//       { "type": "Image", "fields": { "color": "#000000B0" } },
//       { "type": "theme_Pause", "enabled": true, "fields": { "closeButton": "panel/close" } }
//     ],
//     "children": [
//       { "name": "panel", "rect": { "sizeDelta": [900, 1100] }, "children": [ ... ] },
//       { "template": "Prefabs\\theme\\Theme_Frame", "name": "frame" }
//     ]
//   }
//
// Every key is optional except "name" (on views without "template") and "type". "anchor" sets
// both anchors at once; "scale" is a number or [x, y(, z)]. A view path in a field is relative to
// the root of the template file it is written in ("" is that root itself) and must name a view of
// the file (views of nested templates included). Unknown keys, unknown component types, unknown
// fields and values of the wrong kind are errors: "Prefabs/theme/Theme_Pause.json:
// /children/2/components/0/fields/speed: expected number".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/template_desc.h"

namespace lantern {

class ComponentRegistry;

// Loads a nested template by resource path; on failure returns null and sets `error` to a full
// message (file and path of the nested file).
using NestedTemplateLoader = std::function<std::shared_ptr<const ViewTemplate>(
    const std::string& resourcePath, std::string& error)>;

struct TemplateParseResult {
  std::shared_ptr<const ViewTemplate> tmpl;  // null on error
  std::string error;                         // "file: /json/path: what is wrong"
};

// `resourcePath` is the template's normalised resource path, `fileName` the name errors use.
TemplateParseResult parseTemplate(std::string_view json, std::string resourcePath,
                                  std::string fileName, const ComponentRegistry& registry,
                                  const NestedTemplateLoader& loadNested);

// The view a template-relative path names, following nested templates; null when none.
const ViewDesc* findViewDesc(const ViewDesc& root, std::string_view path);

}  // namespace lantern
