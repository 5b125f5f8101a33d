// Writes the game's sound clips and music loop into a folder (assets/Resources/Sounds).
#include <cstdio>
#include <filesystem>

#include "clips.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lantern-sounds OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::error_code ec;
  // The error-code form does not throw. A folder that could not be made shows up as a failed write
  // of the first clip.
  std::filesystem::create_directories(out, ec);
  int written = 0;
  auto write = [&](const std::string& name, const sounds::Buffer& b) {
    std::filesystem::path file = out / (name + ".wav");
    if (!sounds::writeWav(file, b)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return false;
    }
    std::printf("%-12s %5.2f s\n", name.c_str(), b.seconds());
    ++written;
    return true;
  };
  for (const sounds::Clip& clip : sounds::effectClips()) {
    // Stops at the first failure with exit code 1, leaving the files already written; code 2 is
    // kept for wrong usage.
    if (!write(clip.name, clip.make())) return 1;
  }
  if (!write("bgm_lantern", sounds::musicLoop())) return 1;
  std::printf("%d files in %s\n", written, out.string().c_str());
  return 0;
}
