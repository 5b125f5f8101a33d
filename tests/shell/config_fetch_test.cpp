// The configuration step against a real HTTPS server on 127.0.0.1: `openssl s_server -WWW` with a
// certificate made for the test, serving each case's body from a folder of its own. The fake
// clock moves 50 ms per frame while real time moves 10 ms, so the 4 s time-out costs under a
// second. Every case checks which configuration was accepted (each source carries its own hint
// price), the cache afterwards, and that no temporary file is left. Skipped without openssl.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "ads/ad.h"
#include "ads/new_celue.h"
#include "shell/splash.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/net/curl_http.h"
#include "platform/net/loopback_server.h"
#include "platform/net/test_processes.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

using nettest::makeCertificate;

// Returns no value when the file cannot be opened, so a missing cache never compares equal to an
// empty one. Binary mode keeps the bytes exact, which the cache comparisons rely on.
std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates missing parent folders first and replaces the whole text of an existing file.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A configuration whose no-pay hint price tells where it came from.
std::string configWithPrice(int price) {
  // The text opens four braces before the number and the tail closes those four, so the result is
  // complete JSON holding both "Update" and "Strategies".
  return R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": )" +
         std::to_string(price) + "}}}}";
}

// The two prices must differ: a case knows which source won only by the price it reads back.
constexpr int kDownloadPrice = 55;
constexpr int kCachePrice = 77;
// The UTF-8 byte order mark, three bytes long.
const std::string kMark = "\xEF\xBB\xBF";

// One server, its certificates and the folder tree are shared by the whole suite through the
// static members; the clock, engine, HTTP client and store belong to a single test. Within a test,
// fresh() separates one table row from the next.
class ConfigFetch : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("lantern-config-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "www");
    cert_ = dir_ / "cert.pem";
    other_ = dir_ / "other.pem";
    if (!makeCertificate(cert_, dir_ / "key.pem") ||
        !makeCertificate(other_, dir_ / "other-key.pem")) {
      // Leaves server_ at -1, which SetUp() turns into a skip instead of a failure.
      return;
    }
    port_ = nettest::closedPort();
    // With -WWW the server resolves pages against its working directory, so it is started in www;
    // serve() puts the bodies below that folder.
    server_ = nettest::spawnQuiet(dir_ / "www", {"openssl", "s_server", "-quiet", "-accept",
                                     "127.0.0.1:" + std::to_string(port_), "-cert", cert_.string(),
                                     "-key", (dir_ / "key.pem").string(), "-WWW"});
    // Waits for the server to listen: 250 pauses of 20 ms are 5 s, plus the time the probes
    // themselves take.
    for (int i = 0; i < 250 && !serverUp(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  static void TearDownTestSuite() {
    // The guard matters: kill() with -1 would signal every process this user may signal. Waiting
    // for the child reaps it before its folder is removed.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  // Any status but 0 shows that something answered, so the page need not exist. The certificate
  // check is off because only reachability is asked here.
  static bool serverUp() {
    CurlHttpClient http;
    HttpOptions o;
    o.verifyTls = false;
    o.timeoutSeconds = 1;
    HttpRequestId id = http.get("https://127.0.0.1:" + std::to_string(port_) + "/none", o);
    http.waitAll(1);
    return http.result(id).status != 0;
  }

  void SetUp() override {
    // Asked again before each test, so a server that has died since the suite began gives a skip
    // rather than misleading failures.
    if (server_ <= 0 || !serverUp()) GTEST_SKIP() << "no openssl s_server to test against";
    Engine::resetStatics();
    platform() = Platform{};
    platform().engine = &engine_;
    platform().prefs = prefs_.get();
    platform().resources = &resources_;
    platform().http = &http_;
    // Transfers are polled from the update phase, so a request started by the code under test
    // moves on only while frames are run.
    engine_.addPhaseHook(Phase::Update, [this] { http_.poll(); });
    fresh();
  }
  // A new install for the next case: clean statics, an empty store and data folder.
  void fresh() {
    Engine::resetStatics();
    // The old splash goes first, with a frame run after destroy(), while the store it was started
    // with still exists.
    if (splash_) {
      splash_->view().destroy();
      engine_.frame();
      splash_ = nullptr;
    }
    // Assigning the new store deletes the old one, so the platform's pointer has to be set again
    // straight after.
    prefs_ = Preferences::inMemory();
    platform().prefs = prefs_.get();
    // Counts on across all tests of the process, so data1, data2 and so on are never reused and
    // each case starts without a cache.
    static int serial = 0;
    data_ = dir_ / ("data" + std::to_string(++serial));
    fs::create_directories(data_);
  }
  // The platform points at members of this fixture, so it is emptied before they are destroyed.
  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
  }

  // The base address of a case whose server answers `body` (none: no file, a 404).
  std::string serve(const std::string& name, const std::optional<std::string>& body) {
    // Each name has its own folder under www, so the body of one case cannot be served to another.
    if (body) writeFile(dir_ / "www" / name / Splash::kConfigPath, *body);
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + name + "/";
  }

  // Runs the configuration step to its end; the frames it took.
  int run(const std::string& base, const std::string& ca) {
    // The source must be set before UpdateApp(), which starts the step. With no address the step
    // can end inside that call, and the result is then 0 frames.
    View& holder = engine_.root().createChild("ConfigUpdate");
    splash_ = &holder.addComponent<Splash>();
    splash_->source = ConfigSource{base, ca, data_};
    splash_->UpdateApp();
    int frames = 0;
    // The limit of 400 frames is 20 s of game time, well past the time-out, so a step that never
    // ends fails the check below instead of hanging the test.
    while (!splash_->configStepDone && frames < 400) {
      clock_.step(0.05);
      engine_.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ++frames;
    }
    EXPECT_TRUE(splash_->configStepDone);
    return frames;
  }

  // The hint price of the accepted configuration, or -1 for none.
  int acceptedPrice() const {
    // No configuration written by these tests has a negative price, so -1 cannot be mistaken for
    // one.
    const auto& c = NewCelue::single.config;
    return c ? c->Strategies.User_type.NoPay_User.Hint_Price : -1;
  }
  // Anything in the data folder besides the cache file counts, so the check does not depend on how
  // a temporary file is named.
  bool leftovers() const {
    for (const auto& e : fs::directory_iterator(data_)) {
      if (e.path().filename() != Splash::kCacheName) return true;
    }
    return false;
  }
  fs::path cache() const { return data_ / Splash::kCacheName; }

  static inline fs::path dir_, cert_, other_;
  static inline int port_ = 0;
  static inline pid_t server_ = -1;

  // The engine is built on the clock, so the clock has to be declared before it.
  FakeClock clock_;
  Engine engine_{clock_};
  CurlHttpClient http_;
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  Resources resources_{"assets/Resources"};
  fs::path data_;
  // Not owned: the component goes with its view, and fresh() clears the pointer after destroying
  // that view.
  Splash* splash_ = nullptr;
};

TEST_F(ConfigFetch, AGoodBodyIsAcceptedAndCachedAsReceivedAfterItsMark) {
  const std::string text = configWithPrice(kDownloadPrice);
  for (const std::string& mark : {kMark, std::string()}) {
    fresh();
    const std::string base = serve(mark.empty() ? "plain" : "marked", mark + text);
    run(base, cert_.string());
    EXPECT_EQ(acceptedPrice(), kDownloadPrice) << (mark.empty() ? "without" : "with") << " mark";
    EXPECT_TRUE(splash_->isUpdateFinish);
    EXPECT_EQ(splash_->acceptedFrom, "download");
    // The text the game accepted, byte for byte: the mark alone is dropped.
    EXPECT_EQ(readFile(cache()), text);
    EXPECT_FALSE(leftovers());
  }
}

TEST_F(ConfigFetch, EveryFailureFallsBackToTheCacheAndLeavesItAsItWas) {
  const std::string cached = configWithPrice(kCachePrice);
  nettest::LoopbackServer silent;  // accepts the connection and never answers the handshake
  const std::string silentBase = "https://127.0.0.1:" + silent.url("/").substr(17);
  // Well-formed and with the download price, so only its size can be the reason for refusing it:
  // the padding alone fills the limit and the rest goes over it.
  const std::string big =
      R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": 55}}}, "pad": ")" +
      std::string(Splash::kMaxConfigBytes, 'x') + "\"}";
  const struct {
    const char* name;
    std::optional<std::string> body;  // none: no file (404), or see base
    std::string base;                 // "" means the case's own folder on the TLS server
    // Hands the splash the certificate the server does not use. The body is a good one, so only
    // the certificate check can turn it down.
    bool untrusted;
  } cases[] = {
      {"down", std::nullopt, "https://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/",
       false},
      {"slow", std::nullopt, silentBase, false},
      {"missing", std::nullopt, "", false},
      {"empty", std::string(), "", false},
      {"short", std::string("ab"), "", false},
      {"mark-only", kMark, "", false},
      {"not-json", std::string("<html><body>Service unavailable</body></html>"), "", false},
      {"no-update", std::string(R"({"Strategies": {}})"), "", false},
      {"no-strategies", kMark + R"({"Update": {}})", "", false},
      {"wrong-kind", std::string(R"({"Update": {}, "Strategies": {"Video": 5}})"), "", false},
      {"too-large", big, "", false},
      {"untrusted", configWithPrice(kDownloadPrice), "", true},
      {"plain-http", configWithPrice(kDownloadPrice),
       "http://127.0.0.1:" + std::to_string(port_) + "/plain-http/", false},
  };
  for (const auto& c : cases) {
    fresh();
    // Has to follow fresh(), which moves data_ and with it the path cache() gives.
    writeFile(cache(), cached);
    const std::string base = c.base.empty() ? serve(c.name, c.body) : c.base;
    const int frames = run(base, c.untrusted ? other_.string() : cert_.string());
    EXPECT_EQ(acceptedPrice(), kCachePrice) << c.name;
    EXPECT_EQ(splash_->acceptedFrom, "cache") << c.name;
    EXPECT_EQ(readFile(cache()), cached) << c.name;
    EXPECT_FALSE(leftovers()) << c.name;
    if (std::string(c.name) == "slow") {
      // 4 s at 0.05 s a frame is 80 frames; the upper bound leaves two more for the step to notice
      // and finish.
      EXPECT_GE(frames, 80) << "the time-out is 4 s of game time";
      EXPECT_LE(frames, 82);
    }
  }
}

TEST_F(ConfigFetch, WithoutACacheTheShippedCopyIsUsed) {
  const std::string shipped = *resources_.readText(NewCelue::kShippedConfig);
  // Read from the shipped file itself, so a new price there does not break the test.
  const int shippedPrice =
      NewCelue::parse(shipped, nullptr)->Strategies.User_type.NoPay_User.Hint_Price;
  // Two ways to have no download: no address at all, and a port where nothing listens.
  for (const std::string& base :
       {std::string(), "https://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/"}) {
    fresh();
    const int frames = run(base, cert_.string());
    EXPECT_EQ(acceptedPrice(), shippedPrice) << base;
    EXPECT_EQ(splash_->acceptedFrom, "shipped");
    EXPECT_FALSE(fs::exists(cache())) << "only a download is cached";
    if (base.empty()) {
      EXPECT_EQ(frames, 0) << "no address: no waiting";
    }
  }
}

TEST_F(ConfigFetch, ACacheThatIsNoConfigurationLeavesTheGameWithoutOne) {
  // The text stops after "Strategies", so it is not valid JSON. The file exists, though, and that
  // alone decides that the shipped copy is left out.
  writeFile(cache(), "{\"Update\": {}, \"Strategies\": ");  // cut off while being written
  run("", "");
  EXPECT_EQ(acceptedPrice(), -1) << "the shipped copy is not tried";
  EXPECT_FALSE(splash_->isUpdateFinish);
  // The step still ends without a configuration, so whatever waits for it can go on.
  EXPECT_TRUE(splash_->configStepDone);
  // The readers still answer with the built-in profile.
  EXPECT_GT(NewCelue::single.GethintPrice(), 0);
  EXPECT_EQ(NewCelue::single.getSpewCoin(), NewCelue::kDefaultSpewCoin);
}

TEST_F(ConfigFetch, ACachedCopyWithTheMarkIsRead) {
  writeFile(cache(), kMark + configWithPrice(kCachePrice));
  run("", "");
  EXPECT_EQ(acceptedPrice(), kCachePrice);
}

TEST_F(ConfigFetch, AnAcceptedDownloadReplacesTheCache) {
  writeFile(cache(), configWithPrice(kCachePrice));
  // Served with the mark but expected in the cache without it, and with price 55 in place of 77.
  run(serve("newer", kMark + configWithPrice(kDownloadPrice)), cert_.string());
  EXPECT_EQ(acceptedPrice(), kDownloadPrice);
  EXPECT_EQ(readFile(cache()), configWithPrice(kDownloadPrice));
  EXPECT_FALSE(leftovers());
}

// Needs neither server nor fixture, so it runs without openssl too. An empty url in the table
// means the address is refused; the first two rows show that a closing slash on the base makes no
// difference.
TEST(ConfigAddress, OnlyHttpsAddressesAreUsed) {
  const struct {
    const char* base;
    const char* url;
  } cases[] = {
      {"https://cfg.example/app/", "https://cfg.example/app/WordServer/lanternhub_config.json"},
      {"https://cfg.example", "https://cfg.example/WordServer/lanternhub_config.json"},
      {"", ""},
      {"http://cfg.example/", ""},
      {"ftp://cfg.example/", ""},
      {"cfg.example", ""},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so a reason left by an earlier address cannot satisfy the check.
    std::string why;
    EXPECT_EQ(Splash::configUrl(c.base, &why), c.url) << c.base;
    if (!*c.url) {
      EXPECT_FALSE(why.empty()) << c.base;
    }
  }
  EXPECT_EQ(Splash::bodyText(""), "");
  EXPECT_EQ(Splash::bodyText("{}"), "") << "shorter than the mark";
  // Five bytes come in and the three of the mark are cut, which leaves the two braces.
  EXPECT_EQ(Splash::bodyText("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(Splash::bodyText("{\"a\":1}"), "{\"a\":1}") << "no mark: nothing is cut";
}

TEST(ConfigCache, WritesReplaceTheFileWholeOrNotAtAll) {
  const fs::path dir = fs::temp_directory_path() / ("lantern-cache-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "lanternhub_config";
  ASSERT_TRUE(writeFileAtomically(file, "first"));
  ASSERT_TRUE(writeFileAtomically(file, "second"));
  EXPECT_EQ(readFile(file), "second");
  // A folder in the way: the write fails and the folder is left alone.
  const fs::path blocked = dir / "blocked";
  // The folder is given content because a file cannot be renamed over a directory, and a directory
  // that is not empty cannot simply be removed to make room.
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(writeFileAtomically(blocked, "text"));
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  // The two are the cache file and "blocked"; the iterator does not descend, so "inside" is not
  // counted.
  EXPECT_EQ(entries, 2u) << "no temporary file is left";
  fs::remove_all(dir);
}

// The connectivity probe against the same server: its page is fetched over https with the
// certificate checked, so a server the bundle does not vouch for counts as no network.
TEST_F(ConfigFetch, TheConnectivityProbeFetchesItsPageOverVerifiedHttps) {
  const std::string base = serve("probe", std::string("<html>ok</html>"));
  const struct {
    const char* name;
    std::string url;
    std::string ca;
    bool expected;
  } cases[] = {
      {"trusted", base + Splash::kConfigPath, cert_.string(), true},
      {"another certificate", base + Splash::kConfigPath, other_.string(), false},
      {"nothing listens", "https://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/", cert_.string(), false},
  };
  for (const auto& c : cases) {
    fresh();
    View& holder = engine_.root().createChild("AD");
    // The address and bundle are set after fresh(), which resets the statics, and before
    // WaitPingDone() starts the probe.
    AD::ad.attach(holder, nullptr);
    AD::pingUrl = c.url;
    AD::pingCaBundle = c.ca;
    AD::ad.WaitPingDone();
    // Tests whether there is an answer, not what it is: a value of false also ends the loop. An
    // answer left from the row before would end it at once.
    for (int frames = 0; !AD::ad.networkUseable && frames < 400; ++frames) {
      clock_.step(0.05);
      engine_.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(AD::ad.networkUseable.has_value()) << c.name;
    EXPECT_EQ(*AD::ad.networkUseable, c.expected) << c.name;
    // fresh() removes only a splash, so this view is taken down here before the next row makes its
    // own.
    holder.destroy();
    engine_.frame();
  }
}

}  // namespace
}  // namespace lantern
