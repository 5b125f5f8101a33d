#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>  // the page's sound is the browser's: no ALSA there
#endif

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/audio/deferred_audio.h"

namespace lantern {

namespace {

#ifndef __EMSCRIPTEN__
// ALSA writes every step of a failed device search to stderr ("ALSA lib confmisc.c:855:
// (parse_card) cannot find card '0'", eight lines on a machine without a sound card) before SDL
// reports the failure that we log in one line. Its lines go to the log's debug level instead.
void quietAlsa(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  spdlog::debug("[audio] ALSA {}:{} ({}): {}{}{}", file ? file : "", line, function ? function : "",
                text, err ? ": " : "", err ? snd_strerror(err) : "");
}
#endif

// Maps 0..1 to the mixer's whole steps, where MIX_MAX_VOLUME is 128: 0.5 gives 64 and 0.3 gives
// 38.4, rounded to 38. Clamping comes first, so NaN or a negative volume becomes 0.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<SdlAudio> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The same libasound SDL loads for its ALSA driver: one handler serves both.
#ifndef __EMSCRIPTEN__
  snd_lib_error_set_handler(&quietAlsa);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return fail(std::string("no audio subsystem: ") + SDL_GetError());
  }
  // A compressed format is a plug-in of the mixer; without it wav still plays, so it is only
  // logged. The page's sounds are FLAC (its data package holds no WAV or Ogg files).
#ifdef __EMSCRIPTEN__
  constexpr int kCompressed = MIX_INIT_FLAC;
  constexpr const char* kCompressedName = "flac";
#else
  constexpr int kCompressed = MIX_INIT_OGG;
  constexpr const char* kCompressedName = "ogg";
#endif
  if ((Mix_Init(kCompressed) & kCompressed) == 0) {
    spdlog::warn("[audio] {} support unavailable: {}", kCompressedName, Mix_GetError());
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string why = std::string("cannot open the audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  // The effects' channels are group 1; the speech channel stays out of it.
  Mix_AllocateChannels(kChannels + 1);
  Mix_GroupChannels(0, kChannels - 1, 1);
  return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (speech_) Mix_FreeChunk(speech_);
  if (music_) Mix_FreeMusic(music_);
  for (Mix_Chunk* chunk : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipId SdlAudio::loadClip(const std::filesystem::path& file) {
  auto it = ids_.find(file);
  if (it != ids_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    // Not remembered: a file that appears later (a reload) can still be loaded.
    spdlog::warn("[audio] cannot load clip {}: {}", file.string(), Mix_GetError());
    return kNoClip;
  }
  chunks_.push_back(chunk);
  auto id = static_cast<AudioClipId>(chunks_.size());
  ids_.emplace(file, id);
  return id;
}

bool SdlAudio::playOnce(AudioClipId clip, float volume) {
  if (clip <= 0 || static_cast<size_t>(clip) > chunks_.size()) return false;
  // The volume goes on the channel before the effect starts, so no sample plays at the volume
  // of the effect that used the channel before.
  int channel = Mix_GroupAvailable(1);
  if (channel < 0) {
    spdlog::debug("[audio] effect skipped: every channel is busy");
    return false;
  }
  Mix_Volume(channel, mixerVolume(volume));
  if (Mix_PlayChannel(channel, chunks_[static_cast<size_t>(clip) - 1], 0) < 0) {
    spdlog::warn("[audio] effect could not start: {}", Mix_GetError());
    return false;
  }
  return true;
}

bool SdlAudio::playMusic(const std::filesystem::path& file, bool loop) {
  // The new track is loaded before the old one is stopped, so a file that cannot be loaded leaves
  // the current music playing.
  Mix_Music* next = Mix_LoadMUS(file.c_str());
  if (!next) {
    spdlog::warn("[audio] cannot load music {}: {}", file.string(), Mix_GetError());
    return false;
  }
  stopMusic();
  music_ = next;
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  // -1 repeats for ever; 0 plays the track once.
  if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
    spdlog::warn("[audio] cannot play music {}: {}", file.string(), Mix_GetError());
    // Frees the track that did not start and clears music_, so isMusicPlaying() gives false.
    stopMusic();
    return false;
  }
  return true;
}

void SdlAudio::stopMusic() {
  Mix_HaltMusic();
  if (music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
}

bool SdlAudio::isMusicPlaying() const { return music_ && Mix_PlayingMusic() != 0; }

void SdlAudio::setMusicVolume(float volume) {
  // The float is kept beside the mixer's coarser value: after setting 0.3, musicVolume() returns
  // 0.3 and not 38/128, so a slow fade does not lose its small steps.
  musicVolume_ = clampVolume(volume);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

std::unique_ptr<AudioService> createAudio(bool wantDevice) {
  if (!wantDevice) {
    spdlog::info("[audio] silent (null audio)");
    return std::make_unique<NullAudio>();
  }
  spdlog::info("[audio] opening the sound device in the background");
  return std::make_unique<DeferredAudio>([](std::string* why) -> std::unique_ptr<AudioService> {
    auto device = SdlAudio::open(why);
    // Logged on the worker, since the driver is known only once the device is open.
    if (device) spdlog::info("[audio] SDL_mixer on driver {}", SDL_GetCurrentAudioDriver());
    return device;
  });
}

void SdlAudio::stopSpeech() {
  Mix_HaltChannel(kSpeechChannel);
  if (speech_) Mix_FreeChunk(speech_);
  speech_ = nullptr;
}

bool SdlAudio::playSpeech(const std::vector<std::int16_t>& samples, int rate, float volume) {
  stopSpeech();
  if (samples.empty() || rate <= 0) return false;
  // A WAV image in memory: the mixer converts it to the device's format.
  std::vector<std::uint8_t> wav(44 + samples.size() * 2);
  auto put = [&wav](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  std::memcpy(wav.data(), "RIFF", 4);
  put(4, 36 + data, 4);
  std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, 1, 2);
  put(24, static_cast<std::uint32_t>(rate), 4);
  put(28, static_cast<std::uint32_t>(rate) * 2, 4);
  put(32, 2, 2);
  put(34, 16, 2);
  std::memcpy(wav.data() + 36, "data", 4);
  put(40, data, 4);
  for (std::size_t i = 0; i < samples.size(); ++i) put(44 + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  speech_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!speech_) {
    spdlog::warn("[audio] speech could not be loaded: {}", Mix_GetError());
    return false;
  }
  Mix_Volume(kSpeechChannel, mixerVolume(volume));
  if (Mix_PlayChannel(kSpeechChannel, speech_, 0) < 0) {
    spdlog::warn("[audio] speech could not start: {}", Mix_GetError());
    return false;
  }
  return true;
}

}  // namespace lantern
