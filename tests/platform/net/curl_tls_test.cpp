// TLS verification against a real TLS server: `openssl s_server` with a certificate made for the
// test. Skipped where the openssl program is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/net/curl_http.h"
#include "platform/net/loopback_server.h"

// POSIX leaves it to the program to declare this; spawn hands it on so that the child gets the
// test's environment.
extern char** environ;

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Starts a program without waiting for it and returns its pid, or -1 if it could not be started.
// The arguments are taken by value because argv points into these strings, which must stay alive
// and writable until the spawn call returns.
pid_t spawn(std::vector<std::string> args, bool quiet) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // Standard input is replaced even when quiet is false, so the child never reads from the
  // terminal of the test run.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // The p variant looks the program up in PATH. It reports failure through its return value, so
  // errno is not consulted.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Only a normal exit with code 0 counts as success. A missing program gives false either way,
// whether the spawn call fails or the child exits with an error code.
bool runToEnd(std::vector<std::string> args) {
  pid_t pid = spawn(std::move(args), true);
  if (pid < 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes a new socket for each attempt, since a socket whose connect failed can't be relied on for
// another try.
bool canConnect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

class CurlTls : public ::testing::Test {
 protected:
  // The certificate must exist before the server starts, and the server must accept connections
  // before a test may fetch.
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("lantern-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    cert_ = dir_ / "cert.pem";
    fs::path key = dir_ / "key.pem";
    if (!runToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   key.string(), "-out", cert_.string()})) {
      // Skipping returns from SetUp with server_ still -1, so TearDown has only the folder to
      // remove.
      GTEST_SKIP() << "the openssl program is not available";
    }
    port_ = nettest::closedPort();
    server_ =
        spawn({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port_),
               "-cert", cert_.string(), "-key", key.string(), "-www"},
              true);
    ASSERT_GT(server_, 0);
    // Up to 250 tries with 20 ms between them give the server about 5 s to start listening.
    for (int i = 0; i < 250 && !canConnect(port_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(canConnect(port_)) << "openssl s_server did not start";
  }

  void TearDown() override {
    // The guard matters: kill with pid -1 would signal every process the user may signal. The wait
    // afterwards reaps the child so that no zombie is left.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  HttpResponse fetch(HttpOptions options) {
    CurlHttpClient http;
    HttpRequestId id = http.get("https://127.0.0.1:" + std::to_string(port_) + "/", options);
    http.waitAll(10);
    return http.result(id);
  }

  fs::path dir_, cert_;
  int port_ = 0;
  pid_t server_ = -1;
};

TEST_F(CurlTls, AnUntrustedCertificateIsRefusedByDefault) {
  HttpResponse r = fetch({});
  EXPECT_TRUE(r.done);
  EXPECT_FALSE(r.ok);
  // Verification fails during the handshake, before any HTTP exchange, so there is no body to
  // show.
  EXPECT_EQ(r.body, "");
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST_F(CurlTls, ACertificateFromTheGivenBundleIsTrusted) {
  HttpOptions options;
  // The certificate is self-signed and thus its own issuer, which is why the same file can serve
  // as the bundle of trusted authorities.
  options.caBundle = cert_.string();
  HttpResponse r = fetch(options);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_FALSE(r.body.empty());
}

TEST_F(CurlTls, VerificationCanBeSwitchedOffPerRequest) {
  HttpOptions options;
  // No bundle is given, so this is the default request that was refused above with just the check
  // turned off.
  options.verifyTls = false;
  HttpResponse r = fetch(options);
  EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
}  // namespace lantern
