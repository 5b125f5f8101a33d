/*
 * Ties the names used in templates to the wheel's component types and their members, so a template
 * can fill a component's fields by name. A base type is registered before the type that inherits
 * from it, because the derived entry looks its base up by name on the spot.
 */
#include "play/wheel_components.h"

#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/text.h"
#include "platform/ui/component_registry.h"
#include "play/gui_bezier_path.h"
#include "play/key_parent.h"
#include "play/access_look.h"
#include "play/kthemes.h"
#include "play/xs_text_p.h"
#include "play/xtthems.h"

namespace lantern {

void registerWheelComponents(ComponentRegistry& registry) {
  registry.add<KeyParent>("KeyParent")
      .field("tz", &KeyParent::tz)
      .field("huacflag", &KeyParent::huacflag)
      .field("NumInGameT", &KeyParent::NumInGameT)
      .field("yinimage", &KeyParent::yinimage);
  registry.add<AccessLook>("AccessLook");
  // KeyParent has to be registered by now: find runs here, and the entry it returns is what
  // Kthemes inherits from.
  registry.add<Kthemes>("Kthemes")
      .inherit<KeyParent>(registry.find("KeyParent"))
      .field("btn", &Kthemes::btn)
      .field("box2d", &Kthemes::box2d)
      .field("lizi", &Kthemes::lizi);
  registry.add<GUIBezierPath>("GUIBezierPath")
      .field("iskeyxian", &GUIBezierPath::iskeyxian)
      .field("targetRect", &GUIBezierPath::targetRect)
      .field("lineRenderer", &GUIBezierPath::lineRenderer)
      .field("layerOrder", &GUIBezierPath::layerOrder)
      .field("SEGMENT_COUNT", &GUIBezierPath::SEGMENT_COUNT)
      .field("scale", &GUIBezierPath::scale);
  registry.add<xsTextP>("xsTextP")
      .field("tileItem", &xsTextP::tileItem)
      .field("xingpfab", &xsTextP::xingpfab)
      .field("xingspr", &xsTextP::xingspr)
      .field("rect", &xsTextP::rect)
      .field("Ewposition", &xsTextP::Ewposition);
  // Adds no fields of its own beyond those of xsTextP.
  registry.add<xtthems>("xtthems").inherit<xsTextP>(registry.find("xsTextP"));
}

}  // namespace lantern
