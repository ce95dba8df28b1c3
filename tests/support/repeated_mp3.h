#pragma once
// Long MP3 files made cheaply (unit tests and benches): a short piece that lame encoded, its audio
// frames written again and again. Concatenated MPEG frames are a valid stream. The piece's
// Xing/Info frame and its ID3 tags are left out, or the decoder's scan would take the piece's
// frame count from that frame and the file would seem as short as the piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace repeated_mp3 {

// True when `tool` is on the PATH.
inline bool have_tool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Frames {
  std::vector<std::uint8_t> bytes;  ///< the audio frames, back to back
  std::int64_t count = 0;
  int samples_per_frame = 0;
  int sample_rate = 0;
  std::vector<std::size_t> ends;  ///< where each frame ends in `bytes`
};

// The Layer III frame starting at data[at]: its size in bytes, 0 when no frame starts there.
inline std::size_t layer3_frame_size(const std::vector<std::uint8_t>& data, std::size_t at, int& samples, int& rate) {
  if (at + 4 > data.size() || data[at] != 0xFF || (data[at + 1] & 0xE0) != 0xE0) return 0;
  const int version = (data[at + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int layer = (data[at + 1] >> 1) & 3;    // 1: Layer III
  const int bitrate_index = data[at + 2] >> 4, rate_index = (data[at + 2] >> 2) & 3;
  if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return 0;
  static const int MPEG1_KBPS[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int MPEG2_KBPS[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int RATES[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  rate = RATES[rate_index] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  samples = mpeg1 ? 1152 : 576;
  const int bits_per_second = (mpeg1 ? MPEG1_KBPS : MPEG2_KBPS)[bitrate_index] * 1000;
  const std::size_t size =
      static_cast<std::size_t>((mpeg1 ? 144 : 72) * bits_per_second / rate) + ((data[at + 2] >> 1) & 1);
  return at + size <= data.size() ? size : 0;
}

// The audio frames of the MP3 file at `path`, without its ID3 tags and Xing/Info frame; count 0
// when it cannot be read or holds no Layer III frames of one rate.
inline Frames audio_frames(const std::string& path) {
  Frames out;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  if (data.size() >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3')  // ID3v2: sizes are 7 bits a byte
    at = 10 + ((static_cast<std::size_t>(data[6]) << 21) | (static_cast<std::size_t>(data[7]) << 14) |
               (static_cast<std::size_t>(data[8]) << 7) | data[9]);
  int samples = 0, rate = 0;
  // The trailing ID3v1 tag, or anything else that is not a frame, ends the walk.
  for (std::size_t size; (size = layer3_frame_size(data, at, samples, rate)) > 0; at += size) {
    if (out.sample_rate != 0 && (rate != out.sample_rate || samples != out.samples_per_frame)) return {};
    out.sample_rate = rate;
    out.samples_per_frame = samples;
    const std::string head(data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + std::min<std::size_t>(size, 64)));
    const bool tag_frame = head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos;
    if (out.count == 0 && tag_frame) continue;
    out.bytes.insert(out.bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + size));
    out.ends.push_back(out.bytes.size());
    ++out.count;
  }
  return out;
}

// Writes the piece's frames at `path` over and over (the last pass cut short) until the file
// lasts at least `seconds`. Returns the file's size in bytes, 0 on failure.
inline std::int64_t write_repeated(const Frames& piece, const std::string& path, double seconds) {
  if (piece.count == 0) return 0;
  const auto frames_needed = static_cast<std::int64_t>(seconds * piece.sample_rate / piece.samples_per_frame) + 1;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::int64_t written = 0;
  for (std::int64_t left = frames_needed; left > 0 && out;) {
    const std::int64_t take = std::min(left, piece.count);
    const std::size_t bytes = piece.ends[static_cast<std::size_t>(take - 1)];
    out.write(reinterpret_cast<const char*>(piece.bytes.data()), static_cast<std::streamsize>(bytes));
    written += static_cast<std::int64_t>(bytes);
    left -= take;
  }
  out.close();
  return out ? written : 0;
}

}  // namespace repeated_mp3
