#pragma once
// Small deterministic synthesis kit for the game's sounds: a mono float buffer, a few voices
// (bells, plucked strings, soft pads, noise sweeps) mixed in at a time, a plain reverb, and a WAV
// writer. Nothing here is random except through Noise, whose sequence is fixed by its seed.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sounds {

constexpr int kRate = 22050;

struct Buffer {
  std::vector<float> samples;
  explicit Buffer(double seconds) : samples(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
  double seconds() const { return static_cast<double>(samples.size()) / kRate; }
  // A loop: what sounds past the end comes back in at the start.
  bool loop = false;
  // Adds v at sample i; past the end it is dropped, or wrapped round for a loop.
  void add(std::size_t i, float v) {
    if (i < samples.size()) {
      samples[i] += v;
    } else if (loop && !samples.empty()) {
      samples[i % samples.size()] += v;
    }
  }
};

// Fixed-seed noise in -1..1 (xorshift).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float next();

 private:
  std::uint32_t state_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// A struck bell or chime: inharmonic partials with their own decays. `bright` 0..1 weights the
// upper partials.
void bell(Buffer& b, double at, double hz, double gain, double decay, double bright = 0.5);
// A soft mallet/glass tone: harmonic partials, quick attack, exponential decay.
void chime(Buffer& b, double at, double hz, double gain, double decay);
// A plucked string (Karplus-Strong) with a fixed-seed excitation.
void pluck(Buffer& b, double at, double hz, double gain, double seconds, std::uint32_t seed,
           double damping = 0.996);
// A sustained pad: a few detuned sines with slow attack and release.
void pad(Buffer& b, double at, double hz, double gain, double seconds, double attack,
         double release);
// Band-limited noise whose colour sweeps from lowHz to highHz (a whoosh).
void whoosh(Buffer& b, double at, double seconds, double fromHz, double toHz, double gain,
            std::uint32_t seed);
// A short, dull tap (wood block).
void tap(Buffer& b, double at, double hz, double gain, double decay, std::uint32_t seed);

// A small Schroeder reverb mixed in at `wet`; `wrap` folds the tail over the start (loops).
void reverb(Buffer& b, double wet, double roomSeconds, bool wrap = false);

// Scales to the given peak (0..1) and fades the last `fadeSeconds` out.
void finish(Buffer& b, double peak, double fadeSeconds);

// 16-bit mono PCM WAV.
bool writeWav(const std::filesystem::path& file, const Buffer& b);

}  // namespace sounds
