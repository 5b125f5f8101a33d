/*
 * Recipes for the short sound effects. Each one mixes voices from the synth kit into a new buffer,
 * adds reverb in most cases, and calls finish last, since that sets the peak and the closing fade
 * of the whole mix. Times are in seconds, and whatever rings past the buffer's length is cut off,
 * because these buffers are not loops. effectClips pairs the recipes with names; no sound is
 * computed until a clip's make is called.
 */
#include "clips.h"

#include <cmath>

namespace sounds {

namespace {

// D major pentatonic around the lantern's key: the effects stay consonant with the music.
constexpr double kD5 = 74, kFs5 = 78, kA5 = 81, kB5 = 83, kD6 = 86, kE6 = 88, kFs6 = 90,
                 kA6 = 93;

Buffer click() {
  Buffer b(0.12);
  tap(b, 0, 1800, 0.9, 0.012, 11);
  chime(b, 0.002, noteHz(kA6), 0.25, 0.02);
  finish(b, 0.7, 0.03);
  return b;
}

Buffer keyTouch() {
  Buffer b(0.35);
  chime(b, 0, noteHz(kA5), 0.8, 0.07);
  bell(b, 0, noteHz(kA5), 0.3, 0.05, 0.3);
  reverb(b, 0.15, 0.4);
  finish(b, 0.6, 0.08);
  return b;
}

Buffer coins() {
  Buffer b(0.8);
  const double notes[] = {kB5 + 12, kE6 + 12, kB5 + 12, kFs6 + 12};
  // Halving the frequency cancels the +12 in the table, so the notes sound as B5, E6, B5, F#6.
  // Gain falls by 0.12 a note, from 0.8 to 0.44.
  for (int i = 0; i < 4; ++i) bell(b, 0.07 * i, noteHz(notes[i]) / 2, 0.8 - 0.12 * i, 0.09, 0.9);
  reverb(b, 0.2, 0.5);
  finish(b, 0.7, 0.15);
  return b;
}

Buffer levelDone() {
  Buffer b(2.6);
  const double notes[] = {kD5, kFs5, kA5, kD6, kFs6, kA6};
  for (int i = 0; i < 6; ++i) bell(b, 0.11 * i, noteHz(notes[i]), 0.7, 0.35, 0.5);
  // The closing chord rings under the last note.
  for (double n : {kD5 - 12, kA5 - 12, kD5}) pad(b, 0.66, noteHz(n), 0.35, 0.9, 0.05, 0.9);
  reverb(b, 0.35, 1.4);
  finish(b, 0.8, 0.5);
  return b;
}

Buffer wordFill() {
  Buffer b(0.25);
  tap(b, 0, 900, 0.5, 0.02, 23);
  chime(b, 0.003, noteHz(kD6), 0.6, 0.05);
  reverb(b, 0.1, 0.3);
  finish(b, 0.55, 0.06);
  return b;
}

Buffer wordRight() {
  Buffer b(1.0);
  bell(b, 0, noteHz(kA5), 0.8, 0.2, 0.5);
  bell(b, 0.1, noteHz(kD6), 0.9, 0.28, 0.5);
  reverb(b, 0.3, 0.9);
  finish(b, 0.8, 0.3);
  return b;
}

Buffer shuffle() {
  Buffer b(0.45);
  whoosh(b, 0, 0.22, 400, 2500, 0.8, 31);
  // Starts 60 ms before the rising sweep ends, so the two overlap, and ends at 0.41 s, inside the
  // buffer.
  whoosh(b, 0.16, 0.25, 2500, 600, 0.6, 37);
  finish(b, 0.6, 0.08);
  return b;
}

Buffer wordWrong() {
  Buffer b(0.5);
  // Two low, slightly sour notes falling: "not quite".
  pluck(b, 0, noteHz(50), 0.9, 0.22, 41, 0.985);
  // Three semitones below the first note. Damping of 0.985, under the default 0.996, makes the
  // string die away sooner.
  pluck(b, 0.13, noteHz(47), 0.9, 0.3, 43, 0.985);
  tap(b, 0, 180, 0.4, 0.03, 47);
  finish(b, 0.65, 0.1);
  return b;
}

Buffer wordAgain() {
  Buffer b(0.4);
  tap(b, 0, 320, 0.8, 0.04, 53);
  chime(b, 0.01, noteHz(kD5 - 12), 0.5, 0.08);
  reverb(b, 0.1, 0.3);
  finish(b, 0.55, 0.1);
  return b;
}

Buffer bonusWord() {
  Buffer b(1.0);
  const double notes[] = {kD6, kE6, kFs6, kA6, kD6 + 12};
  for (int i = 0; i < 5; ++i) chime(b, 0.05 * i, noteHz(notes[i]), 0.55, 0.12);
  bell(b, 0.25, noteHz(kA6), 0.4, 0.3, 0.8);
  reverb(b, 0.35, 0.8);
  finish(b, 0.7, 0.3);
  return b;
}

Buffer hint() {
  Buffer b(1.2);
  // A shimmer climbing like a flame catching, then one warm tone.
  for (int i = 0; i < 9; ++i) chime(b, 0.035 * i, noteHz(kA5 + 2 * i), 0.25 + 0.03 * i, 0.08);
  // Enters just after the last chime of the climb, which starts at 0.28 s.
  bell(b, 0.32, noteHz(kD6), 0.8, 0.35, 0.4);
  whoosh(b, 0, 0.35, 1500, 5000, 0.15, 61);
  reverb(b, 0.35, 1.0);
  finish(b, 0.75, 0.35);
  return b;
}

// Praise for the n-th step of a word streak (1..6): longer and higher as the streak grows.
Buffer praise(int n) {
  Buffer b(1.2 + 0.15 * n);
  const double scale[] = {kD5, kFs5, kA5, kB5, kD6, kE6, kFs6, kA6};
  // Step 1 plays three notes and step 6 all eight. The cap is the size of scale, so the index
  // below stays inside it.
  int notes = std::min(2 + n, 8);
  double step = 0.075;
  for (int i = 0; i < notes; ++i) {
    // Steps 5 and 6 are also raised by two semitones, so they differ from step 4 in pitch as well
    // as in length.
    bell(b, step * i, noteHz(scale[i] + (n >= 5 ? 2 : 0)), 0.6, 0.22 + 0.02 * n, 0.5);
  }
  pad(b, step * (notes - 1), noteHz(scale[notes - 1] - 12), 0.25, 0.4, 0.02, 0.5);
  reverb(b, 0.35, 1.0);
  finish(b, 0.75, 0.35);
  return b;
}

}  // namespace

// Position is the sound number: the fixed list fills 0 to 10 and the praise clips 11 to 16. Adding
// a clip anywhere but the end renumbers those after it.
std::vector<Clip> effectClips() {
  std::vector<Clip> clips = {
      {"click", click},
      {"key_touch", keyTouch},
      {"coins", coins},
      {"level_done", levelDone},
      {"word_fill", wordFill},
      {"word_right", wordRight},
      {"shuffle", shuffle},
      {"word_wrong", wordWrong},
      {"word_again", wordAgain},
      {"bonus_word", bonusWord},
      {"hint", hint},
  };
  for (int n = 1; n <= 6; ++n) {
    // Captures n by value, since make runs after this loop variable is gone.
    clips.push_back({"praise_" + std::to_string(n), [n] { return praise(n); }});
  }
  return clips;
}

}  // namespace sounds
