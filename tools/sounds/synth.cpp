/*
 * Computes the sounds sample by sample and saves them as WAV. The voices only add into the buffer,
 * so they can overlap and be called in any order. reverb and finish then rewrite the whole buffer:
 * finish belongs last, because anything mixed in after it would escape the peak limit and the
 * fade. Times become sample positions through index, and noise comes from a seeded Noise made
 * inside each voice, so equal arguments give equal sounds.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace sounds {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Times at or below zero map to sample 0, since converting a negative double to an unsigned type
// is undefined. Half a second is sample 11025.
std::size_t index(double t) { return t <= 0 ? 0 : static_cast<std::size_t>(t * kRate); }

// A one-pole low-pass, enough to soften noise.
struct LowPass {
  double a = 0, y = 0;
  // Changes only the coefficient and keeps y, so a sweep can move the cutoff at every sample
  // without a jump in the output.
  void set(double hz) { a = 1 - std::exp(-kTau * hz / kRate); }
  double run(double x) { return y += a * (x - y); }
};

}  // namespace

// A nonzero xorshift state never becomes zero, while zero would stay zero for good; hence the
// constructor swaps a seed of 0 for 1. Dividing by 2^31 and subtracting 1 maps the state onto
// -1..1.
float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void bell(Buffer& b, double at, double hz, double gain, double decay, double bright) {
  // Ratios of a small tuned bell: the hum, the prime and a few brighter, faster-dying partials.
  const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  // At bright 0.5 the upper three levels are 0.35, 0.2 and 0.12; at 0 only the two lowest partials
  // sound.
  const double levels[] = {1.0, 0.55, 0.35 * bright * 2, 0.2 * bright * 2, 0.12 * bright * 2};
  const double decays[] = {1.0, 0.7, 0.45, 0.3, 0.2};
  std::size_t start = index(at);
  // After five decay times the slowest partial is down to e^-5, under 1% of its level, so the cut
  // is hardly heard.
  std::size_t n = index(decay * 5);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double attack = std::min(1.0, t / 0.003);
    double v = 0;
    for (int p = 0; p < 5; ++p) {
      // The ratios rise, so once one partial is too high the rest are as well. At 2000 Hz the
      // limit of 9922.5 Hz drops only the last partial, at 10800.
      if (hz * ratios[p] > 0.45 * kRate) break;  // above Nyquist it would fold back as noise
      v += levels[p] * std::exp(-t / (decay * decays[p])) * std::sin(kTau * hz * ratios[p] * t);
    }
    b.add(start + i, static_cast<float>(gain * attack * v * 0.45));
  }
}

void chime(Buffer& b, double at, double hz, double gain, double decay) {
  std::size_t start = index(at);
  std::size_t n = index(decay * 5);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double attack = std::min(1.0, t / 0.005);
    double v = std::sin(kTau * hz * t) +
               0.3 * std::exp(-t / (decay * 0.4)) * std::sin(kTau * 2 * hz * t) +
               0.12 * std::exp(-t / (decay * 0.25)) * std::sin(kTau * 3 * hz * t);
    b.add(start + i, static_cast<float>(gain * attack * std::exp(-t / decay) * v * 0.6));
  }
}

void pluck(Buffer& b, double at, double hz, double gain, double seconds, std::uint32_t seed,
           double damping) {
  // The delay line holds one cycle of the note, 50 samples at 440 Hz. The minimum of 2 keeps a
  // distinct neighbour to average with.
  std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz));
  std::vector<double> line(period);
  Noise noise(seed);
  LowPass soften;
  soften.set(hz * 6);
  for (double& s : line) s = soften.run(noise.next());
  std::size_t start = index(at);
  std::size_t n = index(seconds);
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double cur = line[pos];
    double nxt = line[(pos + 1) % period];
    // Averaging neighbours on every trip round the line wears down high frequencies first, as on a
    // real string; damping below 1 shortens the whole note.
    line[pos] = damping * 0.5 * (cur + nxt);
    pos = (pos + 1) % period;
    // Fades the last 512 samples, about 23 ms, as the string may still be ringing. Written as i +
    // 512 > n because n - 512 would wrap round for a short note.
    double fade = i + 512 > n ? static_cast<double>(n - i) / 512 : 1.0;
    // A 2 ms rise: the pick, not a click.
    double rise = std::min(1.0, static_cast<double>(i) / (0.002 * kRate));
    b.add(start + i, static_cast<float>(gain * cur * fade * rise));
  }
}

void pad(Buffer& b, double at, double hz, double gain, double seconds, double attack,
         double release) {
  // Relative offsets: at 440 Hz the three voices run at 438.24, 440 and 442.2 Hz and beat slowly
  // against each other.
  const double detune[] = {-0.004, 0.0, 0.005};
  std::size_t start = index(at);
  std::size_t n = index(seconds + release);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / attack);
    if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
    // A slow swell keeps the held chord breathing.
    double swell = 0.85 + 0.15 * std::sin(kTau * 0.2 * t);
    double v = 0;
    for (double d : detune)
      v += std::sin(kTau * hz * (1 + d) * t) + 0.15 * std::sin(kTau * 2 * hz * (1 + d) * t);
    b.add(start + i, static_cast<float>(gain * env * swell * v / 3));
  }
}

void whoosh(Buffer& b, double at, double seconds, double fromHz, double toHz, double gain,
            std::uint32_t seed) {
  Noise noise(seed);
  LowPass low, high;
  std::size_t start = index(at);
  std::size_t n = index(seconds);
  for (std::size_t i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / n;
    // Moves by equal ratios rather than equal steps in Hz: from 400 to 2500 the halfway point is
    // 1000 Hz.
    double hz = fromHz * std::pow(toHz / fromHz, u);
    low.set(hz * 1.5);
    high.set(hz * 0.5);
    double x = noise.next();
    // Both filters get the same noise sample, so subtracting the lower cutoff from the higher
    // leaves the band around hz.
    double band = low.run(x) - high.run(x);
    double env = std::sin(std::numbers::pi * u);
    b.add(start + i, static_cast<float>(gain * env * env * band * 3));
  }
}

void tap(Buffer& b, double at, double hz, double gain, double decay, std::uint32_t seed) {
  Noise noise(seed);
  LowPass soften;
  soften.set(hz * 3);
  std::size_t start = index(at);
  std::size_t n = index(decay * 6);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::exp(-t / decay) * std::min(1.0, t / 0.0015);
    double noisy = soften.run(noise.next()) * std::exp(-t / (decay * 0.3));
    // The tone starts sharp and settles to hz within a few hundredths of a second, which gives the
    // knock.
    double tone = std::sin(kTau * hz * t * (1 + 0.3 * std::exp(-t / 0.01)));
    b.add(start + i, static_cast<float>(gain * env * (0.8 * tone + 0.6 * noisy)));
  }
}

void reverb(Buffer& b, double wet, double roomSeconds, bool wrap) {
  const double combs[] = {0.0297, 0.0371, 0.0411, 0.0437};
  const double allpasses[] = {0.005, 0.0017};
  std::size_t n = b.samples.size();
  // For a loop the reverb runs over two passes so the tail of the end rings into the start.
  std::size_t total = wrap ? 2 * n : n;
  std::vector<double> out(total, 0.0);
  for (double delaySec : combs) {
    std::size_t d = index(delaySec);
    // Picks the feedback so that echoes fall to a thousandth (-60 dB) after roomSeconds, whatever
    // the delay. For 0.0297 s and a 1 s room it is about 0.81.
    double g = std::pow(0.001, delaySec / roomSeconds);
    std::vector<double> line(d, 0.0);
    std::size_t p = 0;
    for (std::size_t i = 0; i < total; ++i) {
      double x = b.samples[i % n];
      double y = line[p];
      line[p] = x + g * y;
      p = (p + 1) % d;
      out[i] += y / 4;
    }
  }
  for (double delaySec : allpasses) {
    std::size_t d = index(delaySec);
    std::vector<double> line(d, 0.0);
    std::size_t p = 0;
    for (std::size_t i = 0; i < total; ++i) {
      double x = out[i];
      double y = line[p];
      // An all-pass stage: it multiplies the echoes without favouring any frequency. The two
      // stages run in series, each rewriting out in place.
      double v = x + 0.5 * y;
      line[p] = v;
      p = (p + 1) % d;
      out[i] = y - 0.5 * v;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The second pass already contains the tail left by the first, so its samples are the ones a
    // repeating loop needs.
    double tail = wrap ? out[i + n] : out[i];
    b.samples[i] = static_cast<float>(b.samples[i] * (1 - wet * 0.5) + wet * tail);
  }
}

void finish(Buffer& b, double peak, double fadeSeconds) {
  // Block any DC the low-passed noise left (it would thump at the start and end of the clip).
  double prevIn = 0, prevOut = 0;
  for (float& s : b.samples) {
    // A constant input gives a difference of zero and the rest decays by 0.995 a sample. prevIn
    // must be saved before s is overwritten.
    double y = s - prevIn + 0.995 * prevOut;
    prevIn = s;
    prevOut = y;
    s = static_cast<float>(y);
  }
  float top = 0;
  for (float s : b.samples) top = std::max(top, std::fabs(s));
  // Measured after the DC filter, which changes the peak. A silent buffer keeps a scale of 1
  // instead of dividing by zero.
  double scale = top > 0 ? peak / top : 1.0;
  std::size_t n = b.samples.size();
  std::size_t fade = std::min(n, index(fadeSeconds));
  for (std::size_t i = 0; i < n; ++i) {
    // Falls in a straight line to 1/fade at the last sample. With fadeSeconds 0 nothing is faded,
    // which a loop needs to keep its level across the seam.
    double f = i + fade >= n && fade > 0 ? static_cast<double>(n - i) / fade : 1.0;
    b.samples[i] = static_cast<float>(b.samples[i] * scale * f);
  }
}

bool writeWav(const std::filesystem::path& file, const Buffer& b) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  std::uint32_t bytes = static_cast<std::uint32_t>(b.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own eight bytes: 36 bytes of remaining header plus the samples,
  // at two bytes each.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : b.samples) {
    // Without the clamp, a sample beyond full scale would wrap to the opposite sign in 16 bits.
    // Here 1.0 becomes 32767 and -1.0 becomes -32767.
    double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767))));
  }
  return static_cast<bool>(out);
}

}  // namespace sounds
