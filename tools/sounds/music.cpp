#include <cmath>

#include "clips.h"

namespace sounds {

// A calm loop in D major: held pads, a soft plucked arpeggio and a few bell notes, like lanterns
// swaying at night. Eight chords of one bar each; the reverb tail of the end rings into the start,
// so the loop has no seam.
Buffer musicLoop() {
  constexpr double kBeat = 60.0 / 66;
  constexpr int kBars = 8;
  Buffer b(kBars * 4 * kBeat);
  b.loop = true;

  // Chord roots and their triads (MIDI): D, Bm, G, A, D/F#, Em, G, A.
  const int chords[kBars][3] = {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64},
                                {54, 57, 62}, {52, 55, 59}, {55, 59, 62}, {57, 61, 64}};
  // Arpeggio pattern over the triad, eighth notes: indexes into the chord, +3 = octave of 0.
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  // The melody: one bell note per half bar, -1 a rest (D major pentatonic, upper register).
  const int melody[kBars * 2] = {78, -1, 76, 74, 74, -1, 71, -1, 79, 78, 76, -1, 73, -1, 76, -1};

  std::uint32_t seed = 101;
  for (int bar = 0; bar < kBars; ++bar) {
    double t0 = bar * 4 * kBeat;
    const int* chord = chords[bar];
    // The pad holds the chord a little past the bar so that chords overlap softly.
    pad(b, t0, noteHz(chord[0] - 12), 0.22, 4 * kBeat, 0.8, 1.2);
    pad(b, t0, noteHz(chord[1]), 0.12, 4 * kBeat, 1.0, 1.2);
    pad(b, t0, noteHz(chord[2]), 0.12, 4 * kBeat, 1.0, 1.2);
    for (int e = 0; e < 8; ++e) {
      int k = pattern[e];
      int note = k == 3 ? chord[0] + 12 : chord[k];
      double accent = e == 0 ? 0.30 : (e % 2 == 0 ? 0.22 : 0.17);
      pluck(b, t0 + e * kBeat / 2, noteHz(note), accent, 1.6, seed++, 0.997);
    }
    for (int h = 0; h < 2; ++h) {
      int note = melody[bar * 2 + h];
      if (note > 0) bell(b, t0 + h * 2 * kBeat, noteHz(note), 0.22, 0.6, 0.35);
    }
  }
  // Notes that ring past the loop's end come back in at its start.
  reverb(b, 0.4, 2.0, true);
  finish(b, 0.6, 0.0);
  return b;
}

}  // namespace sounds
