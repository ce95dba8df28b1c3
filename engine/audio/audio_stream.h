#pragma once
// A streamed track, private to engine/audio: one decoder per playing source, decoding ahead into
// a small ring on the streaming worker while the mixer reads from the ring.
//
// The voice's position stays the one clock of the track (the mixer moves it exactly as it moves
// a decoded clip's); the ring only supplies the samples at that position. Telling the stream
// where the reader is (need_from) drops what is behind it and, when the reader jumped outside
// what is buffered (a seek, a null-device frame past the ring), restarts the decode there. A
// frame not decoded yet reads as silence and the position goes on, so an underrun is a short
// gap, never a drift between two tracks.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/mp3_decoder.h"

namespace engine::audio_detail {

class Stream {
 public:
  static constexpr int64_t RING_FRAMES = 65536;  ///< ~1.5 s of stereo float: 512 KiB per stream
  static constexpr int CHUNK_FRAMES = 4096;      ///< decoded per worker step

  Stream(std::string path, int64_t length);

  /* READER (the mixer, under its lock) */
  // The sample pair at whole frame `frame` of the track; false (and silence) when not decoded yet.
  bool frame_at(int64_t frame, float& left, float& right);
  // The reader is now at `frame`: drop what lies behind; restart the decode when it lies outside.
  void need_from(int64_t frame);
  void set_loop(bool loop) { loop_.store(loop); }
  int64_t length() const { return length_; }
  // Locks the ring for a whole buffer of frame_at calls.
  std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(lock_); }
  bool frame_at_held(int64_t frame, float& left, float& right);
  // Frames decoded from track frame `frame` on, ready for the reader.
  int64_t buffered_from(int64_t frame) const;

  /* WORKER */
  // Decodes one chunk when there is room; true when it did work.
  bool pump();
  bool failed() const { return failed_.load(); }
  std::string error() const;

 private:
  int64_t virtual_of(int64_t frame) const;

  const std::string path_;
  const int64_t length_;
  std::atomic<bool> loop_{false};
  std::atomic<bool> failed_{false};

  mutable std::mutex lock_;  ///< guards the ring and the fields below; never held while decoding
  std::vector<float> ring_;  ///< RING_FRAMES stereo frames
  int64_t start_ = 0;        ///< virtual frame of the oldest buffered frame
  int64_t head_ = 0;         ///< its slot in the ring
  int64_t count_ = 0;        ///< buffered frames
  uint64_t generation_ = 0;  ///< bumped by a restart; a chunk decoded for an older one is dropped
  std::string error_;

  /* worker only */
  Mp3Decoder decoder_;
  uint64_t decoder_generation_ = ~uint64_t{0};
  int64_t decoder_at_ = 0;  ///< track frame the decoder reads next
  std::vector<float> chunk_;
};

}  // namespace engine::audio_detail
