#include "state/share_class.h"

#include <spdlog/spdlog.h>
#include <sys/utsname.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <optional>

#include "build_config.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {
// Registered where the statics are defined, so whoever links them gets their reset too.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { ShareClass::reset(); });
}  // namespace

float ShareClass::FIVersions = -1;
int ShareClass::MaxEnglishLevel = 2360;
int ShareClass::level = -1;
bool ShareClass::Epanlf = false;
E_Language ShareClass::language = English;
SuffixStr ShareClass::FinishLevel{"FinishLevel"};
SuffixStr ShareClass::NowLevel{"NowLevel"};
SuffixStr ShareClass::RateLevel{"RateLevel"};
SuffixStr ShareClass::FinishWord{"FinishWord"};
SuffixStr ShareClass::SpecialWord{"SpecialWord"};
SuffixStr ShareClass::BonusAcquired{"BonusAcquired"};
SuffixStr ShareClass::BonusInterval{"BonusInterval"};
SuffixStr ShareClass::ExtraWord{"ExtraWord"};
SuffixStr ShareClass::BibleLine{"BibleLine"};
SuffixStr ShareClass::BibleFinish{"BibleFinish"};
bool ShareClass::jiliRewardIsJieshi = false;
std::string ShareClass::needJieShiWord;
std::vector<int> ShareClass::needJieShiWordAlist;
bool ShareClass::isDoubleBonus = false;
Weak<View> ShareClass::coinTrans;
bool ShareClass::weakLevelCoinCloseFinishPanel = false;
int ShareClass::PlayCombo = 0;
bool ShareClass::isComboing = false;
int ShareClass::wordsWhenNoCombo = 0;
int ShareClass::LevelVedioTypejishu = 0;
bool ShareClass::LevelHintOffVideo = false;
bool ShareClass::isLanguageBonusVideo = false;
bool ShareClass::isDailySignDoubleVideo = false;
int ShareClass::jiliADStartType = 0;
Weak<View> ShareClass::maskPanel_;

namespace {

constexpr const char* kStorePackage = "com.android.vending";
constexpr const char* kScreenshotFile = "ContentImg.png";
constexpr const char* kMailSubject = "Lantern Letters";

DeviceServices* device() {
  DeviceServices* services = platform().device;
  if (!services) spdlog::error("No device services were set up; the page or mail is not opened");
  return services;
}

std::string osDescription() {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release;
}

// The desktop has no phone model; the machine's product name says the most, else the architecture.
std::string deviceModel() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string product;
  if (in && std::getline(in, product) && !product.empty()) return product;
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return name.machine;
}

}  // namespace

View* ShareClass::MaskPanel() {
  View* stored = maskPanel_.get();
  if (stored && !stored->isDestroyed()) return stored;
  Engine* engine = platform().engine;
  if (!engine) return nullptr;
  // The screen's own "Canvas" if it has one, else the root canvas (which carries that name).
  View* found = engine->find("Canvas/MaskPanel");
  if (!found && engine->root().name() == "Canvas") found = engine->find("MaskPanel");
  maskPanel_.reset(found);
  return found;
}

void ShareClass::MaskPanel(View* mask) { maskPanel_.reset(mask); }

void ShareClass::languageNow(E_Language value) {
  language = value;
  // The text service switches to the language named after the value and reloads the language
  // pictures before anyone hears of the change.
  if (languageChanged) languageChanged(value);
  ShareEvent::changeEvent.fire();
}

std::string ShareClass::LanguageStr() { return std::string(languageName(language)); }

int ShareClass::MaxLevel() {
  // A negative count from a damaged store would make every level look out of range in odd ways;
  // no levels is the honest reading.
  int enabled = statePrefs().getInt("MaxEnglishLevels");
  return std::clamp(enabled, 0, MaxEnglishLevel);
}

int ShareClass::frontierLevel() {
  std::optional<int> saved = savedInt(FINISHNUM());
  const int frontier = saved ? std::clamp(*saved, 0, MaxEnglishLevel) : 0;
  const bool bad = saved ? *saved != frontier : statePrefs().hasKey(FINISHNUM());
  // Read at every swipe: one line per bad value, not one per read.
  static std::optional<int> warned;
  if (bad && warned != saved.value_or(INT_MIN)) {
    warned = saved.value_or(INT_MIN);
    spdlog::warn("[ShareClass]: \"{}\" holds {}, not a level count in 0..{}; read as {}",
                 FINISHNUM(), saved ? std::to_string(*saved) : "another type", MaxEnglishLevel,
                 frontier);
  }
  return frontier;
}

void ShareClass::resetRewardVideoType() {
  jiliRewardIsJieshi = false;
  isDoubleBonus = false;
  isDailySignDoubleVideo = false;
  LevelHintOffVideo = false;
  isLanguageBonusVideo = false;
}

bool ShareClass::IfNotAndroid() {
#ifdef __ANDROID__
  return false;
#else
  return true;
#endif
}

namespace {

// The ad service hears of the trip before the page opens, and again when it did not.
bool openOutside(const std::function<bool()>& open) {
  if (ShareClass::outsideTrip) ShareClass::outsideTrip(true);
  const bool opened = open();
  if (!opened && ShareClass::outsideTrip) ShareClass::outsideTrip(false);
  return opened;
}

// The player pressed a button and nothing came up: they hear why, in their language.
void tellNotOpened(std::string_view key, const char* fallback, std::string_view where = {}) {
  std::string text = ShareClass::textByKey ? ShareClass::textByKey(key) : std::string();
  if (text.empty()) text = fallback;
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, where);
  if (ShareClass::tellPlayer) ShareClass::tellPlayer(text);
}

}  // namespace

bool ShareClass::rate() {
  // The button click (sound 0) is played by the caller (PauseParent): the saved state sits below
  // the sound player.
  DeviceServices* services = device();
  const bool opened = services && openOutside([services] {
    if (!IfNotAndroid()) {
      // The store app's own link where it is installed, else the store's web page.
      if (services->isPackageInstalled(kStorePackage) && services->openUrl(LANTERN_STORE_APP_URL))
        return true;
      return services->openUrl(LANTERN_STORE_WEB_URL);
    }
    // The desktop has no store app: the game's own page, where it can be rated.
    return services->openUrl(LANTERN_GAME_PAGE_URL);
  });
  // Only a page that opened counts as rated: otherwise the request would never come again for a
  // player who never saw the page.
  if (!opened) {
    spdlog::warn("[ShareClass]: the game's page did not open; not recorded as rated");
    tellNotOpened("RatePageNotOpened",
                  "The game's page could not be opened here. Thank you all the same!");
    return false;
  }
  statePrefs().setInt("rted", 1);
  return true;
}

bool ShareClass::Policy() {
  // The caller (PauseParent) plays the click.
  DeviceServices* services = device();
  const bool opened =
      services && openOutside([services] { return services->openUrl(LANTERN_PRIVACY_URL); });
  if (!opened) {
    spdlog::warn("[ShareClass]: the privacy page did not open");
    tellNotOpened("PrivacyNotOpened",
                  "The privacy page could not be opened here. It is at {0}", LANTERN_PRIVACY_URL);
  }
  return opened;
}

int supportMailLevelNumber() {
  if (ShareClass::level > 0) return ShareClass::level + 1;
  return statePrefs().getInt(ShareClass::FINISHNUM()) + 1;
}

std::string supportMailBody(const SupportMailFacts& f) {
  const std::string br = "\n";
  std::string body(10, '\n');
  body += f.contactText;
  body += br + "Android Version:" + f.osDescription;
  body += br + "Model:" + f.model;
  body += br + "Screen:" + std::to_string(f.screenWidth) + "X" + std::to_string(f.screenHeight);
  body += br + "Level Language:" + f.languageName;
  body += br + "Level:" + std::to_string(f.levelNumber);
  body += br + "App Version:" + f.appVersion;
  return body;
}

bool ShareClass::Email() {
  // The caller (PauseParent) plays the click.
  DeviceServices* services = device();
  if (!services) return false;
  std::filesystem::path shot = platform().dataDir / kScreenshotFile;
  // A mail without the picture is still worth sending.
  if (!services->captureScreen(shot)) {
    spdlog::warn("Support mail: the screenshot could not be written to {}", shot.string());
    shot.clear();
  }
  SupportMailFacts facts;
  if (textByKey) facts.contactText = textByKey("ContactContent");
  facts.osDescription = osDescription();
  facts.model = deviceModel();
  if (screenPixels) std::tie(facts.screenWidth, facts.screenHeight) = screenPixels();
  facts.languageName = LanguageStr();
  facts.levelNumber = supportMailLevelNumber();
  facts.appVersion = LANTERN_VERSION;
  // Android shows a chooser titled "Send mail..." here; the desktop hands it to the mail app.
  const std::string body = supportMailBody(facts);
  const bool opened = openOutside([&] {
    return services->composeMail(LANTERN_SUPPORT_MAIL, kMailSubject, body, shot);
  });
  if (!opened) {
    spdlog::warn("[ShareClass]: no mail program could be asked to write the mail");
    tellNotOpened("MailNotOpened",
                  "No mail program could be opened here. Write to us at {0}",
                  LANTERN_SUPPORT_MAIL);
  }
  return opened;
}

std::string ShareClass::GetISOCountryCode() {
  DeviceServices* services = platform().device;
  return services ? services->networkCountryCode() : std::string();
}

void ShareClass::reset() {
  FIVersions = -1;
  MaxEnglishLevel = 2360;
  level = -1;
  Epanlf = false;
  language = English;
  for (SuffixStr* key : {&FinishLevel, &NowLevel, &RateLevel, &FinishWord, &SpecialWord,
                         &BonusAcquired, &BonusInterval, &ExtraWord, &BibleLine, &BibleFinish}) {
    key->reset();
  }
  jiliRewardIsJieshi = false;
  needJieShiWord.clear();
  needJieShiWordAlist.clear();
  isDoubleBonus = false;
  coinTrans = Weak<View>();
  weakLevelCoinCloseFinishPanel = false;
  PlayCombo = 0;
  isComboing = false;
  wordsWhenNoCombo = 0;
  LevelVedioTypejishu = 0;
  LevelHintOffVideo = false;
  isLanguageBonusVideo = false;
  isDailySignDoubleVideo = false;
  jiliADStartType = 0;
  maskPanel_ = Weak<View>();
  // The installed services belong to whoever installed them; a reset does not unplug them.
}

}  // namespace lantern
