#include "menus/SongSearch.h"

#include <unordered_map>

namespace {

void appendLowerAscii(std::string& out, const std::string& text) {
  for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

}  // namespace

SongSearchIndex::SongSearchIndex(const SongList& songs) : songs_(songs) {
  size_t bytes = 0;
  for (const auto& song : songs_)
    if (song) bytes += song->songNameUnicode.size() + song->singerUnicode.size();
  text_.reserve(bytes + 2 * songs_.size());
  starts_.reserve(2 * songs_.size() + 1);
  repeat_.assign(songs_.size(), 0);
  std::unordered_map<const Song*, uint32_t> seen;
  seen.reserve(songs_.size());
  for (size_t i = 0; i < songs_.size(); ++i) {
    const Song* song = songs_[i].get();
    if (song && !seen.emplace(song, static_cast<uint32_t>(i)).second) repeat_[i] = 1;
    starts_.push_back(static_cast<uint32_t>(text_.size()));
    if (song) appendLowerAscii(text_, song->songNameUnicode);
    text_.push_back(SEPARATOR);
    starts_.push_back(static_cast<uint32_t>(text_.size()));
    if (song) appendLowerAscii(text_, song->singerUnicode);
    text_.push_back(SEPARATOR);
  }
  starts_.push_back(static_cast<uint32_t>(text_.size()));
}

std::vector<uint32_t> SongSearchIndex::Find(std::string_view needle, const std::vector<uint32_t>* pool) const {
  if (!pool) return FindInAll(needle);
  titled_.assign(pool->size(), 0);
  std::vector<uint32_t> found;
  for (size_t k = 0; k < pool->size(); ++k) {
    const uint32_t e = (*pool)[k];
    if (repeat_[e] || !songs_[e]) continue;
    if (TitleKey(e).find(needle) != std::string_view::npos) {
      titled_[k] = 1;
      found.push_back(e);
    }
  }
  for (size_t k = 0; k < pool->size(); ++k) {
    const uint32_t e = (*pool)[k];
    if (titled_[k] || repeat_[e] || !songs_[e]) continue;
    if (SingerKey(e).find(needle) != std::string_view::npos) found.push_back(e);
  }
  return found;
}

std::vector<uint32_t> SongSearchIndex::FindInAll(std::string_view needle) const {
  std::vector<uint32_t> titles, singers;
  if (needle.empty() || needle.find(SEPARATOR) != std::string_view::npos) {
    // Every key holds the empty text; a separator in the text would match across keys.
    for (uint32_t e = 0; e < songs_.size(); ++e)
      if (!repeat_[e] && songs_[e]) {
        if (TitleKey(e).find(needle) != std::string_view::npos) titles.push_back(e);
        else if (SingerKey(e).find(needle) != std::string_view::npos) singers.push_back(e);
      }
  } else {
    // One pass over the whole buffer: the library's search skips from one first letter to the
    // next, and each hit is placed by walking the key starts forward (hits come in order).
    const std::string_view all(text_);
    size_t key = 0;
    uint32_t lastTitled = UINT32_MAX;
    for (size_t at = all.find(needle); at != std::string_view::npos;) {
      while (starts_[key + 1] <= at) ++key;
      const auto e = static_cast<uint32_t>(key / 2);
      if (!repeat_[e] && songs_[e]) {
        if (key % 2 == 0) {
          titles.push_back(e);
          lastTitled = e;
        } else if (lastTitled != e) {
          singers.push_back(e);
        }
      }
      // On from the next key: one hit per key is all it needs.
      at = all.find(needle, starts_[key + 1]);
    }
  }
  titles.insert(titles.end(), singers.begin(), singers.end());
  return titles;
}
