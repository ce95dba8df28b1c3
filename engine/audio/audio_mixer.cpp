#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio_detail {
namespace {

// Adds frames [begin, end) of one clip into `out`, starting at `position` and stepping `pitch`
// clip frames per output frame, with linear interpolation between neighbours. Returns false
// when an unlooped clip ran out (the caller stops it); `position` is left where playing stopped.
bool render_clip(const AudioClip& clip, double& position, float pitch, float volume, bool loop,
                 float* out, int begin, int end) {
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
        if (!render_clip(*v->clip, v->position, v->pitch, v->volume, v->loop, out, begin, end)) stop_voice(*v);
      }
      if (ends_here) stop_voice(*v);
    } else if (v->playing) {
      stop_voice(*v);
    }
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
    for (OneShot& shot : v->one_shots)
      if (!shot.done && !advance_clip(*shot.clip, shot.position, (to - from) * v->pitch, false)) shot.done = true;
  }
  clock_frames = to;
}

void Mixer::sweep_one_shots() {
  std::vector<OneShot> finished;  // freed after the lock is let go
  std::lock_guard guard(lock);
  for (Voice* v : voices) {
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

}  // namespace engine::audio_detail
