#pragma once
// MP3 decoding through libmpg123, private to engine/audio: the streamed tracks and the whole
// decode of short MP3 clips use it. Output is always the mixer's format (float stereo at
// AUDIO_SAMPLE_RATE); gapless decoding trims the encoder's padding so a file's length is the
// length it was encoded with, and seeks land on the exact sample after the open-time scan.
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace engine::audio_detail {

struct Mp3File;

class Mp3Decoder {
 public:
  Mp3Decoder();
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Opens and scans the file (the scan reads frame headers only); false with `error` set.
  bool open(const std::string& path, std::string& error);
  bool is_open() const { return handle_ != nullptr; }
  int64_t length() const { return length_; }  ///< frames, exact
  // Moves the read point to `frame` (clamped to the length); false on a decoder error.
  bool seek(int64_t frame);
  // Decodes up to `frames` frames into `out` (interleaved stereo). Returns the frames written:
  // fewer than asked only at the end of the file; -1 on a decoder error.
  int read(float* out, int frames);
  const std::string& last_error() const { return error_; }

 private:
  void release();
  std::string failure() const;

  mpg123_handle_struct* handle_ = nullptr;
  // The decoder reads through a buffered file of ours: its default reader makes two system calls
  // per frame, which made the open-time scan of a long track cost half a second on the worker
  // that every track shares.
  std::unique_ptr<Mp3File> file_;
  int64_t length_ = 0;
  std::string error_;
};

}  // namespace engine::audio_detail
