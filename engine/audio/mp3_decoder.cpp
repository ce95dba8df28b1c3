#include "engine/audio/mp3_decoder.h"

#include <mpg123.h>

#include <mutex>

#include "engine/audio/audio.h"

namespace engine::audio_detail {
namespace {
std::once_flag g_init;
bool g_init_ok = false;
}  // namespace

Mp3Decoder::~Mp3Decoder() {
  if (handle_) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }
}

bool Mp3Decoder::open(const std::string& path, std::string& error) {
  std::call_once(g_init, [] { g_init_ok = mpg123_init() == MPG123_OK; });
  if (!g_init_ok) {
    error = "the MP3 decoder failed to start";
    return false;
  }
  int err = MPG123_OK;
  handle_ = mpg123_new(nullptr, &err);
  if (!handle_) {
    error = std::string("the MP3 decoder failed to start: ") + mpg123_plain_strerror(err);
    return false;
  }
  auto fail = [&](const char* what) {
    error = std::string(what) + ": " + mpg123_strerror(handle_);
    mpg123_delete(handle_);
    handle_ = nullptr;
    return false;
  };
  mpg123_param(handle_, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // Every file comes out at our rate and format; other rates are resampled by the decoder.
  mpg123_param(handle_, MPG123_FORCE_RATE, AUDIO_SAMPLE_RATE, 0.0);
  if (mpg123_format_none(handle_) != MPG123_OK ||
      mpg123_format(handle_, AUDIO_SAMPLE_RATE, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
    return fail("the MP3 decoder refused our output format");
  if (mpg123_open(handle_, path.c_str()) != MPG123_OK) return fail("not an MP3 file the decoder can open");
  // The scan reads every frame header once: the exact length and sample-exact seeks.
  if (mpg123_scan(handle_) != MPG123_OK) {
    mpg123_close(handle_);
    return fail("the MP3 file cannot be scanned");
  }
  const off_t length = mpg123_length(handle_);
  if (length <= 0) {
    mpg123_close(handle_);
    error = "the MP3 file holds no audio";
    mpg123_delete(handle_);
    handle_ = nullptr;
    return false;
  }
  length_ = static_cast<int64_t>(length);
  return true;
}

bool Mp3Decoder::seek(int64_t frame) {
  if (!handle_) return false;
  if (frame < 0) frame = 0;
  if (frame > length_) frame = length_;
  if (mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) {
    error_ = mpg123_strerror(handle_);
    return false;
  }
  return true;
}

int Mp3Decoder::read(float* out, int frames) {
  if (!handle_ || frames <= 0) return 0;
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  const size_t want = static_cast<size_t>(frames) * AUDIO_CHANNELS * sizeof(float);
  size_t got = 0;
  while (got < want) {
    size_t done = 0;
    const int rc = mpg123_read(handle_, bytes + got, want - got, &done);
    got += done;
    if (rc == MPG123_DONE) break;
    if (rc == MPG123_NEW_FORMAT) continue;  // announced once at the start; the format is ours
    if (rc != MPG123_OK) {
      error_ = mpg123_strerror(handle_);
      return -1;
    }
    if (done == 0) break;
  }
  return static_cast<int>(got / (AUDIO_CHANNELS * sizeof(float)));
}

}  // namespace engine::audio_detail
