// The desktop device services, with the system browser and the renderer replaced by recorders.
// The mail-helper tests run a real (tiny) program: that a command line cannot be bent by the text
// of a mail is only shown by running one.
#include "platform/device/sdl_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/process.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder and a device whose browser is replaced by a list, opened_.
// A test that wants a mail helper or a capture or quit handler sets it itself, as SetUp leaves
// those out.
class SdlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs that run at the same time out of each
    // other's folders. The folder is emptied first because process ids are reused.
    dir_ = fs::temp_directory_path() /
           ("lantern-device-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    device_ = std::make_unique<SdlDeviceServices>(dir_ / "data");
    // An empty path means no helper, so composeMail takes the mailto route and its result lands in
    // opened_.
    device_->setMailHelper({});
    device_->setUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A stand-in for xdg-email that writes its arguments, NUL-separated, to `args`.
  fs::path writeArgRecorder() {
    fs::path script = dir_ / "fake-xdg-email";
    // The shell repeats the printf format for each argument, giving one NUL after each. The output
    // goes to args.tmp and is then renamed, so a reader that finds args finds it complete. The
    // stream is a temporary that closes at the end of this statement; a script still open for
    // writing may be refused when it is started.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << (dir_ / "args.tmp").string()
                          << "' && mv '" << (dir_ / "args.tmp").string() << "' '"
                          << (dir_ / "args").string() << "'\n";
    ::chmod(script.c_str(), 0755);
    return script;
  }

  // The arguments the recorder saw; waits (briefly) for the detached program to finish.
  std::vector<std::string> recordedArgs() {
    fs::path file = dir_ / "args";
    // The limit is 250 waits of 20 ms, about 5 seconds. If the file has still not appeared,
    // opening it fails and the result is an empty list, which makes the caller's comparison fail
    // instead of hanging.
    for (int i = 0; i < 250 && !fs::exists(file); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> args;
    std::string text = all.str(), current;
    // The NUL ends an argument, it does not merely separate two. Empty arguments and ones with
    // newlines therefore come back unchanged, and bytes after the last NUL are dropped.
    for (char c : text) {
      if (c == '\0') {
        args.push_back(current);
        current.clear();
      } else {
        current.push_back(c);
      }
    }
    return args;
  }

  fs::path dir_;
  std::unique_ptr<SdlDeviceServices> device_;
  std::vector<std::string> opened_;
};

TEST_F(SdlDevice, OpensOnlyWebAndMailAddresses) {
  EXPECT_TRUE(device_->openUrl("https://example.org/privacy"));
  EXPECT_FALSE(device_->openUrl("file:///etc/passwd"));
  EXPECT_FALSE(device_->openUrl("-a /usr/bin/xterm"));
  // The refused addresses must not reach the opener at all; a false result alone would not show
  // that.
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/privacy"});
}

TEST_F(SdlDevice, OffAndroidAnswers) {
  EXPECT_EQ(device_->networkCountryCode(), "");
  EXPECT_TRUE(device_->isConnected());
  EXPECT_FALSE(device_->isPackageInstalled("com.android.vending"));
}

TEST_F(SdlDevice, MailWithoutAHelperIsAMailtoAddressWithoutTheAttachment) {
  // The picture exists, so it is the lack of a helper that selects mailto here. The attachment is
  // dropped and the call still reports success.
  std::ofstream(dir_ / "shot.png") << "png";
  EXPECT_TRUE(
      device_->composeMail("help@lantern.example", "Hello there", "a & b?\nc", dir_ / "shot.png"));
  EXPECT_EQ(opened_, std::vector<std::string>{"mailto:help@lantern.example?subject=Hello%20there"
                                              "&body=a%20%26%20b%3F%0Ac"});
}

TEST_F(SdlDevice, MailWithAnAttachmentGoesToTheHelperAsSeparateArguments) {
  device_->setMailHelper(writeArgRecorder());
  fs::path shot = dir_ / "ContentImg.png";
  // The attachment has to exist, or composeMail would skip the helper and use mailto.
  std::ofstream(shot) << "png";
  // Text that a shell would run; here it must arrive as plain words.
  std::string subject = "$(touch " + (dir_ / "pwned").string() + ")";
  std::string body = "hi'; touch " + (dir_ / "pwned2").string() + "; echo '\n--attach /etc/passwd";
  EXPECT_TRUE(device_->composeMail("help@lantern.example", subject, body, shot));

  // This call must come before the checks for the two pwned files. It waits until the script has
  // run, so a command hidden in the text would have had its chance to create them by then.
  EXPECT_EQ(recordedArgs(),
            (std::vector<std::string>{"--utf8", "--subject", subject, "--body", body, "--attach",
                                      shot.string(), "mailto:help@lantern.example"}));
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(SdlDevice, AMissingAttachmentFallsBackToMailto) {
  device_->setMailHelper(writeArgRecorder());
  EXPECT_TRUE(device_->composeMail("a@b.c", "S", "B", dir_ / "missing.png"));
  EXPECT_EQ(opened_, std::vector<std::string>{"mailto:a@b.c?subject=S&body=B"});
}

// The failed start is noticed while composeMail is still running, which is what lets it try mailto
// in the same call.
TEST_F(SdlDevice, ABrokenHelperFallsBackToMailto) {
  device_->setMailHelper(dir_ / "no-such-program");
  std::ofstream(dir_ / "shot.png") << "png";
  EXPECT_TRUE(device_->composeMail("a@b.c", "S", "B", dir_ / "shot.png"));
  EXPECT_EQ(opened_, std::vector<std::string>{"mailto:a@b.c?subject=S&body=B"});
}

TEST_F(SdlDevice, ScreenshotsGoThroughTheHandlerIntoTheDataFolder) {
  std::vector<fs::path> asked;
  EXPECT_FALSE(device_->captureScreen("ContentImg.png"));  // no renderer wired: a failure
  device_->setCaptureHandler([&](const fs::path& p) {
    asked.push_back(p);
    return true;
  });
  // A relative name is joined to the data folder before the handler sees it. A name that climbs
  // out of that folder is refused without asking the handler, so asked holds one path after these
  // two calls.
  EXPECT_TRUE(device_->captureScreen("ContentImg.png"));
  EXPECT_FALSE(device_->captureScreen("../outside.png"));
  EXPECT_EQ(asked, std::vector<fs::path>{dir_ / "data" / "ContentImg.png"});
  EXPECT_TRUE(fs::is_directory(dir_ / "data"));

  device_->setCaptureHandler([](const fs::path&) { return false; });
  EXPECT_FALSE(device_->captureScreen("ContentImg.png"));
}

TEST_F(SdlDevice, QuitCallsTheHandlerOrPostsSdlQuit) {
  int quits = 0;
  device_->setQuitHandler([&] { ++quits; });
  device_->quit();
  EXPECT_EQ(quits, 1);

  // The second device has no quit handler, so its quit becomes an SDL event. The event queue must
  // be running before that, and other events may already wait in it, so the loop empties the queue
  // and remembers whether a quit was among them.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SdlDeviceServices plain(dir_);
  plain.quit();
  SDL_Event event;
  bool sawQuit = false;
  while (SDL_PollEvent(&event)) sawQuit |= event.type == SDL_QUIT;
  EXPECT_TRUE(sawQuit);
  SDL_Quit();
}

TEST(Process, FindsProgramsOnThePathOnly) {
  EXPECT_FALSE(findProgram("sh").empty());
  EXPECT_TRUE(findProgram("definitely-not-a-program-here").empty());
  EXPECT_TRUE(findProgram("/bin/sh").empty());  // a path is not a name to look up
  EXPECT_TRUE(findProgram("").empty());
}

// A program that cannot be started has to be reported to the caller, not just fail in the child
// process; the mailto fallback for a broken helper depends on it.
TEST(Process, AProgramThatCannotRunIsAFailure) {
  EXPECT_FALSE(launchDetached("/nonexistent/program", {"x"}));
  EXPECT_TRUE(launchDetached("/bin/true", {}));
}

}  // namespace
}  // namespace lantern
