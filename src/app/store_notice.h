#pragma once
// Tells the player, once, what the preferences store needs them to know: that a damaged saved game
// was recovered, or that progress cannot be saved for now. Each is a short notice across the top of
// the screen that is showing (the next screen when none is yet), for a few seconds, over whatever
// the screen draws and without taking its touches. The log has the details.
#include <string>

namespace lantern {

class Engine;
class Preferences;
class ScreenManager;
class TemplateLibrary;
class View;
enum class StoreNotice;

inline constexpr const char* kStoreNoticeItem = "Prefabs\\shell\\StoreNotice";
inline constexpr double kStoreNoticeSeconds = 6.0;
inline constexpr const char* kSplashScreen = "Splash";

// The player's sentence for a notice, in the current language; `keptAt` names the damaged file
// kept in the data folder (said when nothing could be read from it; the log has the whole path).
std::string storeNoticeText(StoreNotice notice, const std::string& keptAt = "");

// Checks the store for a notice every frame and shows it on the current screen. The hook lives as
// long as the engine.
void installStoreNotices(Engine& engine, Preferences& prefs, ScreenManager& screens,
                         TemplateLibrary& templates);

}  // namespace lantern
