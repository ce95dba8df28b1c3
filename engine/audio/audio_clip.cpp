// Clips: decoding through SDL_mixer, the load entry points, and where song files are found.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/mp3_decoder.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "audio";

bool is_regular_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Names refused here may come from outside, so they are logged quoted, shortened and with
// control bytes escaped: a crafted name must not be able to forge log lines.
std::string shown(std::string_view text) { return quote_for_log(text); }

bool has_mp3_extension(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ext(path.substr(path.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mp3";
}

// By content, as SDL_mixer does: a WAV or Ogg file goes to SDL_mixer whatever its name says;
// the rest of what is named .mp3, and anything that starts like MPEG audio, goes to libmpg123.
bool looks_like_mp3(const std::string& path) {
  unsigned char head[4] = {0, 0, 0, 0};
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < sizeof head) return false;
  } else {
    return false;
  }
  const auto starts = [&](const char* magic) { return std::memcmp(head, magic, 4) == 0; };
  if (starts("RIFF") || starts("OggS") || starts("FORM") || starts("fLaC")) return false;
  if (std::memcmp(head, "ID3", 3) == 0 || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) return true;
  return has_mp3_extension(path);
}

std::string minutes(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f min", seconds / 60.0);
  return text;
}

bool has_clip_extension(std::string_view path) {
  for (std::string_view ext : {".wav", ".mp3", ".ogg"})
    if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext) return true;
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  if (samples_.size() % AUDIO_CHANNELS != 0) samples_.pop_back();
}

std::shared_ptr<const AudioClip> AudioClip::streamed(std::string path, int64_t frames) {
  auto clip = std::make_shared<AudioClip>(std::move(path), std::vector<float>{});
  clip->stream_frames_ = std::max<int64_t>(frames, 0);
  return clip;
}

namespace audio_detail {
namespace {

// Mix_LoadWAV_RW decodes WAV itself and every other format through SDL_mixer's music decoders,
// converting to the format the mixer was opened with, which is ours: float stereo at our rate.
Decoded decode_rw(Mixer& mixer, SDL_RWops* rw, const std::string& name) {
  if (!rw) return {nullptr, "cannot read clip [" + name + "]: " + SDL_GetError()};
  std::lock_guard guard(mixer.decode_lock);
  if (!mixer.decoder_open) {
    SDL_RWclose(rw);
    return {nullptr, "cannot decode clip [" + name + "]: the audio device is closed"};
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return {nullptr, "cannot decode clip [" + name + "]: " + SDL_GetError()};
  const size_t frames = chunk->alen / (sizeof(float) * AUDIO_CHANNELS);
  std::vector<float> samples(frames * AUDIO_CHANNELS);
  if (frames > 0) std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(float));
  Mix_FreeChunk(chunk);
  if (frames == 0) return {nullptr, "cannot decode clip [" + name + "]: it holds no audio"};
  return {std::make_shared<const AudioClip>(name, std::move(samples)), {}};
}

// MP3 files go through libmpg123: the scan gives the exact length first, so a long file becomes a
// streamed clip without decoding a sample, a file past the cap is refused before any work, and a
// short one is decoded whole in chunks that give up when the device closes.
Decoded decode_mp3(Mixer& mixer, const std::string& path) {
  {
    std::lock_guard guard(mixer.decode_lock);
    if (!mixer.decoder_open) return {nullptr, "cannot decode clip [" + path + "]: the audio device is closed"};
  }
  Mp3Decoder decoder;
  std::string why;
  if (!decoder.open(path, why)) return {nullptr, "cannot decode clip [" + path + "]: " + why};
  const double seconds = static_cast<double>(decoder.length()) / AUDIO_SAMPLE_RATE;
  if (seconds > MAX_TRACK_SECONDS)
    return {nullptr, "cannot load clip [" + path + "]: it lasts " + minutes(seconds) + ", longer than the " +
                         minutes(MAX_TRACK_SECONDS) + " a track may last"};
  if (seconds > STREAM_MIN_SECONDS) return {AudioClip::streamed(path, decoder.length()), {}};
  std::vector<float> samples(static_cast<size_t>(decoder.length()) * AUDIO_CHANNELS);
  int64_t at = 0;
  while (at < decoder.length()) {
    if (mixer.cancel.load()) return {nullptr, "clip load [" + path + "] dropped: the audio device closed first"};
    const int want = static_cast<int>(std::min<int64_t>(16384, decoder.length() - at));
    const int got = decoder.read(samples.data() + at * AUDIO_CHANNELS, want);
    if (got < 0) return {nullptr, "cannot decode clip [" + path + "]: " + decoder.last_error()};
    if (got == 0) break;
    at += got;
  }
  if (at == 0) return {nullptr, "cannot decode clip [" + path + "]: it holds no audio"};
  samples.resize(static_cast<size_t>(at) * AUDIO_CHANNELS);
  return {std::make_shared<const AudioClip>(path, std::move(samples)), {}};
}

}  // namespace

Decoded decode_file(Mixer& mixer, const std::string& full_path) {
  if (!is_regular_file(full_path)) return {nullptr, "cannot load clip [" + full_path + "]: no such file"};
  if (looks_like_mp3(full_path)) return decode_mp3(mixer, full_path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(full_path, ec);
  if (!ec && size > static_cast<uintmax_t>(MAX_WHOLE_DECODE_BYTES))
    return {nullptr, "cannot load clip [" + full_path + "]: " + std::to_string(size >> 20) + " MiB is more than the " +
                         std::to_string(MAX_WHOLE_DECODE_BYTES >> 20) + " MiB a clip decoded whole may be"};
  return decode_rw(mixer, SDL_RWFromFile(full_path.c_str(), "rb"), full_path);
}

Decoded decode_bytes(Mixer& mixer, const void* data, size_t size, const std::string& name) {
  if (size == 0 || size > static_cast<size_t>(MAX_WHOLE_DECODE_BYTES))
    return {nullptr, "cannot decode clip [" + name + "]: " + (size == 0 ? "no bytes" : "too large to decode whole")};
  return decode_rw(mixer, SDL_RWFromConstMem(data, static_cast<int>(size)), name);
}

void run_decode_worker(Mixer* mixer) {
  for (;;) {
    DecodeJob job;
    {
      std::unique_lock guard(mixer->jobs_lock);
      mixer->jobs_ready.wait(guard, [mixer] { return mixer->stopping || !mixer->jobs.empty(); });
      if (mixer->stopping) {
        // SDL keeps its error text per thread and frees it only for threads it made itself.
        SDL_TLSCleanup();
        return;
      }
      job = std::move(mixer->jobs.front());
      mixer->jobs.pop_front();
      ++mixer->decoding;
    }
    Decoded result = decode_file(*mixer, job.request->path);
    // The request is only touched on the main thread, so the waiting routine and on_done see
    // the clip and the flags change together, in a frame after the load began.
    job.queue->post([request = job.request, on_done = std::move(job.on_done), result = std::move(result)] {
      if (!result.clip) log_error(TAG, result.error);
      request->clip = result.clip;
      request->failed = !result.clip;
      request->progress = 1;
      request->done = true;
      if (on_done) on_done(request);
    });
    {
      std::lock_guard guard(mixer->jobs_lock);
      --mixer->decoding;
    }
    mixer->jobs_idle.notify_all();
  }
}

}  // namespace audio_detail

/* LOADING */

AudioClipPtr load_clip(const std::string& full_path) {
  auto mixer = audio_detail::current_mixer();
  if (!mixer) {
    log_error(TAG, "cannot load clip [" + full_path + "]: no audio device is open; open an AudioDevice first");
    return nullptr;
  }
  auto result = audio_detail::decode_file(*mixer, full_path);
  if (!result.clip) log_error(TAG, result.error);
  return result.clip;
}

AudioClipPtr load_clip_bytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto mixer = audio_detail::current_mixer();
  if (!mixer) {
    log_error(TAG, "cannot decode clip [" + name + "]: no audio device is open; open an AudioDevice first");
    return nullptr;
  }
  auto result = audio_detail::decode_bytes(*mixer, bytes.data(), bytes.size(), name);
  if (!result.clip) log_error(TAG, result.error);
  return result.clip;
}

ClipRequestPtr load_clip_async(const std::string& full_path, std::function<void(const ClipRequestPtr&)> on_done) {
  auto request = std::make_shared<ClipRequest>();
  request->path = full_path;
  auto fail_now = [&](const std::string& why, MainQueue* queue) {
    log_error(TAG, why);
    request->failed = true;
    request->progress = 1;
    request->done = true;
    // Even an early failure is reported on a later frame, so the caller's completion code
    // never runs inside the call that started the load.
    if (queue && on_done) queue->post([request, on_done = std::move(on_done)] { on_done(request); });
    return request;
  };
  Engine* engine = Engine::current();
  if (!engine) return fail_now("cannot load clip [" + full_path + "]: no engine is running", nullptr);
  auto mixer = audio_detail::current_mixer();
  if (!mixer || !mixer->decoder_open)
    return fail_now("cannot load clip [" + full_path + "]: no audio device is open; open an AudioDevice first",
                    &engine->main_queue());
  if (!is_regular_file(full_path))
    return fail_now("cannot load clip [" + full_path + "]: no such file", &engine->main_queue());
  {
    std::lock_guard guard(mixer->jobs_lock);
    mixer->jobs.push_back({request, std::move(on_done), &engine->main_queue()});
  }
  mixer->jobs_ready.notify_one();
  return request;
}

/* FINDING FILES */

std::optional<double> probe_mp3_seconds(const std::string& full_path, std::string* why) {
  auto no = [why](std::string reason) -> std::optional<double> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (!is_regular_file(full_path)) return no("no such file");
  // By content only: a server's error page saved under an .mp3 name is no MP3 file.
  unsigned char head[3] = {0, 0, 0};
  if (std::FILE* f = std::fopen(full_path.c_str(), "rb")) {
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < sizeof head) return no("the file is too short to be MP3 audio");
  } else {
    return no("the file cannot be opened");
  }
  if (std::memcmp(head, "ID3", 3) != 0 && !(head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
    return no("the file does not start like MP3 audio");
  audio_detail::Mp3Decoder decoder;
  std::string error;
  if (!decoder.open(full_path, error)) return no(error);
  return static_cast<double>(decoder.length()) / AUDIO_SAMPLE_RATE;
}

AudioClipPtr load_clip_asset(std::string_view rel_path) {
  auto mixer = audio_detail::current_mixer();
  if (!mixer) {
    log_error(TAG, "cannot load clip asset [" + std::string(rel_path) + "]: no audio device is open");
    return nullptr;
  }
  const std::string key(rel_path);
  if (auto it = mixer->cache.find(key); it != mixer->cache.end()) return it->second;
  std::vector<std::string> candidates;
  if (has_clip_extension(rel_path)) candidates = {key};
  else candidates = {key + ".wav", key + ".mp3"};
  for (const auto& rel : candidates) {
    if (!is_safe_relative_path(rel)) {
      log_error(TAG, "refused clip asset path " + shown(rel));
      return nullptr;
    }
    const auto path = files().asset_path(rel);
    if (!path || !is_regular_file(*path)) continue;
    auto result = audio_detail::decode_file(*mixer, *path);
    if (!result.clip) {
      log_error(TAG, result.error);
      return nullptr;
    }
    mixer->cache.emplace(key, result.clip);
    return result.clip;
  }
  return nullptr;
}

}  // namespace engine
