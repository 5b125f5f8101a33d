/*
 * Turns template files into live views in two stages: a load that resolves, parses and caches a
 * template, nested ones included, and an instantiation that builds views from the parsed result.
 * Background loads run the same load path on a queue and hand the result over through a request
 * object guarded by its own mutex. The cache and the set of already logged problems share one
 * mutex, which is released before any parsing, as parsing comes back here for nested templates.
 * Instantiation runs in strict order: create every view inactive, fill the fields, then set the
 * active flags.
 */
#include "platform/ui/templates.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/view.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/sprite.h"
#include "platform/res/resources.h"
#include "platform/ui/component_registry.h"

namespace lantern {

namespace fs = std::filesystem;

bool TemplateRequest::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void TemplateRequest::wait() const {
  // Stepped work advances on the waiting caller's own loop, so blocking on the condition variable
  // here would leave nothing to finish the parse.
  if (mode_ == BackgroundMode::Stepped) {
    runBackgroundUntil([this] { return done(); });
    return;
  }
  std::unique_lock lock(mutex_);
  doneCv_.wait(lock, [this] { return done_; });
}

TemplateLibrary::TemplateLibrary(const Resources& resources, const ComponentRegistry& registry,
                                 SpriteLibrary* sprites, BackgroundMode mode)
    : resources_(resources), registry_(registry), sprites_(sprites), mode_(mode) {}

// The parse under way ends; those still queued are dropped.
TemplateLibrary::~TemplateLibrary() { worker_.reset(); }

TemplateParseResult TemplateLibrary::load(std::string_view resourcePath) {
  std::vector<std::string> chain;
  TemplateParseResult result = loadChain(std::string(resourcePath), chain);
  if (!result.tmpl) logOnce(Resources::normalise(resourcePath), result.error);
  return result;
}

// Recurses through parseTemplate for nested templates. `chain` holds the paths being parsed right
// now, outermost first, and serves to detect loops. Errors are returned unlogged; load() logs the
// final one under the path first asked for.
TemplateParseResult TemplateLibrary::loadChain(const std::string& asked,
                                               std::vector<std::string>& chain) {
  TemplateParseResult result;
  const std::string path = Resources::normalise(asked);
  if (path.empty()) {
    result.error = fmt::format("{}: not a resource path", asked);
    return result;
  }
  {
    // The lock covers the lookup alone: a nested load takes this mutex again, and it is not
    // recursive. Two threads may therefore parse the same path at once; the later store replaces
    // the earlier, and both results stay valid through their shared pointers.
    std::lock_guard lock(cacheMutex_);
    if (auto it = cache_.find(path); it != cache_.end()) {
      result.tmpl = it->second;
      return result;
    }
  }
  // If A includes B and B includes A, the chain is [A, B] when A is asked for again, and the
  // message reads "A: template includes itself (A -> B -> A)". The cache lookup above cannot hide
  // a loop, since a template is stored after its parse has succeeded.
  if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
    std::string loop;
    for (const std::string& p : chain) loop += p + " -> ";
    result.error = fmt::format("{}: template includes itself ({}{})", path, loop, path);
    return result;
  }
  auto file = resources_.resolve(path);
  if (!file) {
    result.error = fmt::format("{}: no template file", path);
    return result;
  }
  std::string fileName = fs::path(*file).lexically_relative(resources_.root()).generic_string();
  auto text = resources_.readText(path);
  if (!text) {
    result.error = fmt::format("{}: unreadable", fileName);
    return result;
  }
  chain.push_back(path);
  NestedTemplateLoader nested = [this, &chain](const std::string& p, std::string& error) {
    TemplateParseResult r = loadChain(p, chain);
    error = r.error;
    return r.tmpl;
  };
  result = parseTemplate(*text, path, fileName, registry_, nested);
  // Popping lets siblings include the same template twice without it counting as a loop.
  chain.pop_back();
  // Failures are not cached, so the next load reads the file again.
  if (result.tmpl) {
    std::lock_guard lock(cacheMutex_);
    cache_[path] = result.tmpl;
  }
  return result;
}

std::shared_ptr<TemplateRequest> TemplateLibrary::loadAsync(std::string_view resourcePath) {
  auto request = std::make_shared<TemplateRequest>();
  request->resourcePath_ = std::string(resourcePath);
  // Path and mode are set before the job is posted, so they can be read later without the
  // request's lock.
  request->mode_ = mode_;
  if (!worker_) worker_ = std::make_unique<BackgroundQueue>("template parser", mode_);
  // The job shares ownership of the request, so a caller may drop its pointer before the parse
  // ends.
  worker_->post([this, request] { parse(request); });
  return request;
}

void TemplateLibrary::parse(const std::shared_ptr<TemplateRequest>& request) {
  // Nothing thrown may leave the worker (it would end the process); the parser turns JSON
  // errors into results, and anything else still becomes the request's error.
  TemplateParseResult result;
  try {
    result = load(request->resourcePath_);
  } catch (const std::exception& e) {
    result = TemplateParseResult{};
    result.error = fmt::format("{}: {}", request->resourcePath_, e.what());
    logOnce(Resources::normalise(request->resourcePath_), result.error);
  }
  {
    // The result is written before done_ under the same lock, so whoever has seen done() return
    // true can read result() without locking.
    std::lock_guard lock(request->mutex_);
    request->result_ = std::move(result);
    request->done_ = true;
  }
  request->doneCv_.notify_all();
}

void TemplateLibrary::waitIdle() {
  if (worker_) worker_->waitIdle();
}

void TemplateLibrary::clearCache() {
  std::lock_guard lock(cacheMutex_);
  cache_.clear();
  // Forgetting the logged keys lets a problem that persists after a reload be reported again.
  logged_.clear();
}

bool TemplateLibrary::isCached(std::string_view resourcePath) const {
  std::lock_guard lock(cacheMutex_);
  return cache_.count(Resources::normalise(resourcePath)) > 0;
}

void TemplateLibrary::logOnce(const std::string& path, const std::string& error) {
  {
    std::lock_guard lock(cacheMutex_);
    if (!logged_.insert(path).second) return;
  }
  spdlog::error("[Templates] {}", error);
}

namespace {

std::string prettyType(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  // The demangled name is malloc'd and belongs to the caller; free accepts the null left by a
  // failure.
  std::free(name);
  // "lantern::(anonymous namespace)::Probe" reads better as "Probe".
  if (out.find('<') == std::string::npos) {
    // Names with template arguments stay whole: cutting "std::vector<lantern::View>" at its last
    // "::" would leave "View>".
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
  }
  return out;
}

// One field waiting to be filled once every view of the instance exists.
struct PendingField {
  // Borrowed pointers into the instance and the template, so both must outlive applyFields().
  Component* component;
  const FieldDesc* field;
  View* scope;  // root of the template file the field is written in
  const ViewTemplate* file;
};

// Serves one instance: build(), then applyFields(), then activate(). Field values reach views,
// components and sprites through the FieldContext overrides, which rely on current_ for the scope
// and the error location.
class InstanceBuilder final : public FieldContext {
 public:
  explicit InstanceBuilder(SpriteLibrary* sprites) : sprites_(sprites) {}

  View& build(const ViewDesc& desc, View& parent, View* scope, const ViewTemplate& file) {
    View& view = parent.createChild(desc.name);
    // Everything under an inactive root: nothing wakes before its fields are filled.
    view.setActive(false);
    // Null marks the outermost root, which becomes the scope for its file's paths.
    if (!scope) scope = &view;
    if (desc.nested) {
      const ViewTemplate& inner = *desc.nested;
      // The nested root goes in first, with this view as its scope, so inner paths resolve from
      // here while the outer file's fields keep the outer scope. The second fill then overrides
      // the rect values it gives and appends its components and children.
      fill(inner.root, view, &view, inner);
    }
    fill(desc, view, scope, file);
    if (desc.nested && !desc.hasName) view.setName(desc.nested->root.name);
    // A nested root that is inactive stays so unless the outer description gives "active" itself.
    bool active = desc.nested && !desc.hasActive ? desc.nested->root.active : desc.active;
    // Recorded after fill() has recursed, so children precede their parent and the root comes
    // last.
    activeAfter_.push_back({&view, active});
    return view;
  }

  void applyFields() {
    for (const PendingField& p : pending_) {
      current_ = &p;
      p.field->decl->apply(*p.component, p.field->value, *this);
    }
    current_ = nullptr;
  }

  // Inner views first, so the root's activation (last) is what wakes the tree.
  void activate() {
    for (auto it = activeAfter_.begin(); it != activeAfter_.end(); ++it)
      it->first->setActive(it->second);
  }

  const std::vector<std::string>& errors() const { return errors_; }

  View* view(std::string_view path) override {
    View* v = path.empty() ? current_->scope : current_->scope->find(path);
    if (!v) error(fmt::format("no view \"{}\"", path));
    return v;
  }

  void* component(std::string_view path, void* (*get)(View&), const std::type_info& type) override {
    View* v = view(path);
    // view() has already recorded the missing path, so no second error is added.
    if (!v) return nullptr;
    void* c = get(*v);
    if (!c) error(fmt::format("view \"{}\" has no {}", path, prettyType(type)));
    return c;
  }

  const Sprite* sprite(std::string_view path) override {
    SpriteLibrary& library = sprites_ ? *sprites_ : graphicsAssets().sprites();
    const Sprite* s = library.sprite(path);
    if (!s) error(fmt::format("no picture \"{}\"", path));
    return s;
  }

  void error(std::string_view message) override {
    errors_.push_back(
        fmt::format("{}: {}: {}", current_->file->fileName, current_->field->jsonPath, message));
  }

 private:
  void fill(const ViewDesc& desc, View& view, View* scope, const ViewTemplate& file) {
    applyRect(desc.rect, view);
    for (const ComponentDesc& cd : desc.components) {
      Component& component = cd.type->create(view);
      if (!cd.enabled) component.setEnabled(false);
      // Queued rather than applied, because a field may name a view that is not created yet.
      for (const FieldDesc& f : cd.fields) pending_.push_back({&component, &f, scope, &file});
    }
    for (const ViewDesc& child : desc.children) build(child, view, scope, file);
  }

  // Absent values leave the view untouched, which is how a nested root's rect survives a partial
  // override.
  static void applyRect(const RectDesc& r, View& view) {
    RectTransform& rt = view.rect();
    if (r.anchorMin) rt.setAnchorMin(Vec2{(*r.anchorMin)[0], (*r.anchorMin)[1]});
    if (r.anchorMax) rt.setAnchorMax(Vec2{(*r.anchorMax)[0], (*r.anchorMax)[1]});
    if (r.pivot) rt.setPivot(Vec2{(*r.pivot)[0], (*r.pivot)[1]});
    if (r.sizeDelta) rt.setSizeDelta(Vec2{(*r.sizeDelta)[0], (*r.sizeDelta)[1]});
    if (r.anchoredPosition) {
      rt.setAnchoredPosition(Vec2{(*r.anchoredPosition)[0], (*r.anchoredPosition)[1]});
    }
    if (r.scale) rt.setLocalScale(Vec3{(*r.scale)[0], (*r.scale)[1], (*r.scale)[2]});
    if (r.rotation) rt.setLocalRotationZ(*r.rotation);
  }

  SpriteLibrary* sprites_;
  std::vector<PendingField> pending_;
  std::vector<std::pair<View*, bool>> activeAfter_;
  std::vector<std::string> errors_;
  const PendingField* current_ = nullptr;
};

}  // namespace

View* TemplateLibrary::instantiate(const ViewTemplate& tmpl, View& parent, std::string* error) {
  InstanceBuilder builder(sprites_);
  View& root = builder.build(tmpl.root, parent, nullptr, tmpl);
  builder.applyFields();
  // A missing picture or a view without the referenced component leaves that field empty and
  // is logged; the instance itself is still usable, as a missing sprite is in the game.
  for (const std::string& e : builder.errors()) logOnce(e, e);
  // Receives the first problem only, or is emptied when there was none; a view is returned either
  // way.
  if (error) *error = builder.errors().empty() ? std::string{} : builder.errors().front();
  builder.activate();
  return &root;
}

View* TemplateLibrary::instantiate(std::string_view resourcePath, View& parent,
                                   std::string* error) {
  TemplateParseResult r = load(resourcePath);
  if (!r.tmpl) {
    if (error) *error = r.error;
    return nullptr;
  }
  // `r` keeps the template alive for the whole call, even if the cache is cleared meanwhile.
  return instantiate(*r.tmpl, parent, error);
}

}  // namespace lantern
