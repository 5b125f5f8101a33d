/*
 * Turns text into speech on a worker thread and plays the result from whichever thread polls.
 * speak() queues a job stamped with a generation number, run() synthesises it and posts the
 * samples to done_, and poll() plays them if that generation is still current. The queues, the
 * state and the generation are shared under mutex_; wake_ tells the worker about work or quitting,
 * and idle_ tells waiters that it has finished. A tone-making synthesiser and a WAV writer
 * complete the set.
 */
#include "platform/audio/speech.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace lantern {

bool NullSynth::open(std::string* why) {
  if (!works_ && why) *why = reason_;
  return works_;
}

bool NullSynth::synthesize(const std::string& text, std::vector<std::int16_t>* out,
                           std::string* why) {
  if (!works_) {
    if (why) *why = reason_;
    return false;
  }
  // The length depends only on the byte count of the text, so a 5-byte text appends 5 *
  // kSamplesPerChar samples.
  const std::size_t n = text.size() * kSamplesPerChar;
  out->reserve(out->size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    out->push_back(static_cast<std::int16_t>(2000 * std::sin(static_cast<double>(i) * 0.07)));
  }
  return true;
}

namespace {

// Shifting fixes the byte order as little-endian, which WAV requires, whatever the host uses.
void put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int rate) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    spdlog::warn("[speech] cannot write {}", file.string());
    return false;
  }
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes, so 236 is
  // written.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate) * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  // Buffered bytes may fail only when they are flushed, so the stream is tested after this.
  out.flush();
  if (!out) {
    spdlog::warn("[speech] writing {} failed", file.string());
    return false;
  }
  return true;
}

SpeechService::SpeechService(std::unique_ptr<SpeechSynth> synth, AudioService* audio,
                             Engine* engine)
    : synth_(std::move(synth)), audio_(audio), engine_(engine) {
  if (!synth_) {
    state_ = State::Unavailable;
    reason_ = "no speech synthesiser";
    return;
  }
  if (engine_) hook_ = engine_->addPhaseHook(Phase::Update, [this] { poll(); });
  worker_ = std::thread([this] { run(); });
}

SpeechService::~SpeechService() {
  // The hook captures `this`, so it is removed before anything else is taken down.
  if (engine_ && hook_) engine_->removePhaseHook(Phase::Update, hook_);
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // A synthesis already running is not interrupted; the join waits for it, and run() then sees
  // quit_.
  if (worker_.joinable()) worker_.join();
}

SpeechService::State SpeechService::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string SpeechService::unavailableReason() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Unavailable ? reason_ : std::string();
}

void SpeechService::speak(std::string text, float volume) {
  if (audio_) audio_->stopSpeech();
  {
    std::lock_guard lock(mutex_);
    if (state_ == State::Unavailable) return;
    // Outdates whatever the worker is synthesising: if it is on generation 3 and this makes 4,
    // run() drops that result.
    ++generation_;
    jobs_.clear();
    done_.clear();
    jobs_.push_back(Job{generation_, std::move(text), clampVolume(volume)});
  }
  wake_.notify_all();
  if (engine_) engine_->requestFrame();
}

void SpeechService::stop() {
  {
    std::lock_guard lock(mutex_);
    // Raising the generation without queuing a job silences an utterance still in synthesis.
    ++generation_;
    jobs_.clear();
    done_.clear();
  }
  if (audio_) audio_->stopSpeech();
}

void SpeechService::setOutputDir(std::filesystem::path dir) {
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) spdlog::warn("[speech] cannot make {}: {}", dir.string(), ec.message());
  std::lock_guard lock(mutex_);
  outDir_ = std::move(dir);
}

bool SpeechService::poll() {
  std::vector<Done> ready;
  bool pending = false;
  {
    std::unique_lock lock(mutex_);
    // Holds the frame until the worker has nothing left, so the result is played in this same
    // poll; quit_ ends the wait too.
    if (waitEachFrame_) {
      idle_.wait(lock, [this] {
        return quit_ || (!busy_ && jobs_.empty() && state_ != State::Opening);
      });
    }
    // Taken out under the lock, so that playback below runs without holding up the worker.
    ready.swap(done_);
    pending = busy_ || !jobs_.empty();
    // Only the newest utterance is worth playing.
    std::erase_if(ready, [this](const Done& d) { return d.generation != generation_; });
  }
  for (Done& d : ready) {
    if (!d.file.empty()) writtenSeen_.push_back(d.file);
    if (audio_ && !d.samples.empty()) audio_->playSpeech(d.samples, sampleRate_, d.volume);
    // Utterances whose synthesis failed count too, since run() posts them with no samples.
    ++played_;
  }
  if (pending && engine_) engine_->requestFrame(0.05);
  return pending;
}

void SpeechService::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return quit_ || (!busy_ && jobs_.empty() && state_ != State::Opening); });
  // poll() locks mutex_ itself, so it must be released first.
  lock.unlock();
  poll();
}

void SpeechService::run() {
  std::string why;
  const bool ok = synth_->open(&why);
  {
    std::lock_guard lock(mutex_);
    state_ = ok ? State::Ready : State::Unavailable;
    if (!ok) {
      reason_ = why.empty() ? "the speech synthesiser did not start" : why;
      // Jobs queued during opening will never run; left in place, they would keep waitIdle()
      // waiting.
      jobs_.clear();
    }
    sampleRate_ = ok ? synth_->sampleRate() : 0;
  }
  idle_.notify_all();
  if (!ok) {
    spdlog::info("[speech] reading aloud is off: {}", why);
    return;
  }
  for (;;) {
    Job job;
    std::filesystem::path dir;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
      if (quit_) return;
      job = std::move(jobs_.front());
      jobs_.erase(jobs_.begin());
      // Set under the lock that empties the queue, so no waiter can mistake a job just taken for
      // an idle worker.
      busy_ = true;
      dir = outDir_;
    }
    Done done{job.generation, {}, job.volume, {}};
    std::string error;
    if (!synth_->synthesize(job.text, &done.samples, &error)) {
      spdlog::warn("[speech] cannot speak \"{}\": {}", job.text.substr(0, 60), error);
      done.samples.clear();
    }
    if (!dir.empty() && !done.samples.empty()) {
      int n = 0;
      {
        std::lock_guard lock(mutex_);
        n = ++fileCount_;
      }
      const std::filesystem::path file = dir / ("speech-" + std::to_string(n) + ".wav");
      if (writeWav(file, done.samples, sampleRate_)) done.file = file;
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
      // Posted under the same lock that clears busy_, so a waiter woken by idle_ finds the result
      // ready.
      if (job.generation == generation_) done_.push_back(std::move(done));
    }
    idle_.notify_all();
    // From this thread the engine may only be woken; its next frame polls.
    if (engine_) engine_->wake();
  }
}

}  // namespace lantern
