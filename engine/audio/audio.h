#pragma once
// Audio: decoded clips, sources that play them, and the device that mixes every source.
//
// An AudioDevice is opened once by the app (or by a test) and closed before its engine goes.
// With AudioBackend::SDL our own mixer fills SDL's audio buffers in the device callback; with
// AudioBackend::NULL_DEVICE nothing is heard and every playing source moves by the engine's
// unscaled frame time × its pitch, once a frame, so tests are deterministic.
//
// Positions are counted in sample frames by the mixer itself, so they are sample-accurate, and
// every change made to sources while one AudioLock is held lands on the same sample: two
// sources started under one lock stay in lockstep for as long as they play at the same pitch.
//
// Short clips are decoded whole into the mixer's format (interleaved float stereo at
// AUDIO_SAMPLE_RATE) from MP3 or WAV, synchronously or on the device's decoding worker. An MP3
// file longer than STREAM_MIN_SECONDS is not decoded at load: the clip only knows its exact
// length, and each source playing it streams it (a decoder per source decoding ahead into a
// small ring), so a song's memory does not grow with its length. Seeks and positions are the
// same sample-exact ones either way, on both backends.
// Decoding needs an open device (either backend). Clips are immutable and shared: a source keeps
// the clip it plays alive, so dropping every other reference is how a clip is unloaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_op.h"
#include "engine/scene/component.h"

namespace engine {

class Engine;
namespace audio_detail {
struct Mixer;  // the state shared by the callback, the decoding worker, the sources and the hooks
struct Voice;  // one source as the mixer sees it
}  // namespace audio_detail

/* FORMAT */
inline constexpr int AUDIO_SAMPLE_RATE = 44100;              ///< frames per second of every clip and of the mixer
inline constexpr int AUDIO_CHANNELS = 2;                     ///< clips and the mixer are interleaved stereo
inline constexpr int AUDIO_BUFFER_FRAMES = 512;              ///< frames the SDL device asks for per callback
inline constexpr float MAX_PITCH = 4.0f;                     ///< highest playback rate a source accepts
inline constexpr double STREAM_MIN_SECONDS = 20;             ///< MP3 files longer than this are streamed
inline constexpr double MAX_TRACK_SECONDS = 3 * 3600;        ///< longer files are refused with an error
inline constexpr int64_t MAX_WHOLE_DECODE_BYTES = 64 << 20;  ///< file size cap of a whole decode

/* CLIPS */
class AudioClip {
 public:
  // Takes interleaved stereo samples at AUDIO_SAMPLE_RATE (an odd trailing sample is dropped).
  AudioClip(std::string name, std::vector<float> samples);
  // A streamed clip of the MP3 file at `path`, `frames` long: no samples are held.
  static std::shared_ptr<const AudioClip> streamed(std::string path, int64_t frames);

  const std::string& name() const { return name_; }  ///< the path it was loaded from, for log lines
  bool is_streamed() const { return stream_frames_ > 0; }
  int64_t frame_count() const {
    return is_streamed() ? stream_frames_ : static_cast<int64_t>(samples_.size() / AUDIO_CHANNELS);
  }
  float length() const { return static_cast<float>(length_precise()); }  ///< seconds
  double length_precise() const { return static_cast<double>(frame_count()) / AUDIO_SAMPLE_RATE; }
  const std::vector<float>& samples() const { return samples_; }  ///< empty for a streamed clip

 private:
  std::string name_;
  std::vector<float> samples_;
  int64_t stream_frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/* LOADING */
// An asynchronous clip load. `done` turns true on a later frame (through the main queue), with
// `clip` set, or with `failed` set and the reason logged. Routines wait on it with wait_for(op).
struct ClipRequest : AsyncOp {
  std::string path;   ///< the full path asked for
  AudioClipPtr clip;  ///< the decoded clip once done, nullptr when failed
};
using ClipRequestPtr = std::shared_ptr<ClipRequest>;

// Decodes an MP3 or WAV file now (full path). nullptr with a logged error when the file is
// missing, unreadable or undecodable, or when no device is open.
AudioClipPtr load_clip(const std::string& full_path);
// Decodes bytes already in memory; `name` is used in log lines. nullptr (logged) on failure.
AudioClipPtr load_clip_bytes(std::span<const std::uint8_t> bytes, const std::string& name);
// Starts decoding on the device's worker. A missing file or no open device fail at once: the
// request comes back done and failed (logged). A file that turns out to be undecodable fails on
// a later frame. `on_done` (may be empty) runs on the main thread, always on a frame after this
// call, even for an early failure. Needs a running engine (without one: failed, no on_done).
// Closing the device fails the requests still pending (done and failed, no on_done).
ClipRequestPtr load_clip_async(const std::string& full_path, std::function<void(const ClipRequestPtr&)> on_done = {});

/* FINDING FILES */
// The exact length in seconds of the MP3 file at full_path, from a scan of its frame headers (no
// sample is decoded and no device is needed); nullopt with the reason in *why when it is missing
// or holds no MP3 audio. For checking a downloaded track before it is put in place.
std::optional<double> probe_mp3_seconds(const std::string& full_path, std::string* why);
// A clip shipped in the assets folder, named with or without extension ("Audio/menuConfirm"
// tries "Audio/menuConfirm.wav", then ".mp3"). Decoded once and kept in the device's cache.
// nullptr without a log line when there is no such file; logged when it cannot be decoded.
AudioClipPtr load_clip_asset(std::string_view rel_path);

/* DEVICE */
enum class AudioBackend {
  NULL_DEVICE,  ///< silent; positions advance with the engine's unscaled frame time
  SDL,          ///< SDL's audio output (SDL_AUDIODRIVER picks the driver); mixes in its callback
};

class AudioDevice {
 public:
  // Opens the backend and the decoders and hooks into `engine`'s frames (nullptr: no engine;
  // call advance() by hand). One device at a time: a second one logs an error and stays closed.
  // When SDL's output cannot be opened the error is logged and the device runs as NULL_DEVICE.
  explicit AudioDevice(AudioBackend backend, Engine* engine);
  explicit AudioDevice(AudioBackend backend);  ///< hooks into Engine::current()
  // Stops the callback and the decoding worker; sources stay usable but fall silent.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The open device, or nullptr.
  static AudioDevice* current();
  // The backend in use (NULL_DEVICE after a failed SDL open).
  AudioBackend backend() const { return backend_; }
  // True when clips can be decoded.
  bool can_decode() const { return decoder_open_; }

  /* CLOCK */
  // Seconds of audio mixed since the device opened (null device: seconds advanced).
  double time() const;

  /* DRIVING */
  // Null device: moves every playing source by `seconds` × its pitch. The engine's frames call
  // it with the unscaled frame time; a test without an engine calls it itself. Ignored for SDL.
  void advance(double seconds);
  // Mixes `frames` frames of every playing source into `out` (interleaved stereo, overwritten)
  // and advances them: the SDL callback's work. Benchmarks call it on a null device.
  void mix(float* out, int frames);

  // Blocks until every clip load started so far has been decoded and its result posted to the
  // main queue (so the next frame delivers it), or `max_seconds` of real time have passed; true
  // when nothing is left decoding. Headless runs call it before each frame so that how fast the
  // machine decodes cannot change on which frame a clip arrives.
  bool wait_for_decodes(double max_seconds);

  /* CACHE */
  // Drops the cached asset clips (sources keep the clips they hold).
  void clear_clip_cache();

 private:
  bool open_sdl_output();
  bool open_decoder_only();

  std::shared_ptr<audio_detail::Mixer> mixer_;  ///< shared: sources and hooks may outlive the device
  AudioBackend backend_ = AudioBackend::NULL_DEVICE;
  bool decoder_open_ = false;
  bool sdl_audio_started_ = false;
};

// While alive, the mixer waits: every source change made meanwhile lands on the same sample.
// Take one around starting, pausing or seeking tracks that must stay together. Keep it short
// (it holds up the audio callback). A no-op when no device is open.
class AudioLock {
 public:
  AudioLock();
  ~AudioLock();
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  std::shared_ptr<audio_detail::Mixer> mixer_;
};

/* SOURCES */
// AudioSource: a component that plays one clip at a time (looped or not) plus any number of
// one-shots. Defaults: no clip, volume 1, pitch 1, no loop, stopped at position 0.
// play() starts from the current position; pause() keeps it; stop() and the end of an unlooped
// clip return it to 0. Position reads and seeks work while stopped or paused. Disabling the
// component (or its node) stops it. A source made while no device is open keeps its settings
// and position but stays silent and still.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  /* CLIP */
  // Replaces the clip (nullptr: none); the source stops and its position returns to 0.
  void set_clip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return clip_; }

  /* PLAYBACK */
  // Plays the clip from the current position (a playing source goes on undisturbed); without a
  // clip, logs a warning and stays stopped.
  void play();
  // Starts playing when the device clock (AudioDevice::time()) reaches `device_time`; a time
  // already passed starts at once. Sample-exact on either backend.
  void play_scheduled(double device_time);
  // Stops playback when the device clock reaches `device_time` (position back to 0 as stop()).
  void set_scheduled_end(double device_time);
  // Holds the position; play() resumes from it. Drops a scheduled start or end; one-shots go on.
  void pause();
  // Stops the clip and every one-shot; the position returns to 0.
  void stop();
  // True while the clip plays (a scheduled start counts) or any one-shot still sounds.
  bool is_playing() const;
  // Plays `clip` once over whatever the source plays, at volume() × volume_scale and pitch().
  void play_one_shot(AudioClipPtr clip, float volume_scale = 1.0f);

  /* POSITION */
  // Seconds from the start of the clip; 0 without a clip.
  float time() const { return static_cast<float>(time_precise()); }
  double time_precise() const;
  // Seeks, also while stopped or paused; clamped to the clip (0 without a clip); NaN is refused.
  void set_time(double seconds);
  // Frames of a streamed clip decoded ahead of the position, ready to mix; 0 for a decoded clip.
  int64_t buffered_frames() const;

  /* SETTINGS */
  float volume() const { return volume_; }
  void set_volume(float volume);  ///< clamped to 0..1; NaN is refused with a warning
  float pitch() const { return pitch_; }
  void set_pitch(float pitch);  ///< playback rate (speed and pitch together), 0..MAX_PITCH
  bool loop() const { return loop_; }
  void set_loop(bool loop);

 protected:
  void on_disable() override;

 private:
  std::shared_ptr<audio_detail::Mixer> mixer_;  ///< the device's mixer when one was open at creation
  std::unique_ptr<audio_detail::Voice> voice_;  ///< playback state; the mixer reads it under its lock
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
};

}  // namespace engine
