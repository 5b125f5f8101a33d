/*
 * Checks how Resources turns the game's path strings into files below one root folder, and how it
 * lists a folder. Each test gets a fresh tree from SetUp(), named after the process id so that
 * parallel test processes stay apart, and builds its own Resources on it.
 */
#include "platform/res/resources.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lantern {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("res_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "English");
    fs::create_directories(root_ / "Localization/English");
    write("English/en_level.zip", "ZIP");
    write("Config/BeanConfig.json", "{}");
    // Written b before a, so a listing in order of creation would fail the sorting test.
    write("Localization/English/b_texts.json", "{\"b\":1}");
    write("Localization/English/a_texts.json", "{\"a\":1}");
    // This file makes "English/../outside" point at something that exists inside the root, so that
    // case shows the ".." itself being refused rather than a file not being found.
    write("outside.txt", "root file");
    write("Sounds/click.flac", "fLaC");
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& rel, const std::string& text) {
    // An ofstream creates no folders, so the parent has to be there first.
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_;
};

TEST_F(ResourcesTest, ResolvesGamePathsWithEitherSeparatorAndNoExtension) {
  Resources res(root_);
  struct Case {
    const char* path;
    const char* expectedText;  // nullptr: not found
  } cases[] = {
      {"English\\en_level", "ZIP"},
      {"English/en_level", "ZIP"},
      {"Config\\BeanConfig", "{}"},
      {"Config/BeanConfig.json", "{}"},
      {"Sounds/click", "fLaC"},  // the browser build's sounds
      {"English\\missing", nullptr},
      {"..\\outside", nullptr},
      {"English/../outside", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto text = res.readText(c.path);
    if (c.expectedText) {
      // Stops the test here on a missing file, since the next line dereferences the optional.
      ASSERT_TRUE(text.has_value()) << c.path;
      EXPECT_EQ(*text, c.expectedText) << c.path;
    } else {
      EXPECT_FALSE(text.has_value()) << c.path;
    }
  }
}

TEST_F(ResourcesTest, ListsAFolderSortedWithoutExtensions) {
  Resources res(root_);
  EXPECT_EQ(res.listFolder("Localization/English/"),
            (std::vector<std::string>{"Localization/English/a_texts", "Localization/English/b_texts"}));
  EXPECT_TRUE(res.listFolder("Nowhere").empty());
}

}  // namespace
}  // namespace lantern
