#include "engine/audio/mp3_decoder.h"

#include <mpg123.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/audio/audio.h"

namespace engine::audio_detail {

// This libmpg123 offers its reader callbacks with off_t offsets only; off_t must be 64 bits so
// that offsets past 2 GiB stay exact.
static_assert(sizeof(off_t) == sizeof(int64_t), "the MP3 reader needs 64-bit file offsets");

struct Mp3File {
  // Enough for ~150 frames of a 128 kb/s file per refill, and the scan's small seeks between
  // frame headers mostly land inside it.
  static constexpr size_t BUFFER_BYTES = 64 * 1024;

  std::FILE* stream = nullptr;
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(BUFFER_BYTES);  ///< outlives stream
  std::string error;  ///< why a read or seek failed, with the system's reason

  ~Mp3File() {
    if (stream) std::fclose(stream);
  }
  void failed(const char* what, int code) { error = std::string(what) + ": " + std::generic_category().message(code); }
};

namespace {
std::once_flag g_init;
bool g_init_ok = false;

// Both behave as POSIX read and lseek do, which is what libmpg123 expects of them.
mpg123_ssize_t read_file(void* handle, void* out, size_t bytes) {
  auto& file = *static_cast<Mp3File*>(handle);
  auto* to = static_cast<char*>(out);
  size_t got = 0;
  while (got < bytes) {
    // Each read judges only itself: the end of the file and a failure are not sticky.
    std::clearerr(file.stream);
    got += std::fread(to + got, 1, bytes - got, file.stream);
    if (!std::ferror(file.stream)) break;  // all read, or the end of the file
    const int code = errno;
    if (code == EINTR) continue;
    file.failed("reading the file failed", code);
    return -1;
  }
  return static_cast<mpg123_ssize_t>(got);
}

off_t seek_file(void* handle, off_t offset, int whence) {
  auto& file = *static_cast<Mp3File*>(handle);
  const off_t at = fseeko(file.stream, offset, whence) == 0 ? ftello(file.stream) : off_t{-1};
  if (at < 0) file.failed("seeking in the file failed", errno);
  return at;
}
}  // namespace

Mp3Decoder::Mp3Decoder() = default;
Mp3Decoder::~Mp3Decoder() { release(); }

void Mp3Decoder::release() {
  if (handle_) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
    handle_ = nullptr;
  }
  file_.reset();  // after the decoder, which reads it until it is closed
  length_ = 0;
}

std::string Mp3Decoder::failure() const {
  if (file_ && !file_->error.empty()) return file_->error;
  return handle_ ? mpg123_strerror(handle_) : "no decoder";
}

bool Mp3Decoder::open(const std::string& path, std::string& error) {
  release();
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
    error = std::string(what) + ": " + failure();
    release();
    return false;
  };
  mpg123_param(handle_, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // Every file comes out at our rate and format; other rates are resampled by the decoder.
  mpg123_param(handle_, MPG123_FORCE_RATE, AUDIO_SAMPLE_RATE, 0.0);
  if (mpg123_format_none(handle_) != MPG123_OK ||
      mpg123_format(handle_, AUDIO_SAMPLE_RATE, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
    return fail("the MP3 decoder refused our output format");
  file_ = std::make_unique<Mp3File>();
  file_->stream = std::fopen(path.c_str(), "rb");
  if (!file_->stream) {
    file_->failed("opening the file failed", errno);
    return fail("not an MP3 file the decoder can open");
  }
  std::setvbuf(file_->stream, file_->buffer.get(), _IOFBF, Mp3File::BUFFER_BYTES);
  if (mpg123_replace_reader_handle(handle_, read_file, seek_file, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle_, file_.get()) != MPG123_OK)
    return fail("not an MP3 file the decoder can open");
  // The scan reads every frame header once: the exact length and sample-exact seeks.
  if (mpg123_scan(handle_) != MPG123_OK) return fail("the MP3 file cannot be scanned");
  const off_t length = mpg123_length(handle_);
  if (length <= 0) {
    error = "the MP3 file holds no audio";
    release();
    return false;
  }
  length_ = static_cast<int64_t>(length);
  return true;
}

bool Mp3Decoder::seek(int64_t frame) {
  if (!handle_) return false;
  if (frame < 0) frame = 0;
  if (frame > length_) frame = length_;
  file_->error.clear();
  if (mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) {
    error_ = failure();
    return false;
  }
  return true;
}

int Mp3Decoder::read(float* out, int frames) {
  if (!handle_ || frames <= 0) return 0;
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  const size_t want = static_cast<size_t>(frames) * AUDIO_CHANNELS * sizeof(float);
  size_t got = 0;
  file_->error.clear();
  while (got < want) {
    size_t done = 0;
    const int rc = mpg123_read(handle_, bytes + got, want - got, &done);
    got += done;
    if (rc == MPG123_DONE) break;
    if (rc == MPG123_NEW_FORMAT) continue;  // announced once at the start; the format is ours
    if (rc != MPG123_OK) {
      error_ = failure();
      return -1;
    }
    if (done == 0) break;
  }
  return static_cast<int>(got / (AUDIO_CHANNELS * sizeof(float)));
}

}  // namespace engine::audio_detail
