/*
 * Control side of a playing source: each setter checks its input on the caller's side, then
 * changes the source's voice under the mixer's lock, so the device callback picks the change up at
 * its next buffer. The voice holds the playback state, while the source keeps its own copy of the
 * clip, volume, pitch and loop flag. For a streamed clip, position and loop changes are also
 * passed to the stream, whose decoding has to follow them. Without a device the same code runs on
 * an unregistered voice with no lock taken.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

constexpr const char* TAG = "audio";

using Guard = std::unique_lock<std::recursive_mutex>;

// The mixer's lock, or no lock for a source made while no device was open.
Guard lock_of(const std::shared_ptr<audio_detail::Mixer>& mixer) { return mixer ? Guard(mixer->lock) : Guard(); }

// A source need not be attached to a node, so the warnings fall back to a general name instead of
// reading through null.
std::string who(const AudioSource& source) {
  return source.node() ? source.node()->describe() : std::string("an audio source");
}

// A position set from here tells the stream, so that it decodes from there.
void moved(audio_detail::Voice& v) {
  // The stream counts whole frames: a position of 10.7 asks for data from frame 10.
  if (v.stream) v.stream->need_from(static_cast<int64_t>(v.position));
}

// The caller holds the mixer's lock. The position goes to 0 before moved(), which reads it to tell
// the stream where to decode from.
void reset(audio_detail::Voice& v) {
  v.playing = false;
  v.position = 0;
  v.start_at = -1;
  v.end_at = -1;
  moved(v);
}

}  // namespace

AudioSource::AudioSource() : mixer_(audio_detail::current_mixer()), voice_(std::make_unique<audio_detail::Voice>()) {
  if (!mixer_) {
    log_warning(TAG, "an audio source was made while no audio device is open: it stays silent");
    return;
  }
  Guard guard(mixer_->lock);
  mixer_->voices.push_back(voice_.get());
}

AudioSource::~AudioSource() {
  // Out of the mixer's list before the voice is freed; the clips it held are freed after the
  // lock is let go (the voice dies after this body).
  if (!mixer_) return;
  Guard guard(mixer_->lock);
  auto& voices = mixer_->voices;
  voices.erase(std::remove(voices.begin(), voices.end(), voice_.get()), voices.end());
}

// Being disabled rewinds the clip and cuts one-shots too, so enabling the source again does not
// resume it.
void AudioSource::on_disable() { stop(); }

/* CLIP */

void AudioSource::set_clip(AudioClipPtr clip) {
  AudioClipPtr old;  // released after the lock, so a large clip is never freed under it
  std::shared_ptr<audio_detail::Stream> old_stream;
  std::shared_ptr<audio_detail::Stream> stream;
  if (clip && clip->is_streamed() && mixer_) {
    stream = std::make_shared<audio_detail::Stream>(clip->name(), clip->frame_count());
    // A new stream starts with looping off, so a loop flag set before the clip has to be carried
    // over.
    stream->set_loop(loop_);
  }
  Guard guard = lock_of(mixer_);
  old = std::move(voice_->clip);
  old_stream = std::move(voice_->stream);
  voice_->clip = clip;
  voice_->stream = stream;
  voice_->stream_error_logged = false;
  // Runs once the new stream is in the voice, so the rewind reaches that stream and not the old
  // one.
  reset(*voice_);
  if (stream) mixer_->add_stream(stream);
  clip_ = std::move(clip);
}

/* PLAYBACK */

void AudioSource::play() {
  if (!clip_) {
    log_warning(TAG, "play() on " + who(*this) + " without a clip: set_clip() first");
    return;
  }
  Guard guard = lock_of(mixer_);
  // A clip already advancing is left alone, not restarted. A voice still waiting for its scheduled
  // start falls through and starts now. A paused one goes on from its kept position, and an end
  // set earlier still applies.
  if (voice_->playing && voice_->start_at < 0) return;
  voice_->playing = true;
  voice_->start_at = -1;
}

void AudioSource::play_scheduled(double device_time) {
  if (!clip_) {
    log_warning(TAG, "play_scheduled() on " + who(*this) + " without a clip: set_clip() first");
    return;
  }
  if (!std::isfinite(device_time)) {
    log_warning(TAG, "play_scheduled() on " + who(*this) + " refused a time that is not a number");
    return;
  }
  Guard guard = lock_of(mixer_);
  const auto frame = static_cast<int64_t>(std::llround(std::max(0.0, device_time) * AUDIO_SAMPLE_RATE));
  const double now = mixer_ ? mixer_->clock_frames : 0;
  voice_->playing = true;
  // A start at or before the clock becomes -1, meaning at once. With the clock at frame 1000,
  // frame 1000 starts now and frame 1001 waits.
  voice_->start_at = static_cast<double>(frame) > now ? frame : -1;
}

void AudioSource::set_scheduled_end(double device_time) {
  if (!std::isfinite(device_time)) {
    log_warning(TAG, "set_scheduled_end() on " + who(*this) + " refused a time that is not a number");
    return;
  }
  Guard guard = lock_of(mixer_);
  // Stored even when it is not after the clock. pause(), stop() and set_clip() clear it, so the
  // end has to be set after them; play() keeps it.
  voice_->end_at = static_cast<int64_t>(std::llround(std::max(0.0, device_time) * AUDIO_SAMPLE_RATE));
}

// Keeps the position, so play() resumes there, and leaves the one-shots alone. Both schedules are
// dropped.
void AudioSource::pause() {
  Guard guard = lock_of(mixer_);
  voice_->playing = false;
  voice_->start_at = -1;
  voice_->end_at = -1;
}

void AudioSource::stop() {
  std::vector<audio_detail::OneShot> shots;  // freed after the lock is let go
  Guard guard = lock_of(mixer_);
  reset(*voice_);
  shots.swap(voice_->one_shots);
}

// Also true while a scheduled start is pending, and for a paused or stopped clip as long as a
// one-shot is unfinished.
bool AudioSource::is_playing() const {
  Guard guard = lock_of(mixer_);
  if (voice_->playing) return true;
  return std::any_of(voice_->one_shots.begin(), voice_->one_shots.end(),
                     [](const audio_detail::OneShot& s) { return !s.done; });
}

void AudioSource::play_one_shot(AudioClipPtr clip, float volume_scale) {
  if (!clip) {
    log_warning(TAG, "play_one_shot() on " + who(*this) + " without a clip");
    return;
  }
  if (!std::isfinite(volume_scale)) {
    log_warning(TAG, "play_one_shot() on " + who(*this) + " refused a volume that is not a number");
    return;
  }
  if (clip->is_streamed()) {
    log_warning(TAG, "play_one_shot() on " + who(*this) + " refused the streamed clip [" + clip->name() +
                         "]: one-shots are short clips decoded whole");
    return;
  }
  // Declared before the guard, so it is destroyed after the lock is released and the clips are
  // freed outside it.
  std::vector<audio_detail::OneShot> finished;
  Guard guard = lock_of(mixer_);
  auto& shots = voice_->one_shots;
  // Finished shots go now too, so a source hit every frame between two sweeps stays small.
  for (auto it = shots.begin(); it != shots.end();) {
    if (it->done) {
      finished.push_back(std::move(*it));
      it = shots.erase(it);
    } else {
      ++it;
    }
  }
  // A negative scale becomes 0, but there is no upper limit: 2.5 stays 2.5.
  shots.push_back({std::move(clip), 0.0, std::max(0.0f, volume_scale), false});
}

/* POSITION */

double AudioSource::time_precise() const {
  Guard guard = lock_of(mixer_);
  return voice_->position / AUDIO_SAMPLE_RATE;
}

int64_t AudioSource::buffered_frames() const {
  Guard guard = lock_of(mixer_);
  if (!voice_->stream) return 0;
  return voice_->stream->buffered_from(static_cast<int64_t>(voice_->position));
}

// Moves the position only: a playing voice goes on from the new place, and scheduled starts and
// ends stay as they were.
void AudioSource::set_time(double seconds) {
  if (!std::isfinite(seconds)) {
    log_warning(TAG, "set_time() on " + who(*this) + " refused a time that is not a number");
    return;
  }
  Guard guard = lock_of(mixer_);
  if (!voice_->clip) {
    voice_->position = 0;
    return;
  }
  const double length = voice_->clip->length_precise();
  if (seconds < 0 || seconds > length)
    log_warning(TAG, "set_time(" + std::to_string(seconds) + ") on " + who(*this) + " is outside the clip's " +
                         std::to_string(length) + " s; clamped");
  // The clip's end is a valid target: in a 3 s clip, 5 lands at 3 s and -1 at 0.
  voice_->position = std::clamp(seconds, 0.0, length) * AUDIO_SAMPLE_RATE;
  moved(*voice_);
}

/* SETTINGS */

void AudioSource::set_volume(float volume) {
  // Only NaN needs refusing, since it would pass through the clamp unchanged. Infinities clamp
  // normally, to 0 or 1.
  if (std::isnan(volume)) {
    log_warning(TAG, "set_volume() on " + who(*this) + " refused a volume that is not a number");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Guard guard = lock_of(mixer_);
  voice_->volume = volume_;
}

void AudioSource::set_pitch(float pitch) {
  // Infinity is refused here and not clamped below, and a negative rate is refused instead of
  // becoming 0. A pitch of 0 is accepted.
  if (!std::isfinite(pitch) || pitch < 0) {
    log_warning(TAG, "set_pitch(" + std::to_string(pitch) + ") on " + who(*this) +
                         " refused: the playback rate must be a number from 0 to " + std::to_string(MAX_PITCH));
    return;
  }
  if (pitch > MAX_PITCH) {
    log_warning(
        TAG, "set_pitch(" + std::to_string(pitch) + ") on " + who(*this) + " clamped to " + std::to_string(MAX_PITCH));
    pitch = MAX_PITCH;
  }
  pitch_ = pitch;
  Guard guard = lock_of(mixer_);
  voice_->pitch = pitch_;
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  Guard guard = lock_of(mixer_);
  voice_->loop = loop;
  // The stream needs the flag as well: it decides whether decoding stops at the track's end or
  // wraps to its start.
  if (voice_->stream) voice_->stream->set_loop(loop);
}

}  // namespace engine
