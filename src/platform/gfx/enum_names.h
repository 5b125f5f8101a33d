#pragma once
// The names templates use for the graphics enumerations ("MiddleCenter", "Radial360", ...), both
// ways. Parsing is exact (case matters, as in the templates); an unknown name is nullopt so the
// template loader can name the file and field in its error.
#include <optional>
#include <string_view>

#include "platform/gfx/draw_list.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphic.h"

namespace lantern {

std::optional<TextAnchor> parseTextAnchor(std::string_view name);
std::optional<FillMethod> parseFillMethod(std::string_view name);
std::optional<ImageType> parseImageType(std::string_view name);
// "Left"/"Right"/"Bottom"/"Top" for straight fills, "Bottom"/"Right"/"Top"/"Left" for radial
// ones: the same word means a different number per method.
std::optional<int> parseFillOrigin(FillMethod method, std::string_view name);

std::string_view nameOf(TextAnchor a);
std::string_view nameOf(FillMethod m);
std::string_view nameOf(ImageType t);

}  // namespace lantern
