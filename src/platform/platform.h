#pragma once
// The services the game's static classes reach. The game's design has process-wide singletons
// (the saved state, the event hub, the sound player) that read preferences or open pages from
// anywhere; rather than hiding globals inside each of them, they all go through this one context,
// which start-up fills with the real backends and each test fills with its own fakes.
#include <filesystem>

namespace lantern {

class Engine;
class Preferences;
class Resources;
class BackgroundReader;
class DeviceServices;
class AudioService;
class SpeechService;
class HttpClient;
class TemplateLibrary;
class ScreenManager;
class InputSystem;
class AnalyticsSdk;
class Renderer;

struct Platform {
  Engine* engine = nullptr;
  Preferences* prefs = nullptr;
  Resources* resources = nullptr;
  BackgroundReader* reader = nullptr;  // resource files read off the main thread
  DeviceServices* device = nullptr;
  AudioService* audio = nullptr;
  // Reading aloud (null: not available in this run).
  SpeechService* speech = nullptr;
  HttpClient* http = nullptr;
  // Panels are built from templates, screens switched and the back key read through these.
  TemplateLibrary* templates = nullptr;
  ScreenManager* screens = nullptr;
  InputSystem* input = nullptr;
  // Where analytics and attribution events go (null: nowhere).
  AnalyticsSdk* analytics = nullptr;
  // The renderer whose canvas the screens fit (their canvas match rule goes to its scaler).
  Renderer* renderer = nullptr;
  std::filesystem::path dataDir;
};

// The one context of this process.
inline Platform& platform() {
  static Platform context;
  return context;
}

}  // namespace lantern
