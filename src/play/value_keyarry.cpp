/*
 * Supplies the letter cells and wheel keys of a level, reusing spares before instantiating
 * templates. Getvbtn and Getkbtn take from the front of their lists while clearV and clearK append
 * at the back, so the longest-waiting spare goes out first. Both getters build through the same
 * helper, which logs its failures and returns null, so callers have to handle a null result.
 */
#include "play/value_keyarry.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/ui/templates.h"
#include "play/key_parent.h"
#include "play/word_parent.h"

namespace lantern {

Weak<valueKeyarry> valueKeyarry::single;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook =
    Engine::onReset([] { valueKeyarry::single.reset(); });
}  // namespace

void valueKeyarry::awake() { single.reset(this); }

void valueKeyarry::onDestroy() {
  if (single.get() == this) single.reset();
}

View* valueKeyarry::build(const std::string& item, View* parent) {
  TemplateLibrary* templates = platform().templates;
  if (!templates || !parent) {
    spdlog::error("[valueKeyarry] cannot build \"{}\": {}", item,
                  templates ? "no parent panel" : "no template library");
    return nullptr;
  }
  std::string error;
  View* made = templates->instantiate(item, *parent, &error);
  if (!made) spdlog::error("[valueKeyarry] cannot build \"{}\": {}", item, error);
  return made;
}

WordParent* valueKeyarry::Getvbtn() {
  WordParent* cell = nullptr;
  if (!Valuelist.empty()) {
    cell = Valuelist.front();
    Valuelist.erase(Valuelist.begin());
    cell->view().setActive(true);
  } else {
    View* made = build(WordItem, WordPanel);
    if (!made) return nullptr;
    made->rect().setLocalPosition({0, 0, 0});
    cell = made->getComponent<WordParent>();
    if (!cell) {
      spdlog::error("[valueKeyarry] \"{}\" has no letter cell", WordItem);
      // Without the expected component the new view is of no use, so it is destroyed instead of
      // staying under the panel.
      made->destroy();
      return nullptr;
    }
  }
  cell->view().rect().setLocalScale({0, 0, 0});
  return cell;
}

KeyParent* valueKeyarry::Getkbtn() {
  if (!keylist.empty()) {
    KeyParent* key = keylist.front();
    keylist.erase(keylist.begin());
    // A spare key is returned still hidden; with hasvalue false, its first rectposition call
    // places it directly and shows it.
    key->keySetForbuy(false);
    return key;
  }
  View* made = build(KeyItem, KeyPanel);
  if (!made) return nullptr;
  made->rect().setLocalScale({1, 1, 1});
  made->rect().setLocalPosition({0, 0, 0});
  KeyParent* key = made->getComponent<KeyParent>();
  if (!key) {
    spdlog::error("[valueKeyarry] \"{}\" has no wheel key", KeyItem);
    // The key is null on this path, so the return below reports the failure.
    made->destroy();
  }
  return key;
}

void valueKeyarry::clearK(KeyParent* k) {
  if (!k) return;
  k->hasvalue = false;
  // Hiding the key also triggers its onDisable, which forgets the move routine and lowers
  // shuffleflag.
  k->view().setActive(false);
  k->view().rect().setLocalRotationZ(0);
  keylist.push_back(k);
}

void valueKeyarry::clearV(WordParent* v) {
  // A cell listed twice would be handed to two callers, so the list is searched first.
  if (!v || std::find(Valuelist.begin(), Valuelist.end(), v) != Valuelist.end()) return;
  v->view().setActive(false);
  if (v->xingpanl) v->xingpanl->setActive(false);
  v->setValue("", 0);
  Valuelist.push_back(v);
}

}  // namespace lantern
