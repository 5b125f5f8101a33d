#pragma once
// The drawing backends. A Renderer replays a DrawList in canvas units onto its output through
// the canvas mapping of its current output size. The app picks one in one place: the window
// renderer when a screen exists, the offscreen one for headless screenshots, the null one for
// unit tests. Game code only ever sees this interface.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/draw_list.h"

namespace lantern {

// RGBA bytes, row by row from the top.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
  };
  Rgba at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// Writes a PNG; false (and a logged cause) when the buffer is empty or the file cannot be written.
bool savePng(const PixelBuffer& pixels, const std::filesystem::path& file);

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void beginFrame(Color clear) = 0;
  virtual void submit(const DrawList& list) = 0;
  virtual void endFrame() = 0;

  // The last finished frame's pixels; empty when the backend has none (the null renderer).
  virtual PixelBuffer readPixels() = 0;
  // Whether frames become pixels (false for the null renderer): only then are pictures decoded.
  virtual bool drawsPixels() const { return true; }

  // Output size in pixels (a high-DPI window reports its drawable size, not its point size).
  virtual Vec2 outputSize() const = 0;

  CanvasScaler& scaler() { return scaler_; }
  const CanvasScaler& scaler() const { return scaler_; }
  // Chooses the scaler's fit for the current output size (CanvasScaler::fitOutput); owners call
  // it when the renderer is made and whenever the output may have been resized.
  void fitToOutput() {
    const Vec2 s = outputSize();
    scaler_.fitOutput(s.x, s.y);
  }
  CanvasMapping mapping() const {
    const Vec2 s = outputSize();
    return scaler_.map(s.x, s.y);
  }

  // A PNG of the last finished frame.
  bool saveScreenshot(const std::filesystem::path& file) { return savePng(readPixels(), file); }

 private:
  CanvasScaler scaler_;
};

// Keeps what it was given so tests can assert on frames without pixels.
class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(Vec2 outputSize = CanvasScaler::kReferenceSize) : size_(outputSize) {}

  void beginFrame(Color clear) override {
    clear_ = clear;
    ++framesBegun_;
    current_.clear();
  }
  void submit(const DrawList& list) override {
    current_.insert(current_.end(), list.commands().begin(), list.commands().end());
    commandsSubmitted_ += list.size();
  }
  void endFrame() override {
    last_ = current_;
    ++framesEnded_;
  }
  PixelBuffer readPixels() override { return {}; }
  bool drawsPixels() const override { return false; }
  Vec2 outputSize() const override { return size_; }
  void setOutputSize(Vec2 size) { size_ = size; }

  // The commands of the last finished frame, in submission order.
  const std::vector<DrawCommand>& lastFrame() const { return last_; }
  int framesEnded() const { return framesEnded_; }
  int framesBegun() const { return framesBegun_; }
  std::size_t commandsSubmitted() const { return commandsSubmitted_; }
  Color lastClear() const { return clear_; }

 private:
  Vec2 size_;
  Color clear_{0, 0, 0, 1};
  std::vector<DrawCommand> current_, last_;
  int framesBegun_ = 0, framesEnded_ = 0;
  std::size_t commandsSubmitted_ = 0;
};

}  // namespace lantern
