#pragma once
// SongSearchIndex: the search keys of one catalogue, made once when the catalogue is seen and
// read by every search until the catalogue changes. Each song's title and singer keys (its
// accent-free names, ASCII lower-cased) sit end to end in one buffer, so a search of the whole
// catalogue is one pass of the library's text search over it, and copies nothing of the catalogue.
//
// A search runs over a pool of the index's entries (all of them, or an earlier result when the
// text only grew): first every pooled song whose title key holds the needle, then every other one
// whose singer key does, each in pool order. A song the catalogue holds twice is listed at its
// first place only. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Song.h"

class SongSearchIndex {
 public:
  // Keys of `songs` in their order; null entries are kept (they never match).
  explicit SongSearchIndex(const SongList& songs);

  // True while `songs` holds the same records in the same order as the index was made from.
  bool Covers(const SongList& songs) const { return songs == songs_; }
  size_t size() const { return songs_.size(); }
  const std::shared_ptr<Song>& song(uint32_t entry) const { return songs_[entry]; }
  std::string_view TitleKey(uint32_t entry) const { return key(2 * entry); }
  std::string_view SingerKey(uint32_t entry) const { return key(2 * entry + 1); }

  // Entries matching `needle` (already accent-free and lower-cased) among `pool`, or among every
  // entry when `pool` is null: title matches first, then singer matches.
  std::vector<uint32_t> Find(std::string_view needle, const std::vector<uint32_t>* pool) const;

 private:
  // Keys end with a separator that the text of a search never holds, so no match spans two keys.
  static constexpr char SEPARATOR = '\0';
  std::string_view key(size_t k) const {
    return std::string_view(text_).substr(starts_[k], starts_[k + 1] - starts_[k] - 1);
  }
  std::vector<uint32_t> FindInAll(std::string_view needle) const;

  SongList songs_;
  std::string text_;                     ///< every key and its separator: title 0, singer 0, title 1, ...
  std::vector<uint32_t> starts_;         ///< where key k starts in text_; one more than the keys
  std::vector<uint8_t> repeat_;          ///< 1 for a record already met earlier in the catalogue
  mutable std::vector<uint8_t> titled_;  ///< scratch of Find: the pool entries that matched by title
};
