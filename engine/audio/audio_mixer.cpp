#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/log/log.h"

namespace engine::audio_detail {
namespace {

// Adds frames [begin, end) of one clip into `out`, starting at `position` and stepping `pitch`
// clip frames per output frame, with linear interpolation between neighbours. Returns false
// when an unlooped clip ran out (the caller stops it); `position` is left where playing stopped.
bool render_clip(const AudioClip& clip, double& position, float pitch, float volume, bool loop, float* out, int begin,
                 int end) {
  const int64_t length = clip.frame_count();
  if (length <= 0) return false;
  const float* s = clip.samples().data();
  const auto len = static_cast<double>(length);
  for (int i = begin; i < end; ++i) {
    const auto index = static_cast<int64_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(index));
    int64_t next = index + 1;
    if (next >= length) next = loop ? 0 : index;
    const float l = s[2 * index] + (s[2 * next] - s[2 * index]) * frac;
    const float r = s[2 * index + 1] + (s[2 * next + 1] - s[2 * index + 1]) * frac;
    out[2 * i] += l * volume;
    out[2 * i + 1] += r * volume;
    position += pitch;
    if (position >= len) {
      if (!loop) return false;
      position = std::fmod(position, len);
    }
  }
  return true;
}

// The same for a streamed clip, reading the stream's ring (frames not decoded yet are silent).
bool render_stream(Stream& stream, double& position, float pitch, float volume, bool loop, float* out, int begin,
                   int end) {
  const int64_t length = stream.length();
  if (length <= 0) return false;
  const auto len = static_cast<double>(length);
  auto held = stream.hold();
  for (int i = begin; i < end; ++i) {
    const auto index = static_cast<int64_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(index));
    int64_t next = index + 1;
    if (next >= length) next = loop ? 0 : index;
    float l0, r0, l1, r1;
    stream.frame_at_held(index, l0, r0);
    stream.frame_at_held(next, l1, r1);
    out[2 * i] += (l0 + (l1 - l0) * frac) * volume;
    out[2 * i + 1] += (r0 + (r1 - r0) * frac) * volume;
    position += pitch;
    if (position >= len) {
      if (!loop) return false;
      position = std::fmod(position, len);
    }
  }
  return true;
}

// Moves a position on by `frames` clip frames; false when an unlooped clip ran out.
bool advance_clip(const AudioClip& clip, double& position, double frames, bool loop) {
  const auto len = static_cast<double>(clip.frame_count());
  if (len <= 0) return false;
  position += frames;
  if (position < len) return true;
  if (!loop) return false;
  position = std::fmod(position, len);
  return true;
}

void stop_voice(Voice& v) {
  v.playing = false;
  v.position = 0;
  v.start_at = -1;
  v.end_at = -1;
}

}  // namespace

void Mixer::render(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * AUDIO_CHANNELS * static_cast<size_t>(std::max(frames, 0)));
  std::lock_guard guard(lock);
  if (!open || frames <= 0) return;
  const auto first = static_cast<int64_t>(clock_frames);
  const int64_t last = first + frames;  // one past the buffer's final frame
  for (Voice* v : voices) {
    if (v->playing && v->clip) {
      int begin = 0;
      int end = frames;
      // A scheduled start or end inside this buffer cuts it at that very frame: sources
      // scheduled for the same device time start (and stay) on the same sample.
      if (v->start_at >= 0) {
        if (v->start_at >= last) end = 0;
        else begin = static_cast<int>(std::max<int64_t>(0, v->start_at - first));
      }
      bool ends_here = false;
      if (v->end_at >= 0 && v->end_at < last) {
        end = std::min(end, static_cast<int>(std::max<int64_t>(0, v->end_at - first)));
        ends_here = true;
      }
      if (begin < end) {
        if (v->start_at >= 0) v->start_at = -1;
        const bool more = v->stream
                              ? render_stream(*v->stream, v->position, v->pitch, v->volume, v->loop, out, begin, end)
                              : render_clip(*v->clip, v->position, v->pitch, v->volume, v->loop, out, begin, end);
        if (!more) stop_voice(*v);
      }
      if (ends_here) stop_voice(*v);
    } else if (v->playing) {
      stop_voice(*v);
    }
    if (v->stream) v->stream->need_from(static_cast<int64_t>(v->position));
    for (OneShot& shot : v->one_shots) {
      if (shot.done) continue;
      if (!render_clip(*shot.clip, shot.position, v->pitch, v->volume * shot.volume_scale, false, out, 0, frames))
        shot.done = true;
    }
  }
  // Two full-scale tracks can sum past the range the output accepts.
  for (int i = 0; i < frames * AUDIO_CHANNELS; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  clock_frames += frames;
}

void Mixer::advance(double seconds) {
  std::lock_guard guard(lock);
  if (!open || !(seconds > 0)) return;
  const double from = clock_frames;
  const double to = clock_frames + seconds * AUDIO_SAMPLE_RATE;
  for (Voice* v : voices) {
    if (v->playing && v->clip) {
      double begin = from;
      double end = to;
      if (v->start_at >= 0) begin = std::max(begin, static_cast<double>(v->start_at));
      const bool ends_here = v->end_at >= 0 && static_cast<double>(v->end_at) <= to;
      if (ends_here) end = std::min(end, static_cast<double>(v->end_at));
      if (begin < end) {
        if (v->start_at >= 0) v->start_at = -1;
        if (!advance_clip(*v->clip, v->position, (end - begin) * v->pitch, v->loop)) stop_voice(*v);
      }
      if (ends_here) stop_voice(*v);
    } else if (v->playing) {
      stop_voice(*v);
    }
    // The null device moves streams exactly as the output does: what is behind goes, the
    // worker decodes ahead of the new position.
    if (v->stream) v->stream->need_from(static_cast<int64_t>(v->position));
    for (OneShot& shot : v->one_shots)
      if (!shot.done && !advance_clip(*shot.clip, shot.position, (to - from) * v->pitch, false)) shot.done = true;
  }
  clock_frames = to;
}

void Mixer::sweep_one_shots() {
  std::vector<OneShot> finished;  // freed after the lock is let go
  std::lock_guard guard(lock);
  for (Voice* v : voices) {
    if (v->stream && !v->stream_error_logged && v->stream->failed()) {
      v->stream_error_logged = true;
      log_error("audio", v->stream->error() + "; the track plays silent from here");
    }
    auto& shots = v->one_shots;
    for (auto it = shots.begin(); it != shots.end();) {
      if (it->done) {
        finished.push_back(std::move(*it));
        it = shots.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Mixer::add_stream(const std::shared_ptr<Stream>& stream) {
  {
    std::lock_guard guard(streams_lock);
    std::erase_if(streams, [](const std::weak_ptr<Stream>& w) { return w.expired(); });
    streams.push_back(stream);
  }
  streams_wake.notify_one();
}

void run_stream_worker(Mixer* mixer) {
  std::vector<std::shared_ptr<Stream>> live;
  for (;;) {
    {
      std::lock_guard guard(mixer->streams_lock);
      if (mixer->streams_stopping) return;
      for (const auto& w : mixer->streams)
        if (auto s = w.lock()) live.push_back(std::move(s));
    }
    bool worked = false;
    for (const auto& s : live) worked = s->pump() || worked;
    live.clear();  // a stream its source dropped is freed here, not kept alive by the worker
    if (!worked) {
      // Every ring is full (or idle): look again shortly. A 1.5 s ring read at 1x leaves ample time.
      std::unique_lock guard(mixer->streams_lock);
      mixer->streams_wake.wait_for(guard, std::chrono::milliseconds(5), [mixer] { return mixer->streams_stopping; });
    }
  }
}

}  // namespace engine::audio_detail
