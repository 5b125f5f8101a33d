// espeak-ng through its library, loaded at run time (dlopen) so that the game runs, silent, where
// the library is not installed. The header gives the types; the functions come from dlsym.
#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/speech.h"

#if __has_include(<espeak-ng/speak_lib.h>)
#include <espeak-ng/speak_lib.h>
#define LANTERN_ESPEAK_HEADER 1
#endif

namespace lantern {

#ifdef LANTERN_ESPEAK_HEADER

namespace {

// espeak-ng keeps process-wide state, and espeak_Terminate can wait forever on its internal
// thread when called from another thread than the one that initialised it. So the library is
// loaded and initialised once per process, on the first speech worker that asks, and never shut
// down; every service after that shares it, one synthesis at a time.
class EspeakLibrary {
 public:
  static EspeakLibrary& instance() {
    static EspeakLibrary* library = new EspeakLibrary();  // lives as long as the process
    return *library;
  }

  bool open(std::string* why) {
    std::lock_guard lock(mutex_);
    if (!tried_) {
      tried_ = true;
      opened_ = load(&reason_);
    }
    if (!opened_ && why) *why = reason_;
    return opened_;
  }

  int rate() const { return rate_; }

  bool synthesize(const std::string& text, std::vector<std::int16_t>* out, std::string* why) {
    std::lock_guard lock(mutex_);
    if (!opened_) return fail(why, "espeak-ng is not open");
    std::vector<std::int16_t>* target = out;
    const espeak_ERROR e = synth_(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                  espeakCHARS_UTF8, nullptr, &target);
    if (e != EE_OK) return fail(why, "espeak-ng refused the text (error " + std::to_string(e) + ")");
    synchronize_();
    return true;
  }

 private:
  bool load(std::string* why) {
    for (const char* name : {"libespeak-ng.so.1", "libespeak-ng.so"}) {
      lib_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (lib_) break;
    }
    if (!lib_) {
      const char* error = dlerror();
      return fail(why, std::string("the espeak-ng library is not installed (") +
                           (error ? error : "not found") + ")");
    }
    if (!sym(initialize_, "espeak_Initialize") || !sym(setCallback_, "espeak_SetSynthCallback") ||
        !sym(setVoice_, "espeak_SetVoiceByName") || !sym(synth_, "espeak_Synth") ||
        !sym(synchronize_, "espeak_Synchronize") || !sym(setParameter_, "espeak_SetParameter")) {
      return fail(why, "the espeak-ng library lacks " + missing_);
    }
    rate_ = initialize_(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate_ <= 0) {
      return fail(why, "espeak-ng did not start (its data folder espeak-ng-data is missing?)");
    }
    if (setVoice_("en") != EE_OK) {
      return fail(why, "espeak-ng has no English voice (install espeak-ng-data)");
    }
    setParameter_(espeakRATE, 160, 0);
    setCallback_(&EspeakLibrary::collect);
    return true;
  }

  static int collect(short* wav, int samples, espeak_EVENT* events) {
    if (!wav || samples <= 0 || !events) return 0;
    auto* target = static_cast<std::vector<std::int16_t>**>(events->user_data);
    if (target && *target) (*target)->insert((*target)->end(), wav, wav + samples);
    return 0;
  }

  template <class F>
  bool sym(F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(lib_, name));
    if (!fn) missing_ = name;
    return fn != nullptr;
  }

  static bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
  }

  std::mutex mutex_;
  bool tried_ = false;
  bool opened_ = false;
  std::string reason_;
  void* lib_ = nullptr;
  int rate_ = 0;
  std::string missing_;
  int (*initialize_)(espeak_AUDIO_OUTPUT, int, const char*, int) = nullptr;
  void (*setCallback_)(t_espeak_callback*) = nullptr;
  espeak_ERROR (*setVoice_)(const char*) = nullptr;
  espeak_ERROR (*synth_)(const void*, size_t, unsigned int, espeak_POSITION_TYPE, unsigned int,
                         unsigned int, unsigned int*, void*) = nullptr;
  espeak_ERROR (*synchronize_)() = nullptr;
  espeak_ERROR (*setParameter_)(espeak_PARAMETER, int, int) = nullptr;
};

class EspeakSynth : public SpeechSynth {
 public:
  bool open(std::string* why) override { return EspeakLibrary::instance().open(why); }
  int sampleRate() const override { return EspeakLibrary::instance().rate(); }
  bool synthesize(const std::string& text, std::vector<std::int16_t>* out,
                  std::string* why) override {
    return EspeakLibrary::instance().synthesize(text, out, why);
  }
};

}  // namespace

std::unique_ptr<SpeechSynth> createEspeakSynth() { return std::make_unique<EspeakSynth>(); }

#else

namespace {
class NoEspeak : public SpeechSynth {
 public:
  bool open(std::string* why) override {
    if (why) *why = "this build has no espeak-ng (its header was missing when it was built)";
    return false;
  }
  int sampleRate() const override { return 0; }
  bool synthesize(const std::string&, std::vector<std::int16_t>*, std::string*) override {
    return false;
  }
};
}  // namespace

std::unique_ptr<SpeechSynth> createEspeakSynth() { return std::make_unique<NoEspeak>(); }

#endif

}  // namespace lantern
