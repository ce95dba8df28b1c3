// The audio device: SDL's output (or the null device), SDL_mixer's decoders, the decoding worker.
//
// SDL_mixer opens the one SDL audio device and we mix into it from its post-mix hook, with
// SDL_mixer's own channels and music left idle. We cannot open our own SDL_OpenAudioDevice
// beside it: SDL_mixer's decoders need Mix_OpenAudio to have opened a device, and SDL's dummy
// driver (and any driver with only a default output) refuses a second open. The hook hands us
// the device's whole buffer on SDL's audio thread, so the mixing, the sample counting and the
// lockstep are ours all the same. The null device opens SDL_mixer on the dummy driver purely
// for decoding and installs no hook.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "audio";
constexpr int DECODER_ONLY_BUFFER_FRAMES = 128;

AudioDevice* g_device = nullptr;
std::weak_ptr<audio_detail::Mixer> g_mixer;

void SDLCALL post_mix(void* udata, Uint8* stream, int len) {
  auto* mixer = static_cast<audio_detail::Mixer*>(udata);
  mixer->render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * AUDIO_CHANNELS));
}

// Opens SDL_mixer in our format on the audio subsystem already started; false (logged) on failure.
bool open_mixer(bool* mp3_ready, int buffer_frames) {
  const int flags = Mix_Init(MIX_INIT_MP3);
  *mp3_ready = (flags & MIX_INIT_MP3) != 0;
  if (!*mp3_ready) log_warning(TAG, std::string("MP3 decoding is not available: ") + SDL_GetError());
  // No format changes allowed: SDL converts to whatever the hardware wants, so the callback
  // always sees float stereo at our rate and decoded chunks come out in the same format.
  if (Mix_OpenAudioDevice(AUDIO_SAMPLE_RATE, AUDIO_F32SYS, AUDIO_CHANNELS, buffer_frames, nullptr, 0) != 0) {
    log_error(TAG, std::string("cannot open the audio mixer: ") + SDL_GetError());
    Mix_Quit();
    return false;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate != AUDIO_SAMPLE_RATE || format != AUDIO_F32SYS ||
      channels != AUDIO_CHANNELS) {
    log_error(TAG, "the audio mixer opened in a format we do not mix: " + std::to_string(rate) + " Hz, " +
                       std::to_string(channels) + " channels");
    Mix_CloseAudio();
    Mix_Quit();
    return false;
  }
  Mix_AllocateChannels(0);  // SDL_mixer's own channels stay unused
  return true;
}

void close_mixer() {
  Mix_CloseAudio();
  Mix_Quit();
}

}  // namespace

namespace audio_detail {
std::shared_ptr<Mixer> current_mixer() { return g_mixer.lock(); }
}  // namespace audio_detail

AudioDevice::AudioDevice(AudioBackend backend) : AudioDevice(backend, Engine::current()) {}

AudioDevice::AudioDevice(AudioBackend backend, Engine* engine) {
  if (g_device) {
    log_error(TAG, "an audio device is already open; close it before opening another (this one stays closed)");
    return;
  }
  g_device = this;
  mixer_ = std::make_shared<audio_detail::Mixer>();
  bool sdl_output = false;
  if (backend == AudioBackend::SDL) {
    sdl_output = open_sdl_output();
    if (!sdl_output) log_error(TAG, "no audio output: running silent on the null device");
  }
  if (!sdl_output) decoder_open_ = open_decoder_only();
  else decoder_open_ = true;
  backend_ = sdl_output ? AudioBackend::SDL : AudioBackend::NULL_DEVICE;
  mixer_->null_device = !sdl_output;
  mixer_->decoder_open = decoder_open_;
  if (sdl_output) Mix_SetPostMix(post_mix, mixer_.get());
  g_mixer = mixer_;
  if (decoder_open_) mixer_->worker = std::thread(audio_detail::run_decode_worker, mixer_.get());
  mixer_->stream_worker = std::thread(audio_detail::run_stream_worker, mixer_.get());

  if (engine) {
    // The engine keeps its hooks for its whole life, so they hold the mixer weakly and do
    // nothing once this device has closed.
    std::weak_ptr<audio_detail::Mixer> weak = mixer_;
    EngineHooks hooks;
    hooks.before_update = [weak, engine] {
      auto mixer = weak.lock();
      if (!mixer) return;
      // The audio clock moves once a frame, before anything of the frame reads positions.
      if (mixer->null_device) mixer->advance(engine->clock().unscaled_delta_time());
      mixer->sweep_one_shots();
    };
    engine->add_hooks(std::move(hooks));
  }
}

bool AudioDevice::open_sdl_output() {
  // Starting audio starts SDL's events too, which would put SDL's own SIGINT and SIGTERM
  // handlers in place of the game's (engine/platform/stop_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_error(TAG, std::string("SDL audio failed to start: ") + SDL_GetError());
    return false;
  }
  sdl_audio_started_ = true;
  bool mp3 = false;
  if (!open_mixer(&mp3, AUDIO_BUFFER_FRAMES)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdl_audio_started_ = false;
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  log_info(TAG, std::string("audio output on SDL driver \"") + (driver ? driver : "?") + "\", " +
                    std::to_string(AUDIO_SAMPLE_RATE) + " Hz stereo, " + std::to_string(AUDIO_BUFFER_FRAMES) +
                    "-frame buffers");
  return true;
}

bool AudioDevice::open_decoder_only() {
  // The dummy driver, whatever SDL_AUDIODRIVER says: the null device must never make a sound
  // or depend on the machine having an audio server.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // as for the output above
  const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (started != 0) {
    log_error(TAG, std::string("SDL audio failed to start for decoding: ") + SDL_GetError());
    return false;
  }
  sdl_audio_started_ = true;
  bool mp3 = false;
  // The dummy driver's thread sleeps two buffers at a time and closing waits for it: small
  // buffers keep quitting quick (nothing is mixed there, so the wake-ups cost nothing).
  if (!open_mixer(&mp3, DECODER_ONLY_BUFFER_FRAMES)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdl_audio_started_ = false;
    log_error(TAG, "clips cannot be decoded: every load will fail");
    return false;
  }
  return true;
}

AudioDevice::~AudioDevice() {
  if (!mixer_) return;  // the refused second device
  // The worker goes first: it may be inside SDL_mixer's decoder, which needs the mixer open.
  // A decode in progress gives up rather than being waited for: quitting stays quick.
  mixer_->cancel.store(true);
  {
    std::lock_guard guard(mixer_->jobs_lock);
    mixer_->stopping = true;
  }
  {
    std::lock_guard guard(mixer_->streams_lock);
    mixer_->streams_stopping = true;
  }
  mixer_->streams_wake.notify_all();
  if (mixer_->stream_worker.joinable()) mixer_->stream_worker.join();
  mixer_->jobs_ready.notify_all();
  mixer_->jobs_idle.notify_all();
  if (mixer_->worker.joinable()) mixer_->worker.join();
  for (auto& job : mixer_->jobs) {
    log_error(TAG, "clip load [" + job.request->path + "] dropped: the audio device closed first");
    job.request->failed = true;
    job.request->progress = 1;
    job.request->done = true;
  }
  mixer_->jobs.clear();
  // After Mix_SetPostMix returns the callback is not running and will not run again.
  if (backend_ == AudioBackend::SDL) Mix_SetPostMix(nullptr, nullptr);
  {
    std::lock_guard guard(mixer_->decode_lock);
    mixer_->decoder_open = false;
  }
  {
    std::lock_guard guard(mixer_->lock);
    mixer_->open = false;
  }
  if (decoder_open_) close_mixer();
  if (sdl_audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer_->cache.clear();
  g_mixer.reset();
  g_device = nullptr;
}

AudioDevice* AudioDevice::current() { return g_device; }

double AudioDevice::time() const {
  if (!mixer_) return 0;
  std::lock_guard guard(mixer_->lock);
  return mixer_->clock_frames / AUDIO_SAMPLE_RATE;
}

bool AudioDevice::wait_for_decodes(double max_seconds) {
  if (!mixer_ || !decoder_open_) return true;
  std::unique_lock guard(mixer_->jobs_lock);
  const auto idle = [this] { return mixer_->stopping || (mixer_->jobs.empty() && mixer_->decoding == 0); };
  return mixer_->jobs_idle.wait_for(guard, std::chrono::duration<double>(std::max(0.0, max_seconds)), idle);
}

void AudioDevice::advance(double seconds) {
  if (mixer_ && mixer_->null_device) mixer_->advance(seconds);
}

void AudioDevice::mix(float* out, int frames) {
  if (mixer_) mixer_->render(out, frames);
}

void AudioDevice::clear_clip_cache() {
  if (mixer_) mixer_->cache.clear();
}

AudioLock::AudioLock() : mixer_(audio_detail::current_mixer()) {
  if (mixer_) mixer_->lock.lock();
}

AudioLock::~AudioLock() {
  if (mixer_) mixer_->lock.unlock();
}

}  // namespace engine
