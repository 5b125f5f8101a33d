#pragma once
// Speech: text read aloud. A synthesiser (SpeechSynth) turns text into 16-bit mono samples; the
// speech service runs it on a worker thread of its own, and on the main thread, once per frame,
// hands each finished utterance to the audio service, which plays it on a channel of its own. A
// new utterance stops the one speaking and drops one still being made. Each utterance can also be
// written as a WAV file (setOutputDir), which is what tests and --speech-out use.
//
// Game code reaches the service through `platform().speech` and never sees the synthesiser.
// EspeakSynth (espeak_synth.cpp) loads libespeak-ng at run time, so a machine without it (or
// without its English voice) still runs the game: the service reads as unavailable and says why.
// NullSynth is its twin for tests: a soft tone whose length follows the text.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/handle.h"

namespace lantern {

class AudioService;
class Engine;

class SpeechSynth {
 public:
  virtual ~SpeechSynth() = default;
  // Prepares the synthesiser; called once, on the worker. False with the reason.
  virtual bool open(std::string* why) = 0;
  // Samples a second of what synthesize writes (valid after open).
  virtual int sampleRate() const = 0;
  // The samples of `text` (appended to *out). False with the reason.
  virtual bool synthesize(const std::string& text, std::vector<std::int16_t>* out,
                          std::string* why) = 0;
};

// For tests: opens when `works`, else fails with `reason`; kSamplesPerChar samples per byte of
// text, at kRate.
class NullSynth : public SpeechSynth {
 public:
  static constexpr int kRate = 16000;
  static constexpr int kSamplesPerChar = 800;
  explicit NullSynth(bool works = true, std::string reason = "no voice in this test")
      : works_(works), reason_(std::move(reason)) {}
  bool open(std::string* why) override;
  int sampleRate() const override { return kRate; }
  bool synthesize(const std::string& text, std::vector<std::int16_t>* out,
                  std::string* why) override;

 private:
  bool works_;
  std::string reason_;
};

// espeak-ng with its English voice, loaded at run time.
std::unique_ptr<SpeechSynth> createEspeakSynth();

// A 16-bit mono PCM WAV file. False (logged) when it cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int rate);

class SpeechService : public Trackable {
 public:
  enum class State { Opening, Ready, Unavailable };

  // Starts the worker, which opens the synthesiser. With an engine, poll() runs in its Update
  // phase and asks for frames while an utterance is on its way; audio may be null (nothing is
  // heard, files are still written).
  SpeechService(std::unique_ptr<SpeechSynth> synth, AudioService* audio, Engine* engine);
  // Stops the worker (an utterance being made is finished first).
  ~SpeechService();
  SpeechService(const SpeechService&) = delete;
  SpeechService& operator=(const SpeechService&) = delete;

  State state() const;
  // While opening it counts as available: what is asked for then is spoken once it is open.
  bool available() const { return state() != State::Unavailable; }
  // Why it is unavailable ("" while it is not).
  std::string unavailableReason() const;

  // Speaks `text` at `volume`: what speaks now stops and what is waiting is dropped.
  void speak(std::string text, float volume = 1.0f);
  // Stops what speaks and drops what is waiting.
  void stop();
  // Every utterance made from now on is also written as DIR/speech-N.wav, N = 1, 2, ...
  void setOutputDir(std::filesystem::path dir);

  // Main thread: plays what the worker has finished. True while something is still being made.
  bool poll();
  // Blocks until the worker has nothing left to do, then polls (tests, the end of a run).
  void waitIdle();
  // Every poll waits for what is being made (a run on a fake clock: the utterance is there in the
  // frame after it was asked for, however long the synthesis takes).
  void setWaitEachFrame(bool on) { waitEachFrame_ = on; }

  // Utterances handed to the audio service, and the files written (main thread).
  int played() const { return played_; }
  const std::vector<std::filesystem::path>& written() const { return writtenSeen_; }

 private:
  struct Job {
    std::uint64_t generation = 0;
    std::string text;
    float volume = 1.0f;
  };
  struct Done {
    std::uint64_t generation = 0;
    std::vector<std::int16_t> samples;
    float volume = 1.0f;
    std::filesystem::path file;
  };
  void run();

  std::unique_ptr<SpeechSynth> synth_;
  AudioService* audio_ = nullptr;
  Engine* engine_ = nullptr;
  std::uint64_t hook_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  State state_ = State::Opening;
  std::string reason_;
  std::vector<Job> jobs_;
  std::vector<Done> done_;
  std::uint64_t generation_ = 0;
  bool busy_ = false;
  bool quit_ = false;
  std::filesystem::path outDir_;
  int fileCount_ = 0;
  int sampleRate_ = 0;

  bool waitEachFrame_ = false;
  int played_ = 0;
  std::vector<std::filesystem::path> writtenSeen_;
  std::thread worker_;
};

}  // namespace lantern
