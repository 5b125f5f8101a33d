#pragma once
// A small particle emitter: coin sparkles, level-complete confetti, the glow behind a gift.
//
// Particles live in the view's local space and are stepped in update() with the engine's frame
// time; every random choice draws from the engine's one generator, so a seeded test sees the
// same particles every run. play() starts (or resumes) emitting, pause() freezes the particles
// where they are, stop() ends emission and lets the living particles finish (or clears them).
#include <vector>

#include "platform/gfx/graphic.h"

namespace lantern {

class ParticleEffect : public Graphic {
 public:
  struct Settings {
    float duration = 1.0f;  // seconds of emission per cycle
    bool loop = true;       // start another cycle after the duration
    float rate = 20;        // particles per second
    int burst = 0;          // emitted at once when a cycle starts
    int maxParticles = 200;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 100, speedMax = 300;  // local units per second
    float direction = 90;                  // degrees, counter-clockwise from +x
    float spread = 360;                    // full cone width in degrees
    float startSize = 24, endSize = 0;
    Color startColor = Color::white();
    Color endColor = Color{1, 1, 1, 0};
    Vec2 gravity{0, 0};    // local units per second squared
    float emitRadius = 0;  // particles start within this distance of the pivot
    bool playOnAwake = true;
    // A slow endless shimmer: moved 15 times a second while nothing else moves (ambient frames),
    // so a screen at rest with it costs little.
    bool ambient = false;
  };

  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
  };

  Settings& settings() { return settings_; }
  const Settings& settingsView() const { return settings_; }
  // The sprite drawn for each particle; null draws coloured squares.
  const Sprite* sprite() const { return sprite_; }
  void setSprite(const Sprite* s) { sprite_ = s; }

  void play();
  void pause();
  void stop(bool clear = false);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Steps the effect by dt seconds (update() calls this with the frame time).
  void simulate(float dt);

  void awake() override;
  void update() override;
  void record(DrawList& list, float groupAlpha) const override;

 private:
  void emit(int count);

  Settings settings_;
  const Sprite* sprite_ = nullptr;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  bool burstDone_ = false;
  double lastStep_ = -1;  // engine time of the last update (ambient effects)
};

}  // namespace lantern
