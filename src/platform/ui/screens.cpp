#include "platform/ui/screens.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/ui/input.h"
#include "platform/ui/templates.h"

namespace lantern {

ScreenManager::ScreenManager(Engine& engine, TemplateLibrary& templates)
    : engine_(engine), templates_(templates) {
  hook_ = engine_.addPhaseHook(Phase::Update, [this] { poll(); });
}

// Both callbacks capture this, so they must be removed before the manager goes.
ScreenManager::~ScreenManager() {
  engine_.removePhaseHook(Phase::Update, hook_);
  // The input system may already be gone (it is not ours).
  if (InputSystem* input = input_.get()) input->reloadKey.unsubscribe(inputHook_);
}

std::string ScreenManager::templatePath(std::string_view screenName) {
  return "Screens/" + std::string(screenName);
}

bool ScreenManager::load(std::string_view name) {
  // This happens even if the load below then fails.
  request_.reset();  // a pending background load is dropped
  parsed_ = false;
  TemplateParseResult r = templates_.load(templatePath(name));
  if (!r.tmpl) {
    spdlog::error("[ScreenManager] screen {} not loaded: {}", name, r.error);
    return false;
  }
  engine_.clearScreen();
  View* built = templates_.instantiate(*r.tmpl, engine_.root());
  activate(std::string(name), *built);
  return true;
}

void ScreenManager::loadAsync(std::string_view name, bool holdActivation) {
  pendingName_ = std::string(name);
  allowActivation_ = !holdActivation;
  request_ = templates_.loadAsync(templatePath(name));
  parsed_ = false;
  asyncFailed_ = false;
  activatedAsync_ = false;
}

// The finished flag is tested first because the request is already released by then. After a
// failed parse this returns to 0.
float ScreenManager::progress() const {
  if (activatedAsync_) return 1.0f;
  if (!request_) return 0.0f;
  return request_->done() ? 0.9f : 0.0f;
}

void ScreenManager::waitUntilParsed() const {
  if (request_) request_->wait();
}

void ScreenManager::setActivationAllowed(bool allow) {
  allowActivation_ = allow;
  // A parsed screen held back waits for no frame of its own: the next one builds it.
  if (allow && request_) engine_.requestFrame();
}

void ScreenManager::poll() {
  if (!request_) return;
  if (parsed_) {
    // Parsed and held: nothing changes until allowActivation(), which asks for the frame.
    if (!allowActivation_) return;
  } else if (!request_->done()) {
    // The worker gives no signal when it is done, so a parse under way is looked at every frame.
    engine_.requestFrame();
    return;
  }
  const TemplateParseResult& r = request_->result();
  if (!r.tmpl) {
    spdlog::error("[ScreenManager] screen {} not loaded: {}", pendingName_, r.error);
    asyncFailed_ = true;
    request_.reset();
    return;
  }
  parsed_ = true;
  if (!allowActivation_) return;
  auto tmpl = r.tmpl;
  request_.reset();
  engine_.clearScreen();
  View* built = templates_.instantiate(*tmpl, engine_.root());
  activatedAsync_ = true;
  activate(pendingName_, *built);
}

// Name and root are set before the event fires, so listeners already read the new screen.
void ScreenManager::activate(const std::string& name, View& built) {
  built.setName(name);
  current_ = name;
  root_.reset(&built);
  screenLoaded.fire(current_);
}

void ScreenManager::reloadFromDisk() {
  if (current_.empty()) return;
  // Without this, load() could build from the cached template again.
  templates_.clearCache();
  std::string name = current_;
  spdlog::info("[ScreenManager] reloading {} from disk", name);
  load(name);
}

void ScreenManager::attachInput(InputSystem& input) {
  // Dropped first, so that only the newly attached input triggers reloads.
  if (InputSystem* old = input_.get()) old->reloadKey.unsubscribe(inputHook_);
  input_.reset(&input);
  inputHook_ = input.reloadKey.subscribe([this] {
    // Tested at each key press, so setDebugReload() works without attaching again.
    if (debugReload_) reloadFromDisk();
  });
}

}  // namespace lantern
