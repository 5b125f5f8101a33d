#include "platform/gfx/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/view.h"

namespace lantern {

void ParticleEffect::awake() {
  if (settings_.playOnAwake) play();
}

void ParticleEffect::play() {
  engine().requestFrame();
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  burstDone_ = false;
}

void ParticleEffect::pause() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleEffect::stop(bool clear) {
  playing_ = false;
  paused_ = false;
  if (clear) particles_.clear();
}

namespace {
constexpr double kAmbientSeconds = 1.0 / 15;
constexpr double kAmbientMaxStep = 0.25;
}  // namespace

void ParticleEffect::update() {
  // An ambient effect is stepped by the time since its own last step: its frames come seconds
  // apart by design, which the engine's frame time after a rest does not count in full.
  double dt = engine().deltaTime();
  const double now = engine().time();
  if (settings_.ambient && lastStep_ >= 0) dt = std::min(now - lastStep_, kAmbientMaxStep);
  lastStep_ = now;
  simulate(static_cast<float>(dt));
  // Emitting or with particles in flight, the effect moves every frame.
  if (!paused_ && (playing_ || !particles_.empty())) {
    if (settings_.ambient) {
      engine().requestAmbientFrame(kAmbientSeconds);
    } else {
      engine().requestFrame();
    }
  }
}

void ParticleEffect::emit(int count) {
  const Settings& s = settings_;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < s.maxParticles; ++i) {
    Particle p;
    const float angle =
        (s.direction + engine().randomRange(-s.spread * 0.5f, s.spread * 0.5f)) * kPi / 180.0f;
    const float speed = engine().randomRange(s.speedMin, s.speedMax);
    p.velocity = Vec2{std::cos(angle) * speed, std::sin(angle) * speed};
    if (s.emitRadius > 0) {
      const float a = engine().randomRange(0.0f, 2 * kPi);
      const float r = s.emitRadius * std::sqrt(engine().randomRange(0.0f, 1.0f));
      p.position = Vec2{std::cos(a) * r, std::sin(a) * r};
    }
    p.lifetime = std::max(0.01f, engine().randomRange(s.lifetimeMin, s.lifetimeMax));
    particles_.push_back(p);
  }
}

void ParticleEffect::simulate(float dt) {
  if (paused_) return;
  dt = std::max(dt, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  // A cycle's burst comes in its first frame, even the engine's first (which has no time step).
  if (!burstDone_) {
    emit(settings_.burst);
    burstDone_ = true;
  }
  // Emission is owed per second of this cycle; a long frame emits what it spans.
  float emitTime = dt;
  if (cycleTime_ + dt >= settings_.duration)
    emitTime = std::max(0.0f, settings_.duration - cycleTime_);
  emitDebt_ += emitTime * settings_.rate;
  const int whole = static_cast<int>(emitDebt_);
  emit(whole);
  emitDebt_ -= static_cast<float>(whole);
  cycleTime_ += dt;
  if (cycleTime_ >= settings_.duration) {
    if (settings_.loop && settings_.duration > 0) {
      cycleTime_ = std::fmod(cycleTime_, settings_.duration);
      burstDone_ = false;
    } else {
      playing_ = false;
    }
  }
}

void ParticleEffect::record(DrawList& list, float groupAlpha) const {
  if (particles_.empty()) return;
  const RectTransform& rt = view().rect();
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color base = lerp(settings_.startColor, settings_.endColor, t);
    const Color tint = color();
    const Color c{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * groupAlpha};
    const float half = lerp(settings_.startSize, settings_.endSize, t) * 0.5f;
    if (c.a <= 0 || half <= 0) continue;
    QuadCommand q;
    q.sprite = sprite_;
    q.color = c;
    q.corners = {rt.localToWorld(p.position + Vec2{-half, -half}),
                 rt.localToWorld(p.position + Vec2{-half, half}),
                 rt.localToWorld(p.position + Vec2{half, half}),
                 rt.localToWorld(p.position + Vec2{half, -half})};
    list.quad(q, &view());
  }
}

}  // namespace lantern
