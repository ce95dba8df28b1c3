#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/audio.h"

namespace engine::audio_detail {

// Frames are counted on a "virtual" line that runs on past the end of a looped track (frame
// length + k is frame k again), so the ring is one contiguous run even across the loop point.
// The ring never holds a whole track (only long tracks are streamed), so the mapping is unique.

Stream::Stream(std::string path, int64_t length)
    : path_(std::move(path)), length_(length), ring_(static_cast<size_t>(RING_FRAMES) * AUDIO_CHANNELS) {}

int64_t Stream::virtual_of(int64_t frame) const {
  if (loop_.load(std::memory_order_relaxed) && frame < start_ && frame + length_ < start_ + count_ + 1)
    return frame + length_;
  return frame;
}

bool Stream::frame_at(int64_t frame, float& left, float& right) {
  std::lock_guard guard(lock_);
  return frame_at_held(frame, left, right);
}

bool Stream::frame_at_held(int64_t frame, float& left, float& right) {
  const int64_t v = virtual_of(frame);
  if (v < start_ || v >= start_ + count_) {
    left = right = 0;
    return false;
  }
  const auto slot = static_cast<size_t>((head_ + (v - start_)) % RING_FRAMES) * AUDIO_CHANNELS;
  left = ring_[slot];
  right = ring_[slot + 1];
  return true;
}

int64_t Stream::buffered_from(int64_t frame) const {
  std::lock_guard guard(lock_);
  const int64_t v = virtual_of(frame);
  if (v < start_ || v > start_ + count_) return 0;
  return start_ + count_ - v;
}

void Stream::need_from(int64_t frame) {
  std::lock_guard guard(lock_);
  const int64_t v = virtual_of(frame);
  if (v >= start_ && v <= start_ + count_) {
    count_ -= v - start_;
    head_ = (head_ + (v - start_)) % RING_FRAMES;
    start_ = v;
    // Past the loop point every buffered frame lies beyond the reader: fold back to track frames.
    if (start_ >= length_) start_ -= length_;
    return;
  }
  start_ = std::clamp<int64_t>(frame, 0, length_);
  head_ = 0;
  count_ = 0;
  ++generation_;
}

std::string Stream::error() const {
  std::lock_guard guard(lock_);
  return error_;
}

bool Stream::pump() {
  if (failed_.load()) return false;
  uint64_t generation;
  int64_t decode_from;
  int64_t room;
  {
    std::lock_guard guard(lock_);
    generation = generation_;
    decode_from = start_ + count_;
    room = RING_FRAMES - count_;
  }
  const bool loop = loop_.load();
  int64_t track_frame = decode_from % length_;
  if (!loop && decode_from >= length_) return false;  // the rest of the track is buffered
  if (room < CHUNK_FRAMES) return false;
  if (!decoder_.is_open()) {
    std::string why;
    if (!decoder_.open(path_, why)) {
      std::lock_guard guard(lock_);
      error_ = "cannot stream [" + path_ + "]: " + why;
      failed_.store(true);
      return false;
    }
    decoder_at_ = 0;
  }
  if (generation != decoder_generation_ || track_frame != decoder_at_) {
    if (!decoder_.seek(track_frame)) {
      std::lock_guard guard(lock_);
      error_ = "cannot seek in [" + path_ + "]: " + decoder_.last_error();
      failed_.store(true);
      return false;
    }
    decoder_generation_ = generation;
    decoder_at_ = track_frame;
  }
  // Up to the end of the track; a looped one goes on from its start on the next step.
  const int want = static_cast<int>(std::min<int64_t>(CHUNK_FRAMES, length_ - track_frame));
  chunk_.resize(static_cast<size_t>(want) * AUDIO_CHANNELS);
  int got = decoder_.read(chunk_.data(), want);
  if (got < 0) {
    std::lock_guard guard(lock_);
    error_ = "cannot decode [" + path_ + "]: " + decoder_.last_error();
    failed_.store(true);
    return false;
  }
  if (got < want) {
    // The scan promised more than the file gave (a truncated tail): the rest stays silent.
    std::fill(chunk_.begin() + static_cast<std::ptrdiff_t>(got) * AUDIO_CHANNELS, chunk_.end(), 0.0f);
    got = want;
  }
  decoder_at_ = (track_frame + got) % length_;
  std::lock_guard guard(lock_);
  // A restart or a drop since the step began: this chunk belongs elsewhere (or still fits).
  if (generation != generation_ || start_ + count_ != decode_from) return true;
  for (int i = 0; i < got; ++i) {
    const auto slot = static_cast<size_t>((head_ + count_ + i) % RING_FRAMES) * AUDIO_CHANNELS;
    ring_[slot] = chunk_[static_cast<size_t>(i) * AUDIO_CHANNELS];
    ring_[slot + 1] = chunk_[static_cast<size_t>(i) * AUDIO_CHANNELS + 1];
  }
  count_ += got;
  return true;
}

}  // namespace engine::audio_detail
