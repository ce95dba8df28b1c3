// The MP3 decoder reads its file through a buffered reader of its own: a seek lands where the
// whole decode has the same samples, a file that fails under it is a decoder error with the
// system's reason, and no path leaves the file open.
#include "engine/audio/mp3_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "support/temp_data_folder.h"

namespace {

using engine::audio_detail::Mp3Decoder;
namespace fs = std::filesystem;

const std::string SONG = std::string(TAPFALL_ASSETS_DIR) + "/MusicData/sunrise_drive_Backing.mp3";

int open_descriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// The descriptor this process holds open on `path`; -1 when there is none.
int descriptor_of(const std::string& path) {
  const fs::path wanted = fs::canonical(path);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) == wanted) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

TEST(Mp3Decoder, ASeekLandsOnTheSamplesTheWholeDecodeHasThere) {
  std::string error;
  Mp3Decoder whole;
  ASSERT_TRUE(whole.open(SONG, error)) << error;
  const int64_t length = whole.length();
  std::vector<float> all(static_cast<size_t>(length) * engine::AUDIO_CHANNELS);
  ASSERT_EQ(whole.read(all.data(), static_cast<int>(length)), length);

  Mp3Decoder seeker;
  ASSERT_TRUE(seeker.open(SONG, error)) << error;
  constexpr int64_t WINDOW = 2048;
  float loudest = 0;
  // Forwards and backwards, inside one MPEG frame and across frame edges, and up to the last sample.
  for (const int64_t at : {length / 2, int64_t{0}, int64_t{1}, int64_t{1151}, int64_t{1152}, int64_t{20 * 44100 + 17},
                           length - WINDOW, length - 1, length / 2 - 1}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(seeker.seek(at)) << seeker.last_error();
    const int want = static_cast<int>(std::min(WINDOW, length - at));
    std::vector<float> got(static_cast<size_t>(want) * engine::AUDIO_CHANNELS);
    ASSERT_EQ(seeker.read(got.data(), want), want) << seeker.last_error();
    const size_t from = static_cast<size_t>(at) * engine::AUDIO_CHANNELS;
    // The decoder primes a few frames before the seek point, so the last bits may differ; one
    // sample off would differ by far more.
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_NEAR(got[i], all[from + i], 1e-5) << "sample " << i;
      loudest = std::max(loudest, std::abs(got[i]));
    }
  }
  EXPECT_GT(loudest, 0.01f) << "the windows compared are not all silence";
}

TEST(Mp3Decoder, AFileItCannotDecodeIsRefusedWithTheReasonAndLeftClosed) {
  const testsupport::TempFolder folder("mp3");
  const std::string& dir = folder.path();
  std::vector<char> noise(3000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  std::ofstream(dir + "/noise.mp3", std::ios::binary).write(noise.data(), static_cast<std::streamsize>(noise.size()));
  std::ofstream(dir + "/empty.mp3", std::ios::binary).close();
  fs::create_directory(dir + "/folder.mp3");
  struct Case {
    const char* name;
    const char* error;  // the start of the refusal
  };
  const Case cases[] = {
      {"missing.mp3", "not an MP3 file the decoder can open: opening the file failed: No such file or directory"},
      {"folder.mp3", "the MP3 file cannot be scanned: reading the file failed: "},
      {"empty.mp3", "the MP3 file holds no audio"},
      {"noise.mp3", "the MP3 file holds no audio"},
  };
  const int before = open_descriptors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mp3Decoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.open(dir + "/" + c.name, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_FALSE(decoder.is_open());
    EXPECT_EQ(open_descriptors(), before) << "the refused file is still open";
  }
  {
    Mp3Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(SONG, error)) << error;
    EXPECT_EQ(open_descriptors(), before + 1);
    EXPECT_TRUE(decoder.open(SONG, error)) << "opened again, it reads the file again: " << error;
    EXPECT_EQ(open_descriptors(), before + 1) << "the first opening was not closed";
  }
  EXPECT_EQ(open_descriptors(), before) << "a closed decoder still holds its file";
}

// The file fails under a decoder that is playing it, as a disk that went away would: its
// descriptor is swapped for one whose reads or seeks fail. The decoder must report that, not
// take it for the end of the track or wait on it.
TEST(Mp3Decoder, AFileThatFailsWhilePlayingIsADecoderErrorWithTheSystemsReason) {
  const testsupport::TempFolder folder("mp3");
  const std::string& dir = folder.path();
  const std::string song = dir + "/song.mp3";
  fs::copy_file(SONG, song);
  struct Case {
    const char* what;
    std::function<int()> failing;  // a descriptor whose reads or seeks fail
    bool by_seek;
    const char* error;
  };
  const Case cases[] = {
      {"reads fail", [&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); }, false, "reading the file failed: "},
      {"seeks fail",
       [] {
         int ends[2];
         if (pipe(ends) != 0) return -1;
         close(ends[1]);
         return ends[0];
       },
       true, "seeking in the file failed: Illegal seek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mp3Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(song, error)) << error;
    std::vector<float> chunk(4096 * engine::AUDIO_CHANNELS);
    ASSERT_EQ(decoder.read(chunk.data(), 4096), 4096);
    const int fd = descriptor_of(song);
    ASSERT_GE(fd, 0);
    const int failing = c.failing();
    ASSERT_GE(failing, 0);
    ASSERT_EQ(dup2(failing, fd), fd);
    close(failing);
    if (c.by_seek) {
      EXPECT_FALSE(decoder.seek(decoder.length() / 2));
    } else {
      // What the reader's buffer already holds still decodes; the failure comes after it.
      int got = 4096;
      for (int64_t at = 4096; got > 0 && at < decoder.length(); at += got)
        got = decoder.read(chunk.data(), static_cast<int>(std::min<int64_t>(4096, decoder.length() - at)));
      EXPECT_EQ(got, -1) << "the failed read was taken for the end of the track";
    }
    EXPECT_EQ(decoder.last_error().rfind(c.error, 0), 0u) << decoder.last_error();
  }
}

}  // namespace
