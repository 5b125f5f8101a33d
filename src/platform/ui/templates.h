#pragma once
// View templates by resource path: parsing (at once or on a background queue: a worker thread, or
// in the browser steps of the main loop), a cache of parsed templates, and instantiation into
// views on the main thread.
//
// "Prefabs\theme\Theme_Pause" reads assets/Resources/Prefabs/theme/Theme_Pause.json. A parsed
// template is kept until clearCache() (the debug reload), so opening a panel twice parses once.
// Problems are never thrown: load() returns the error text, instantiate() returns null, and each
// broken path is logged once with its cause.
//
// Instantiation builds the whole tree inactive, fills every field, then activates the root (if the
// template says so), so a component's awake() already sees its template fields and its references
// to other views of the template.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/background.h"
#include "platform/ui/template_desc.h"
#include "platform/ui/template_parser.h"

namespace lantern {

class ComponentRegistry;
class Resources;
class SpriteLibrary;
class View;

// A background parse. Poll done() on the main thread; result() once done.
class TemplateRequest {
 public:
  bool done() const;
  // Blocks until done (tests; a caller that cannot go on without the template). Stepped, it runs
  // the background steps until then.
  void wait() const;
  // The parse result; only meaningful once done().
  const TemplateParseResult& result() const { return result_; }
  const std::string& resourcePath() const { return resourcePath_; }

 private:
  friend class TemplateLibrary;
  mutable std::mutex mutex_;
  mutable std::condition_variable doneCv_;
  bool done_ = false;
  BackgroundMode mode_ = BackgroundMode::Threaded;
  std::string resourcePath_;
  TemplateParseResult result_;
};

class TemplateLibrary {
 public:
  // Sprite fields load through `sprites`; null means the process's library (graphicsAssets()).
  TemplateLibrary(const Resources& resources, const ComponentRegistry& registry,
                  SpriteLibrary* sprites, BackgroundMode mode = defaultBackgroundMode());
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  // The parsed template (from the cache when there); any thread.
  TemplateParseResult load(std::string_view resourcePath);

  // Starts a parse in the background; the request is done when parsed (or failed).
  std::shared_ptr<TemplateRequest> loadAsync(std::string_view resourcePath);

  // Builds an instance under `parent` (appended as its last child); main thread only. Null when
  // the template is broken; `error`, when given, receives the text.
  View* instantiate(const ViewTemplate& tmpl, View& parent, std::string* error = nullptr);
  View* instantiate(std::string_view resourcePath, View& parent, std::string* error = nullptr);

  // Blocks until every background parse asked for so far is done (a headless run on the fake
  // clock does this before each frame, so its background loads end at the same frame every run).
  void waitIdle();

  // Forgets every parsed template so the next load reads the files again (debug reload).
  void clearCache();
  bool isCached(std::string_view resourcePath) const;

  const Resources& resources() const { return resources_; }
  SpriteLibrary* sprites() const { return sprites_; }

 private:
  TemplateParseResult loadChain(const std::string& path, std::vector<std::string>& chain);
  void parse(const std::shared_ptr<TemplateRequest>& request);
  void logOnce(const std::string& path, const std::string& error);

  const Resources& resources_;
  const ComponentRegistry& registry_;
  SpriteLibrary* sprites_;

  mutable std::mutex cacheMutex_;
  std::map<std::string, std::shared_ptr<const ViewTemplate>, std::less<>> cache_;
  std::set<std::string, std::less<>> logged_;

  BackgroundMode mode_;
  std::unique_ptr<BackgroundQueue> worker_;  // made at the first background parse
};

}  // namespace lantern
