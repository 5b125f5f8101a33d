// espeak-ng through its library, loaded at run time (dlopen) so that the game runs, silent, where
// the library is not installed. The header gives the types; the functions come from dlsym. The
// synthesiser is used on the speech worker only: espeak-ng keeps global state and is not made for
// several threads.
#include <dlfcn.h>

#include <cstring>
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

class EspeakSynth : public SpeechSynth {
 public:
  // The library stays loaded: espeak-ng keeps a little state past espeak_Terminate, and a leak
  // report must still be able to name the library it belongs to.
  ~EspeakSynth() override {
    if (terminate_) terminate_();
  }

  bool open(std::string* why) override {
    for (const char* name : {"libespeak-ng.so.1", "libespeak-ng.so"}) {
      lib_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (lib_) break;
    }
    if (!lib_) return fail(why, std::string("the espeak-ng library is not installed (") +
                                    dlerror() + ")");
    if (!load(initialize_, "espeak_Initialize") || !load(setCallback_, "espeak_SetSynthCallback") ||
        !load(setVoice_, "espeak_SetVoiceByName") || !load(synth_, "espeak_Synth") ||
        !load(synchronize_, "espeak_Synchronize") || !load(terminate_, "espeak_Terminate") ||
        !load(setParameter_, "espeak_SetParameter")) {
      return fail(why, "the espeak-ng library lacks " + missing_);
    }
    rate_ = initialize_(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate_ <= 0) {
      terminate_ = nullptr;
      return fail(why, "espeak-ng did not start (its data folder espeak-ng-data is missing?)");
    }
    if (setVoice_("en") != EE_OK) {
      return fail(why, "espeak-ng has no English voice (install espeak-ng-data)");
    }
    setParameter_(espeakRATE, 160, 0);
    setCallback_(&EspeakSynth::collect);
    return true;
  }

  int sampleRate() const override { return rate_; }

  bool synthesize(const std::string& text, std::vector<std::int16_t>* out,
                  std::string* why) override {
    if (!synth_) return fail(why, "espeak-ng is not open");
    std::vector<std::int16_t>* target = out;
    const espeak_ERROR e = synth_(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                  espeakCHARS_UTF8, nullptr, &target);
    if (e != EE_OK) return fail(why, "espeak-ng refused the text (error " + std::to_string(e) + ")");
    synchronize_();
    return true;
  }

 private:
  static int collect(short* wav, int samples, espeak_EVENT* events) {
    if (!wav || samples <= 0 || !events) return 0;
    auto* target = static_cast<std::vector<std::int16_t>**>(events->user_data);
    if (target && *target) (*target)->insert((*target)->end(), wav, wav + samples);
    return 0;
  }

  template <class F>
  bool load(F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(lib_, name));
    if (!fn) missing_ = name;
    return fn != nullptr;
  }

  static bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
  }

  void* lib_ = nullptr;
  int rate_ = 0;
  std::string missing_;
  int (*initialize_)(espeak_AUDIO_OUTPUT, int, const char*, int) = nullptr;
  void (*setCallback_)(t_espeak_callback*) = nullptr;
  espeak_ERROR (*setVoice_)(const char*) = nullptr;
  espeak_ERROR (*synth_)(const void*, size_t, unsigned int, espeak_POSITION_TYPE, unsigned int,
                         unsigned int, unsigned int*, void*) = nullptr;
  espeak_ERROR (*synchronize_)() = nullptr;
  espeak_ERROR (*terminate_)() = nullptr;
  espeak_ERROR (*setParameter_)(espeak_PARAMETER, int, int) = nullptr;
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
