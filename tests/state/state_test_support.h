#pragma once
// A clean process for each saved-state test: a fresh in-memory preferences store, recording device
// services, a resource folder of its own in a temp directory, and every static back at its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/res/zip_archive.h"
#include "platform/store/log.h"
#include "platform/store/preferences.h"
#include "state/zip_compress.h"

namespace lantern::testing {

class StateTest : public ::testing::Test {
 public:
  void SetUp() override {
    static std::atomic<int> serial{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("state_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_ / "Resources");
    std::filesystem::create_directories(dir_ / "data");
    prefs_ = Preferences::inMemory();
    resources_ = std::make_unique<Resources>(dir_ / "Resources");
    platform() = Platform{};
    platform().prefs = prefs_.get();
    platform().resources = resources_.get();
    platform().device = &device_;
    platform().dataDir = dir_ / "data";
    Engine::resetStatics();
  }

  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
    std::filesystem::remove_all(dir_);
  }

  // Writes a one-entry asset archive at a resource path ("English/en_level" -> .zip file).
  void writeAsset(const std::string& resourcePath, const std::string& text,
                  const std::string& password = ZipCompress::password()) {
    std::filesystem::path file = dir_ / "Resources" / (resourcePath + ".zip");
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(writeZipArchive(file, {{"content.txt", text}}, password, &error)) << error;
  }
  void writeRawAsset(const std::string& resourcePath, const std::string& bytes) {
    std::filesystem::path file = dir_ / "Resources" / (resourcePath + ".zip");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  Preferences& prefs() { return *prefs_; }

  std::filesystem::path dir_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
  RecordingDeviceServices device_;
};

}  // namespace lantern::testing
