#pragma once
// A made-up catalogue of any size for the song list's tests and benches: titles and singers from
// a few dozen syllables, some with Vietnamese letters (accented, and in capitals), so that
// searches hit, miss, and match by title, by singer or by both. The same count gives the same
// catalogue.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Song.h"

namespace catalogue_gen {

inline const std::vector<std::string>& Syllables() {
  static const std::vector<std::string> s{
      "lio",   "Lion",  "heart", "Mài",   "thư",  "Đêm",    "sao",    "nắng", "Mưa",   "tide",  "neon", "drive",
      "river", "Khói",  "bay",   "clock", "work", "market", "Hồng",   "lam",  "ngọc",  "paper", "lan",  "tern",
      "sun",   "RISE",  "phố",   "cũ",    "Gió",  "đông",   "harbor", "ánh",  "light", "dream", "Biển", "xanh",
      "echo",  "Trăng", "khuya", "night", "Quê",  "hương",  "dance",  "mây",  "trắng", "Tháng", "năm",  "zen"};
  return s;
}

// A small fixed generator: the catalogue must not depend on the library's random engines.
inline uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

inline std::string Words(uint32_t& state, int count) {
  const auto& s = Syllables();
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += s[Next(state) % s.size()];
  }
  return out;
}

// `count` songs with ids "gen_0".., titles of 1 to 3 syllables and a number, singers of 2.
inline SongList Make(int count) {
  SongList songs;
  songs.reserve(static_cast<size_t>(count));
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    const std::string title = Words(state, 1 + static_cast<int>(Next(state) % 3)) + " " + std::to_string(i % 997);
    const std::string singer = Words(state, 2);
    songs.push_back(
        std::make_shared<Song>("gen_" + std::to_string(i), "", title, singer, i % 5 == 0, false, false, i % 2 == 0));
  }
  return songs;
}

}  // namespace catalogue_gen
