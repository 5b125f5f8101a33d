/*
 * Checks how displayReach turns the two display names and the runtime directory into one answer,
 * using a temporary directory that holds a wayland-0 entry and an empty directory inside it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/sdl_renderer.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

TEST(DisplayReach, TheEnvironmentSaysWhichDriversCanReachADisplay) {
  const fs::path withSocket = fs::temp_directory_path() / ("display_reach_" + std::to_string(::getpid()));
  const fs::path withoutSocket = withSocket / "empty";
  fs::create_directories(withoutSocket);
  // An ordinary empty file is enough, so the last case rests on an entry of that name being
  // present, not on a connection.
  std::ofstream(withSocket / "wayland-0") << "";
  struct Case {
    const char* display;
    const char* waylandDisplay;
    std::string runtimeDir;
    DisplayReach reach;
  } cases[] = {
      {nullptr, nullptr, "", DisplayReach::None},
      {"", "", "", DisplayReach::None},
      {nullptr, nullptr, withoutSocket.string(), DisplayReach::None},
      {":0", nullptr, "", DisplayReach::X11Only},
      {":0", nullptr, withoutSocket.string(), DisplayReach::X11Only},
      {nullptr, "wayland-1", "", DisplayReach::Any},
      {":0", "wayland-1", "", DisplayReach::Any},
      {nullptr, nullptr, withSocket.string(), DisplayReach::Any},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " +
                 (c.waylandDisplay ? c.waylandDisplay : "-") + " " + c.runtimeDir);
    // An empty runtimeDir goes in as null, like an unset variable. A mismatch doesn't end the
    // loop, so the directories are still removed below.
    EXPECT_EQ(displayReach(c.display, c.waylandDisplay,
                           c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str()),
              c.reach);
  }
  fs::remove_all(withSocket);
}

}  // namespace
}  // namespace lantern
