#pragma once
// The SDL2 backends: one replay of draw lists over an SDL_Renderer, used by the offscreen
// renderer (a software renderer drawing into an RGBA surface, for headless screenshots) and the
// window renderer. Quads and polylines go through SDL_RenderGeometry so rotated and filled
// images are real triangles; text lines are textures from SDL2_ttf kept in a cache.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/renderer.h"
#include "platform/gfx/window_placement.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;
struct SDL_FRect;
struct SDL_FPoint;
struct SDL_Vertex;
struct SDL_Color;

namespace lantern {

class SdlRendererBase : public Renderer {
 public:
  ~SdlRendererBase() override;

  void beginFrame(Color clear) override;
  void submit(const DrawList& list) override;

  // Cached layers (CachedLayer views): drawn again (in part or whole) / reused as they were, since
  // the renderer was made. Tests and benchmarks read these.
  std::uint64_t layerRedraws() const { return layerRedraws_; }
  std::uint64_t layerReuses() const { return layerReuses_; }
  std::size_t cachedLayers() const { return layers_.size(); }

  // Textures alive in the caches (pictures and text lines); benchmarks and tests read these.
  std::size_t cachedTextures() const { return sprites_.size() + texts_.size(); }
  std::size_t cachedTextLines() const { return texts_.size(); }
  // Turned pictures kept drawn (copyTriangles).
  std::size_t cachedTurnedPictures() const;

  SDL_Renderer* sdlRenderer() const { return renderer_; }

 protected:
  SdlRendererBase() = default;
  void attach(SDL_Renderer* renderer);
  void dropTextures();
  // Drops cache entries unused for a while; called once per finished frame.
  void endFrameHousekeeping();
  PixelBuffer readRendererPixels();

  std::uint64_t frame_ = 0;

  // A rectangle of output pixels.
  struct ClipRect {
    int x, y, w, h;
  };
  // Where a command can put pixels (a conservative box, possibly empty); false for the clip
  // commands, which draw nothing themselves.
  bool commandBounds(const DrawCommand& command, const CanvasMapping& m, ClipRect& out);
  // Confines the next beginFrame and submit to this rectangle (none: the whole output). Pixels
  // outside it keep what the last frame left there.
  void setDamage(std::optional<ClipRect> damage) { damage_ = damage; }
  // The clear asked for by beginFrame, if nothing has covered the output since.
  void clearNow();
  bool softwareRaster() const { return softwareRaster_; }
  // The box around what differs between two runs of commands (empty when nothing does); none
  // when a clip moved, so that all of it must be drawn again.
  std::optional<ClipRect> changedBox(std::span<const DrawCommand> before,
                                     std::span<const DrawCommand> now, const CanvasMapping& m);
  // The pixel format cached layers are kept in: the output's (SDL_PIXELFORMAT_*).
  virtual std::uint32_t layerFormat() const;
  static ClipRect unite(const ClipRect& a, const ClipRect& b);

 private:
  // The kept picture of everything up to one layer mark, and the commands it was drawn from
  // (those since the mark below it). Full output size, opaque, copied without blending.
  struct Layer {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    PixelRect viewport{};
    float scale = 0;
    Color clear{0, 0, 0, 1};
    std::vector<DrawCommand> commands;
  };
  // Draws [begin, end) onto the current target, inside the viewport and `box` (none: all of it).
  void drawRun(const DrawCommand* begin, const DrawCommand* end, const CanvasMapping& m,
               std::optional<ClipRect> box);
  void dropLayers();

  struct TextureEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  struct TextEntry {
    TextureEntry fill, outline;
  };
  // A picture region already scaled to the pixel size it is drawn at, so SDL's software path
  // blends it 1:1 instead of scaling it through temporary surfaces on every draw. A size is
  // taken once it has been asked for in two frames running (a size tween keeps the plain path).
  struct ScaledEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int pendingWidth = 0, pendingHeight = 0;
    std::uint64_t pendingSince = 0;
    std::uint64_t lastUsed = 0;
  };

  void drawQuad(const QuadCommand& q, const CanvasMapping& m);
  // An upright, unfilled, unmirrored picture quad drawn as a copy from a pre-scaled texture;
  // false when the quad is not one or its size is still moving.
  bool copyUpright(const QuadCommand& q, const TextureEntry& tex, const SDL_Rect& region,
                   const CanvasMapping& m);
  // Textured triangles (pixel positions) drawn as a copy from a texture they were drawn into once,
  // when the same triangles came in an earlier frame too; false to draw them as they are.
  bool copyTriangles(const TextureEntry& tex, std::span<const SDL_Vertex> verts, SDL_Color color);
  void drawPolyline(const PolylineCommand& p, const CanvasMapping& m);
  void drawText(const TextCommand& t, const CanvasMapping& m);
  void copyTurned(SDL_Texture* texture, const SDL_FRect& dst, double angle,
                  const SDL_FPoint& centre);
  void pushClip(const ClipPushCommand& c, const CanvasMapping& m);
  // A quad over the whole canvas width carries on into the side bars of a letter-boxed canvas.
  // reachesBars: whether it is one (drawn outside any clip, which the caller checks).
  bool reachesBars(const QuadCommand& q, const CanvasMapping& m) const;
  void extendIntoBars(const QuadCommand& q, const TextureEntry* tex, float u0, float v0, float us,
                      float vs, const CanvasMapping& m);
  void popClip();
  void applyClip();
  const TextureEntry* spriteTexture(const Sprite& sprite, float drawnW, float drawnH);
  TextEntry* textTexture(const TextCommand& t, int pixelSize, int outlinePixels);
  TextureEntry makeTexture(SDL_Surface* surface);

  SDL_Renderer* renderer_ = nullptr;
  bool softwareRaster_ = true;  // SDL's software rasteriser, which needs smaller triangles
  std::unordered_map<std::string, TextureEntry> sprites_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::unordered_map<std::string, ScaledEntry> scaled_;
  // Turned pictures drawn once (see copyTriangles), by their triangles.
  struct TurnedEntry {
    SDL_Texture* texture = nullptr;
    std::uint64_t firstSeen = 0, lastUsed = 0;
  };
  std::unordered_map<std::string, TurnedEntry> turned_;
  std::vector<ClipRect> clips_;
  std::optional<ClipRect> damage_;
  ClipRect base_{0, 0, 0, 0};
  std::optional<ClipRect> runBox_;  // the part of the output the current run draws (none: all)
  bool clippedAway_ = false;
  bool warnedUnbalancedClip_ = false;
  Color frameClear_{0, 0, 0, 1};
  bool clearPending_ = false;
  std::vector<Layer> layers_;
  std::vector<std::size_t> marks_;
  std::uint64_t layerRedraws_ = 0, layerReuses_ = 0;
  bool warnedLayer_ = false;
};

// Draws into memory; needs no display. Pixels are readable after every frame.
class OffscreenRenderer : public SdlRendererBase {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer() override;

  // False when SDL could not make the surface or renderer (logged).
  bool ok() const { return surface_ != nullptr; }
  void resize(int width, int height);

  void endFrame() override;
  PixelBuffer readPixels() override;
  Vec2 outputSize() const override;

 private:
  void create(int width, int height);
  SDL_Surface* surface_ = nullptr;
};

// Whether this machine has a GPU that OpenGL would draw with (a readable render node or NVIDIA's
// device). Without one the window draws with SDL's software renderer.
bool gpuReachable();

// A resizable, high-DPI aware window (portrait 540 x 960 points by default).
//
// It draws and presents a frame only when the picture changed: a frame whose draw list, clear
// colour and output size are those of the last presented one is dropped, so a game at rest
// presents nothing. invalidate() makes the next frame present anyway (the window was uncovered and
// its pixels may be gone); while hidden, nothing is drawn at all. With SDL's software renderer,
// whose window surface keeps its pixels, only the box around what changed is drawn again.
// Which of SDL's window drivers can reach a display, told from the environment before SDL starts:
// X11 needs DISPLAY; Wayland needs WAYLAND_DISPLAY, or its default socket wayland-0 in
// XDG_RUNTIME_DIR. Looking first keeps the Wayland library's own complaint about a missing
// XDG_RUNTIME_DIR off stderr, where a player without a desktop session would read it before the
// game's one clear line.
enum class DisplayReach { None, X11Only, Any };
DisplayReach displayReach(const char* display, const char* waylandDisplay, const char* runtimeDir);

class SdlWindowRenderer : public SdlRendererBase {
 public:
  struct Options {
    std::string title = "Lantern Letters";
    int width = 540, height = 960;  // points
    bool vsync = true;
    // Open where the player left the window (`placement`, when known) or at the display's
    // density, kept on today's screens (window_placement.h); otherwise width x height, centred.
    bool remembered = false;
    std::optional<WindowPlacement> placement;
  };
  // The displays' usable areas and densities, the primary first (SDL's video must be up).
  static std::vector<DisplayArea> displays();
  // Check ok() afterwards; on failure the cause is logged and the app falls back to headless.
  explicit SdlWindowRenderer(const Options& options);
  SdlWindowRenderer() : SdlWindowRenderer(Options{}) {}
  ~SdlWindowRenderer() override;

  bool ok() const { return window_ != nullptr && sdlRenderer() != nullptr; }
  // No window because there is no display to show it on (no desktop session).
  bool noDisplay() const { return noDisplay_; }
  SDL_Window* window() const { return window_; }

  void beginFrame(Color clear) override;
  void submit(const DrawList& list) override;
  void endFrame() override;
  // Replays the last finished frame and reads it back (a presented back buffer is undefined).
  PixelBuffer readPixels() override;
  Vec2 outputSize() const override;
  std::uint32_t layerFormat() const override;

  // Mouse and touch positions come in window points; this maps them to canvas units.
  Vec2 windowPointToCanvas(Vec2 point) const;

  // Whether the frame just ended showed something new (drawn and presented unless hidden).
  bool pictureChanged() const { return pictureChanged_; }
  // Pixels redrawn by the last presented frame (all of the window, or the part that changed).
  std::int64_t pixelsRedrawn() const { return pixelsRedrawn_; }
  // The same over every frame presented so far.
  std::int64_t pixelsRedrawnTotal() const { return pixelsRedrawnTotal_; }
  std::uint64_t framesPresented() const { return presented_; }
  void invalidate() { invalidated_ = true; }
  // A hidden or minimised window draws nothing; shown again, its next frame presents.
  void setVisible(bool visible);
  bool visible() const { return visible_; }
  // Full screen on the window's display (F11), or back to the window it was. Without a window
  // manager (X11) the window is made borderless and sized to the display instead.
  void setFullscreen(bool on);
  bool borderlessFullscreen() const { return borderlessFullscreen_; }
  bool fullscreen() const { return fullscreen_; }
  // Where the window is now, to open there next time (its windowed place while full screen).
  WindowPlacement placement() const;
  // "opengl", "software", ...: the SDL render driver in use.
  std::string driverName() const;
  // The display's refresh rate in Hz; 0 when it reports none.
  int refreshRate() const;

 private:
  SDL_Window* window_ = nullptr;
  bool startedVideo_ = false;
  bool noDisplay_ = false;
  bool visible_ = true;
  bool fullscreen_ = false;
  // Full screen as a borderless window over the display, where no window manager answers a
  // full-screen request (SDL would then report the display's size for a window that kept its own).
  bool borderlessFullscreen_ = false;
  WindowPlacement windowed_{};
  bool invalidated_ = true;  // the first frame always shows
  bool pictureChanged_ = false;
  std::uint64_t presented_ = 0;
  std::int64_t pixelsRedrawn_ = 0;
  std::int64_t pixelsRedrawnTotal_ = 0;
  Vec2 presentedSize_{};
  Color lastClear_{0, 0, 0, 1};
  Color clear_{0, 0, 0, 1};
  DrawList frameCommands_, lastFrame_;

  std::optional<ClipRect> damageSinceLastFrame();
};

}  // namespace lantern
