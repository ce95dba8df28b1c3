#pragma once
// WAV files for tests and benchmarks: 16-bit mono PCM, the smallest form the engine decodes. The
// decoder reads the content, not the name, so a WAV written as "song.mp3" loads like a song file.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of a WAV file holding `samples` at `rate` Hz.
inline std::string wav_bytes(const std::vector<std::int16_t>& samples, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + data_bytes);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  u32(36 + data_bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);  // bytes a second
  u16(2);                                     // bytes a frame
  u16(16);                                    // bits a sample
  out += "data";
  u32(data_bytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

// `seconds` of silence at `rate` Hz.
inline std::string silent_wav(double seconds, int rate = 8000) {
  return wav_bytes(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 0), rate);
}

}  // namespace testsupport
