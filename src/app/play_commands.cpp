#include "app/play_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

#include "app/scenario.h"
#include "platform/core/from_chars.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/ui/input.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "state/generalfunction.h"
#include "state/letters.h"
#include "state/share_class.h"

namespace lantern {

namespace {

constexpr long long kSettleFrames = 600;

bool sameLetter(const std::string& key, const std::string& letter) {
  return sameLettersIgnoringCase(key, letter);
}

// A key at rest sits in the slot it was last sent to. (A key waiting for its entry animation is
// not moving yet, but it is still at the centre.)
bool keysMoving(const GameScene& scene) {
  return std::any_of(scene.keylist.begin(), scene.keylist.end(), [](const KeyParent* k) {
    if (!k) return false;
    const Vec3 p = k->view().rect().localPosition();
    const float dx = p.x - k->lastV.x, dy = p.y - k->lastV.y;
    return k->shuffleflag || dx * dx + dy * dy > 0.25f;
  });
}

std::string oneWord(const ScenarioArgs& args) {
  return args.size() == 1 && !args[0].empty() ? "" : "one word expected";
}

// The level on screen once its keys rest in their slots, or the failure to report.
GameScene* restingScene(ScenarioContext& ctx, CommandResult* failure) {
  GameScene* scene = GameScene::single.get();
  // A screen just loaded sets its level up before its first frame.
  if (scene && scene->keylist.empty()) {
    ctx.frames(1);
    scene = GameScene::single.get();
  }
  if (!scene) {
    *failure = CommandResult::error("no level on screen " + ctx.host().screenName());
    return nullptr;
  }
  for (long long i = 0; i < kSettleFrames && keysMoving(*scene); ++i) {
    ctx.frames(1);
    scene = GameScene::single.get();
    if (!scene || ctx.gameQuit()) {
      *failure = CommandResult::fail("the level went away");
      return nullptr;
    }
  }
  return scene;
}

// Where the keys of `word` are, in order, or the failure to report.
std::vector<Vec2> keyPoints(GameScene& scene, const std::string& word, CommandResult* failure) {
  std::vector<std::string> wheel;
  for (const KeyParent* key : scene.keylist) wheel.push_back(key ? key->tvalue() : "");
  std::string missing;
  std::vector<int> order = keysForWord(wheel, word, &missing);
  if (order.empty()) {
    *failure = CommandResult::error("no free key for the letter \"" + missing + "\" of " + word +
                                    " on the wheel");
    return {};
  }
  std::vector<Vec2> points;
  for (int i : order) {
    Vec3 p = scene.keylist[static_cast<std::size_t>(i)]->view().rect().worldPosition();
    points.push_back({p.x, p.y});
  }
  return points;
}

CommandResult swipe(ScenarioContext& ctx, const ScenarioArgs& args) {
  CommandResult failure = CommandResult::ok();
  GameScene* scene = restingScene(ctx, &failure);
  if (!scene) return failure;
  std::vector<Vec2> points = keyPoints(*scene, args[0], &failure);
  if (points.empty()) return failure;
  ctx.host().pointerDown(points.front());
  ctx.frames(1);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Straight onto the next key: a path through the middle of the wheel could touch a key
    // the word does not want.
    ctx.host().pointerMove(points[i]);
    ctx.frames(1);
  }
  ctx.host().pointerUp();
  ctx.frames(1);
  return CommandResult::ok();
}

// Taps the word's keys one after another, then the last key again to release it.
CommandResult tapword(ScenarioContext& ctx, const ScenarioArgs& args) {
  CommandResult failure = CommandResult::ok();
  GameScene* scene = restingScene(ctx, &failure);
  if (!scene) return failure;
  std::vector<Vec2> points = keyPoints(*scene, args[0], &failure);
  if (points.empty()) return failure;
  points.push_back(points.back());
  for (const Vec2& p : points) {
    ctx.host().pointerDown(p);
    ctx.frames(1);
    ctx.host().pointerUp();
    ctx.frames(1);
  }
  return CommandResult::ok();
}

std::optional<KeyPress> namedKey(const std::string& name) {
  static const std::pair<const char*, KeyPress::Code> kNames[] = {
      {"backspace", KeyPress::Backspace}, {"escape", KeyPress::Escape},
      {"enter", KeyPress::Enter},         {"space", KeyPress::Space},
      {"f11", KeyPress::FullScreen}};
  for (const auto& [n, code] : kNames) {
    if (name == n) return KeyPress{code, {}};
  }
  if (letterCount(name) == 1) return KeyPress{KeyPress::Letter, name};
  return std::nullopt;
}

std::string checkKey(const ScenarioArgs& args) {
  if (args.size() != 1 || !namedKey(args[0])) {
    return "one key expected: a letter, backspace, escape, enter, space or f11";
  }
  return "";
}

CommandResult key(ScenarioContext& ctx, const ScenarioArgs& args) {
  ctx.host().keyPress(*namedKey(args[0]));
  return ctx.frames(1);
}

// Types the word's letters, a frame each, then Enter. The letters go to the game as typed: one
// the wheel cannot take is the game's to refuse, as it would a player's.
CommandResult type(ScenarioContext& ctx, const ScenarioArgs& args) {
  CommandResult failure = CommandResult::ok();
  if (!restingScene(ctx, &failure)) return failure;
  for (const std::string& letter : splitLetters(args[0])) {
    ctx.host().keyPress(KeyPress{KeyPress::Letter, letter});
    ctx.frames(1);
  }
  ctx.host().keyPress(KeyPress{KeyPress::Enter, {}});
  return ctx.frames(1);
}

// Every board word still open, in board order, each swiped as `swipe` would.
CommandResult solve(ScenarioContext& ctx, const ScenarioArgs&) {
  GameScene* scene = GameScene::single.get();
  if (scene && scene->wordStr.empty()) {
    ctx.frames(1);
    scene = GameScene::single.get();
  }
  if (!scene) return CommandResult::error("no level on screen " + ctx.host().screenName());
  std::vector<std::string> open;
  for (const std::string& w : scene->wordStr) {
    if (std::find(scene->vstrF.begin(), scene->vstrF.end(), w) == scene->vstrF.end()) {
      open.push_back(w);
    }
  }
  for (const std::string& w : open) {
    ScenarioArgs word;
    word.words.push_back({w, false});
    CommandResult r = swipe(ctx, word);
    if (r.kind != CommandResult::Ok) return r;
  }
  return CommandResult::ok();
}

CommandResult level(ScenarioContext& ctx, const ScenarioArgs&) {
  GameScene* scene = GameScene::single.get();
  // A screen just loaded sets its level up before its first frame.
  if (scene && scene->wordStr.empty()) {
    ctx.frames(1);
    scene = GameScene::single.get();
  }
  if (!scene) return CommandResult::error("no level on screen " + ctx.host().screenName());
  ctx.out() << "level " << ShareClass::level << "\n";
  for (const std::string& w : scene->wordStr) {
    const bool found = std::find(scene->vstrF.begin(), scene->vstrF.end(), w) != scene->vstrF.end();
    ctx.out() << w << (found ? " found" : " open") << "\n";
  }
  return CommandResult::ok();
}

// The keys in slot order round the wheel (slot 0 first); a slot no key is sent to stays null.
std::vector<KeyParent*> keysBySlot(const GameScene& scene) {
  const Generalfunction& g = Generalfunction::instance();
  std::vector<KeyParent*> bySlot(g.slots.size(), nullptr);
  for (KeyParent* key : scene.keylist) {
    if (!key) continue;
    const int s = g.slotIndex(key->lastV);
    if (s >= 0 && !bySlot[static_cast<std::size_t>(s)]) bySlot[static_cast<std::size_t>(s)] = key;
  }
  return bySlot;
}

Vec2 worldOf(const KeyParent& key, Vec2 local) {
  const View* parent = key.view().parent();
  return parent ? parent->rect().localToWorld(local) : local;
}

bool isKeyTarget(const ScenarioArgs& a, std::size_t words) {
  return words == 2 && (a[0] == "key" || a[0] == "slot");
}

// Where a pointer command points: "key LETTER" (the first key in slot order with that letter
// that is neither selected nor carried), "slot N" (the place of slot N), or a view path made of
// the first `words` words.
CommandResult targetPoint(ScenarioContext& ctx, const ScenarioArgs& a, std::size_t words,
                          Vec2* at) {
  if (!isKeyTarget(a, words)) {
    ScenarioView v;
    CommandResult r = ctx.activeView(a.join(0, words), &v);
    if (r.kind == CommandResult::Ok) *at = v.centre;
    return r;
  }
  GameScene* scene = GameScene::single.get();
  if (scene && scene->keylist.empty()) {
    ctx.frames(1);
    scene = GameScene::single.get();
  }
  if (!scene) return CommandResult::error("no level on screen " + ctx.host().screenName());
  const std::vector<KeyParent*> bySlot = keysBySlot(*scene);
  if (a[0] == "slot") {
    int n = -1;
    const std::string& t = a[1];
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 0 ||
        n >= static_cast<int>(bySlot.size())) {
      return CommandResult::error("the wheel has slots 0 to " + std::to_string(bySlot.size()) +
                                  " - 1, not " + t);
    }
    const Vec2 slot = Generalfunction::instance().slots[static_cast<std::size_t>(n)];
    const KeyParent* any = scene->keylist.front();
    *at = any ? worldOf(*any, slot) : slot;
    return CommandResult::ok();
  }
  for (KeyParent* key : bySlot) {
    if (!key || key == KeyParent::liftedKey || !sameLetter(key->tvalue(), a[1])) continue;
    if (std::find(KeyParent::keys.begin(), KeyParent::keys.end(), key) != KeyParent::keys.end())
      continue;
    const Vec3 p = key->view().rect().worldPosition();
    *at = {p.x, p.y};
    return CommandResult::ok();
  }
  return CommandResult::error("no free key with the letter \"" + a[1] + "\" on the wheel");
}

std::string pointerTarget(const ScenarioArgs& a) {
  return a.size() >= 1 ? "" : "a view path, key LETTER or slot N is needed";
}

CommandResult press(ScenarioContext& ctx, const ScenarioArgs& a) {
  Vec2 at;
  if (CommandResult r = targetPoint(ctx, a, a.size(), &at); r.kind != CommandResult::Ok) return r;
  ctx.host().pointerDown(at);
  return ctx.frames(1);
}

CommandResult drag(ScenarioContext& ctx, const ScenarioArgs& a) {
  Vec2 at;
  if (CommandResult r = targetPoint(ctx, a, a.size(), &at); r.kind != CommandResult::Ok) return r;
  ctx.host().pointerMove(at);
  return ctx.frames(1);
}

std::string checkHold(const ScenarioArgs& a) {
  double s = 0;
  if (a.size() < 2) return "needs a view path, key LETTER or slot N, then seconds";
  const std::string& t = a[a.size() - 1];
  auto [end, ec] = fromChars(t.data(), t.data() + t.size(), s);
  if (ec != std::errc() || end != t.data() + t.size() || !(s >= 0 && s <= 3600)) {
    return "the seconds of a hold are a number from 0 to 3600";
  }
  return "";
}

// Presses and keeps the pointer still for SECONDS; the pointer stays down.
CommandResult hold(ScenarioContext& ctx, const ScenarioArgs& a) {
  Vec2 at;
  if (CommandResult r = targetPoint(ctx, a, a.size() - 1, &at); r.kind != CommandResult::Ok)
    return r;
  double s = 0;
  const std::string& t = a[a.size() - 1];
  fromChars(t.data(), t.data() + t.size(), s);
  ctx.host().pointerDown(at);
  return ctx.frames(std::max(1LL, static_cast<long long>(std::ceil(s / kScenarioFrameSeconds - 1e-6))));
}

// The keys' letters in slot order.
CommandResult wheel(ScenarioContext& ctx, const ScenarioArgs&) {
  CommandResult failure = CommandResult::ok();
  GameScene* scene = restingScene(ctx, &failure);
  if (!scene) return failure;
  ctx.out() << "wheel";
  for (const KeyParent* key : keysBySlot(*scene)) ctx.out() << " " << (key ? key->tvalue() : "-");
  ctx.out() << "\n";
  return CommandResult::ok();
}

// Where the wheel's keys rest: one "key LETTER X Y" line each (world position, canvas units), after
// a "canvas W H" line, so a tool that drives a window can aim at them.
CommandResult keys(ScenarioContext& ctx, const ScenarioArgs&) {
  CommandResult failure = CommandResult::ok();
  GameScene* scene = restingScene(ctx, &failure);
  if (!scene) return failure;
  const Vec2 canvas = scene->view().engine().root().rect().rectSize();
  ctx.out() << "canvas " << canvas.x << " " << canvas.y << "\n";
  for (const KeyParent* key : scene->keylist) {
    if (!key) continue;
    const Vec3 p = key->view().rect().worldPosition();
    ctx.out() << "key " << key->tvalue() << " " << p.x << " " << p.y << "\n";
  }
  return CommandResult::ok();
}

}  // namespace

std::vector<int> keysForWord(const std::vector<std::string>& wheel, const std::string& word,
                             std::string* missing) {
  std::vector<int> order;
  std::vector<bool> used(wheel.size(), false);
  for (const std::string& letter : splitLetters(word)) {
    int found = -1;
    for (std::size_t i = 0; i < wheel.size(); ++i) {
      if (!used[i] && sameLetter(wheel[i], letter)) {
        found = static_cast<int>(i);
        break;
      }
    }
    if (found < 0) {
      if (missing) *missing = letter;
      return {};
    }
    used[static_cast<std::size_t>(found)] = true;
    order.push_back(found);
  }
  return order;
}

void addPlayScenarioCommands(ScenarioCommands& commands) {
  commands.add("swipe", {"swipe WORD", true, oneWord, swipe});
  auto noWords = [](const ScenarioArgs& a) {
    return a.size() == 0 ? std::string() : "no words expected";
  };
  commands.add("solve", {"solve", true, noWords, solve});
  commands.add("wheel", {"wheel", true, noWords, wheel});
  commands.add("press", {"press PATH | press key LETTER | press slot N", true, pointerTarget, press});
  commands.add("drag", {"drag PATH | drag key LETTER | drag slot N", true, pointerTarget, drag});
  commands.add("hold", {"hold PATH|key LETTER|slot N SECONDS", true, checkHold, hold});
  commands.add("type", {"type WORD", true, oneWord, type});
  commands.add("key", {"key KEY", true, checkKey, key});
  commands.add("tapword", {"tapword WORD", true, oneWord, tapword});
  commands.add("keys", {"keys", true, noWords, keys});
  commands.add("level", {"level", true,
                         [](const ScenarioArgs& a) {
                           return a.size() == 0 ? std::string() : "no words expected";
                         },
                         level});
}

}  // namespace lantern
