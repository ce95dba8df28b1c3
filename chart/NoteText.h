#pragma once
// The note file's text before it is parsed: the short keys written out in full (see
// LevelData::ExpandShortKeys for the rule) and the objects counted. Used by LevelData only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace note_text {

// The expanded text for the fast path, in a buffer kept between loads: a chart is hundreds of
// kilobytes, and a fresh buffer each time costs more in page faults than the copy itself.
// `size` bytes of text are followed by at least PADDING zero bytes, so that a parser that reads
// past the end (simdjson) reads it in place.
class ExpandedText {
 public:
  static constexpr size_t PADDING = 64;

  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

 private:
  friend void expand(std::string_view text, ExpandedText* out);
  // Room past the written end: what one block of 64 bytes can write (its text, up to 32 keys
  // and the fourteen a "1" can chain into, 16 bytes each) and the parser's padding.
  static constexpr size_t SLACK = 1024 + PADDING;

  // Keeps the first `used` bytes and makes room for at least `wanted` more beyond them;
  // answers where the next byte goes.
  char* grow(size_t used, size_t wanted);

  std::unique_ptr<char[]> data_;
  size_t size_ = 0, capacity_ = 0;
};

// The text with every short key replaced, into *out (its buffer kept and grown as needed).
void expand(std::string_view text, ExpandedText* out);

// The same replacement as a new string, measuring on the way how deep the text nests outside
// strings (into *max_depth).
std::string expand_measuring_depth(std::string_view text, int* max_depth);

// Every "{", inside strings too: never fewer than the objects, and quick.
size_t count_braces(std::string_view text);

// Objects in the text ("{" outside strings).
size_t count_objects(std::string_view text);

namespace detail {
// The short keys among in[0..64): bit k set when in[k] is a "1" and in[k - 1] a letter that
// makes a short key with it (in[-1] must be readable). The first is the one the expansion uses
// (SSE2 where there is SSE2); the second is the plain loop every other machine runs.
std::uint64_t short_keys_in_block(const char* in);
std::uint64_t short_keys_in_block_portable(const char* in);
}  // namespace detail

}  // namespace note_text
