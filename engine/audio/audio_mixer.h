#pragma once
// The mixer's state, private to engine/audio: what the device callback, the decoding worker, the
// sources and the engine hooks share. Everything a Voice holds is read and written under
// Mixer::lock; the callback takes the lock for one whole buffer, so a change made under one
// AudioLock lands between two buffers, never inside one.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_stream.h"

namespace engine {
class MainQueue;
}

namespace engine::audio_detail {

struct OneShot {
  AudioClipPtr clip;
  double position = 0;  ///< frames into the clip
  float volume_scale = 1;
  bool done = false;  ///< set by the mixer; the main thread drops it (the mixer never frees memory)
};

struct Voice {
  AudioClipPtr clip;
  double position = 0;  ///< frames into the clip (fractional while the pitch is not 1)
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playing = false;   ///< advancing, or waiting for start_at
  int64_t start_at = -1;  ///< device frame of a scheduled start; -1: none
  int64_t end_at = -1;    ///< device frame of a scheduled end; -1: none
  std::vector<OneShot> one_shots;
  std::shared_ptr<Stream> stream;  ///< the ring the clip plays from when it is streamed
  bool stream_error_logged = false;
};

// The result of one decode: a clip, or the reason there is none (logged by the main thread,
// since log sinks are not made for worker threads).
struct Decoded {
  AudioClipPtr clip;
  std::string error;
};

struct DecodeJob {
  ClipRequestPtr request;
  std::function<void(const ClipRequestPtr&)> on_done;
  MainQueue* queue = nullptr;  ///< weak: the device is closed (and the worker joined) before its engine goes
};

struct Mixer {
  /* MIXING (guarded by lock) */
  std::recursive_mutex lock;
  std::vector<Voice*> voices;  ///< weak: each source owns its voice and unregisters it before freeing it
  double clock_frames = 0;     ///< device clock in frames (whole frames on SDL, driven on the null device)
  bool open = true;            ///< false once the device has closed: nothing mixes or advances any more
  bool null_device = true;

  // Overwrites `out` with `frames` frames of every voice and advances them.
  void render(float* out, int frames);
  // Null device: advances every voice by `seconds` of device time.
  void advance(double seconds);
  // Drops finished one-shots (main thread; frees their clips outside the callback) and logs
  // streams that failed since the last sweep.
  void sweep_one_shots();

  /* STREAMING (the worker decodes ahead for every registered stream) */
  std::mutex streams_lock;
  std::condition_variable streams_wake;
  std::vector<std::weak_ptr<Stream>> streams;
  std::thread stream_worker;
  bool streams_stopping = false;
  void add_stream(const std::shared_ptr<Stream>& stream);

  /* DECODING */
  bool decoder_open = false;  ///< set before the worker starts, cleared after it has stopped
  std::mutex decode_lock;     ///< SDL_mixer's decoders run one at a time
  std::thread worker;
  std::mutex jobs_lock;
  std::condition_variable jobs_ready;
  std::deque<DecodeJob> jobs;
  int decoding = 0;                   ///< jobs taken by the worker whose result is not posted yet
  std::condition_variable jobs_idle;  ///< notified when a job's result has been posted
  bool stopping = false;
  std::atomic<bool> cancel{false};  ///< a whole decode in progress gives up (the device is closing)

  /* ASSET CACHE (main thread only) */
  std::unordered_map<std::string, AudioClipPtr> cache;
};

// The open device's mixer, or nullptr.
std::shared_ptr<Mixer> current_mixer();
// Decodes a file or bytes into the mixer's format; any thread (serialised on decode_lock).
Decoded decode_file(Mixer& mixer, const std::string& full_path);
Decoded decode_bytes(Mixer& mixer, const void* data, size_t size, const std::string& name);
// Decodes queued jobs until stopping is set.
void run_decode_worker(Mixer* mixer);
// Fills the registered streams' rings until streams_stopping is set.
void run_stream_worker(Mixer* mixer);

}  // namespace engine::audio_detail
