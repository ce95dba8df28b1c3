// The short-key expansion and the object count, on the note file's raw text. Both loops that
// write the short keys out (the fast path's and the tree's, which measures the nesting too)
// follow the one table of keys below and are checked against the replacements done one after
// the other (tests/chart, and the fuzz target for the note file).
#include "chart/NoteText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace note_text {

namespace {

struct ShortKey {
  char full[16] = {};  ///< padded, so that a replacement is one fixed-size copy; "" for no key
  size_t length = 0;
  int step = 0;  ///< order of the replacement; later steps see the output of earlier ones
};

constexpr ShortKey key(const char* full, int step) {
  ShortKey k{};
  while (full[k.length]) {
    k.full[k.length] = full[k.length];
    ++k.length;
  }
  k.step = step;
  return k;
}

// Indexed by the letter before the "1": a1 .. p1 (there is no j1 or m1).
constexpr ShortKey SHORT_KEYS[16] = {
    key("singer", 1),        key("start_time", 2),   key("min_length", 3), key("max_length", 4), key("num_note", 5),
    key("playerSection", 6), key("track_1", 7),      key("note_id", 8),    key("sub_size_y", 9), ShortKey{},
    key("size_y", 10),       key("extra_notes", 11), ShortKey{},           key("length", 12),    key("notes", 13),
    key("num", 14),
};

// The block search below tests for 'a'..'p' but 'j' and 'm' directly.
static_assert([] {
  for (size_t i = 0; i < 16; ++i)
    if ((SHORT_KEYS[i].length == 0) != (i == 'j' - 'a' || i == 'm' - 'a')) return false;
  return true;
}());

// For each byte, whether it makes a short key before a "1" (the block search without SSE2).
constexpr auto KEY_LETTER = [] {
  std::array<bool, 256> letters{};
  for (size_t i = 0; i < 16; ++i) letters['a' + i] = SHORT_KEYS[i].length > 0;
  return letters;
}();

const ShortKey* short_key_for(char letter) {
  if (letter < 'a' || letter > 'p') return nullptr;
  const ShortKey& k = SHORT_KEYS[letter - 'a'];
  return k.length ? &k : nullptr;
}

}  // namespace

// One pass that does what the fourteen replacements do one after the other, and measures how
// deep the text nests (outside strings) on the way.
//
// Replacing in order is the same as replacing every short key at once, with one exception: a
// full name that ends in a letter, written right before a "1", makes a new short key that a
// LATER replacement would find ("b11" -> "start_time1" -> "start_timnum_note1"). The inner loop
// below replays exactly that. No full name contains a short key, starts with "1" or contains a
// quote or bracket, so nothing else can appear and the nesting is the same before and after.

namespace {
// Follows the text's string state over one byte: true when the byte stands outside every string
// (and is not the quote that opens one).
inline bool outside_strings(char c, bool& in_string, bool& escaped) {
  if (in_string) {
    if (escaped) escaped = false;
    else if (c == '\\') escaped = true;
    else if (c == '"') in_string = false;
    return false;
  }
  if (c == '"') {
    in_string = true;
    return false;
  }
  return true;
}
}  // namespace

std::string expand_measuring_depth(std::string_view text, int* max_depth) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (i + 1 < n && text[i + 1] == '1') {
      if (const ShortKey* k = short_key_for(c)) {
        out.append(k->full, k->length);
        i += 2;
        while (i < n && text[i] == '1') {
          const ShortKey* later = short_key_for(out.back());
          if (!later || later->step <= k->step) break;
          out.pop_back();
          out.append(later->full, later->length);
          ++i;
          k = later;
        }
        continue;
      }
    }
    if (outside_strings(c, in_string, escaped)) {
      if (c == '[' || c == '{') {
        if (++depth > deepest) deepest = depth;
      } else if (c == ']' || c == '}') {
        --depth;
      }
    }
    out.push_back(c);
    ++i;
  }
  if (max_depth) *max_depth = deepest;
  return out;
}

namespace {

// Built on every machine, so that the tests hold the SSE2 search to it where there is SSE2.
inline std::uint64_t keys_in_block_portable(const char* in) {
  std::uint64_t found = 0;
  for (int k = 0; k < 64; ++k)
    found |= static_cast<std::uint64_t>(in[k] == '1' && KEY_LETTER[static_cast<unsigned char>(in[k - 1])]) << k;
  return found;
}

inline std::uint64_t keys_in_block(const char* in) {
#if defined(__SSE2__)
  std::uint64_t found = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * part));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * part - 1));
    const __m128i one = _mm_cmpeq_epi8(here, _mm_set1_epi8('1'));
    // 'a'..'p' but 'j' and 'm': the letter less 'a' is at most 15 (as an unsigned byte).
    const __m128i offset = _mm_sub_epi8(before, _mm_set1_epi8('a'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(15)), offset);
    const __m128i gap =
        _mm_or_si128(_mm_cmpeq_epi8(before, _mm_set1_epi8('j')), _mm_cmpeq_epi8(before, _mm_set1_epi8('m')));
    const __m128i key = _mm_and_si128(one, _mm_andnot_si128(gap, letter));
    found |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(key))} << (16 * part);
  }
  return found;
#else
  return keys_in_block_portable(in);
#endif
}

}  // namespace

std::uint64_t detail::short_keys_in_block(const char* in) { return keys_in_block(in); }
std::uint64_t detail::short_keys_in_block_portable(const char* in) { return keys_in_block_portable(in); }

// The same replacement without the nesting count, for the fast path (the parser checks the
// nesting itself). Only a "1" after a letter can complete a short key; a dense chart holds one
// every ten bytes, with many other "1"s (in its numbers) about. The short keys of 64 bytes at a
// time are found first, all at once; for each, the text up to it is copied in 16-byte moves and
// the key written as a fixed 16 bytes over its letter.

void expand(std::string_view text, ExpandedText* out) {
  const char* in = text.data();
  const size_t n = text.size();
  // Short keys are most of a dense chart: one and a half times the text is usually room enough.
  char* base = out->capacity_ >= n + n / 2 + ExpandedText::SLACK ? out->data_.get() : out->grow(0, n + n / 2);
  char* limit = base + out->capacity_ - ExpandedText::SLACK;
  char* w = base;   ///< where in[done] goes
  size_t done = 0;  ///< the first byte not yet written out
  // After the short key k written up to `at`: the later keys it chains into with the "1"s
  // from in[q] on. Answers the end of what is written, q moved past the "1"s it used.
  auto chain = [&](const ShortKey* k, char* at, size_t& q) {
    while (q < n && in[q] == '1') {
      const ShortKey* later = short_key_for(at[-1]);
      if (!later || later->step <= k->step) break;
      --at;
      std::memcpy(at, later->full, sizeof later->full);
      at += later->length;
      ++q;
      k = later;
    }
    return at;
  };
  // Keeps room for a block's output past w; the text from in[done] on is not written yet.
  auto room = [&] {
    if (w <= limit) return;
    const auto used = static_cast<size_t>(w - base);
    w = out->grow(used, n - done + 64);
    base = w - used;
    limit = base + out->capacity_ - ExpandedText::SLACK;
  };
  // A block reads the byte before it and copies run up to 32 bytes past what they need, so
  // blocks start at the second byte and stop well before the text's end.
  for (size_t i = 1; n >= 128 && i <= n - 128; i += 64) {
    room();
    for (std::uint64_t keys = keys_in_block(in + i); keys; keys &= keys - 1) {
      const size_t p = i + static_cast<size_t>(std::countr_zero(keys));
      // Every short key starts after the last one: its letter cannot be a "1" a key took.
      const size_t gap = p - 1 - done;
      std::memcpy(w, in + done, 16);
      std::memcpy(w + 16, in + done + 16, 16);
      for (size_t from = 32; from < gap; from += 16) std::memcpy(w + from, in + done + from, 16);
      w += gap;
      const ShortKey* k = &SHORT_KEYS[in[p - 1] - 'a'];
      std::memcpy(w, k->full, sizeof k->full);
      w += k->length;
      size_t q = p + 1;
      if (in[q] == '1') w = chain(k, w, q);
      done = q;
    }
  }
  // The rest of the text, a byte at a time.
  while (done < n) {
    room();
    const ShortKey* k = in[done] == '1' && done > 0 ? short_key_for(in[done - 1]) : nullptr;
    if (!k) {
      *w++ = in[done++];
      continue;
    }
    std::memcpy(w - 1, k->full, sizeof k->full);
    size_t q = done + 1;
    w = chain(k, w - 1 + k->length, q);
    done = q;
  }
  out->size_ = static_cast<size_t>(w - out->data_.get());
  std::memset(w, 0, ExpandedText::PADDING);
}

// Counted by a loop the compiler vectorises (into byte-wide counts, so in runs that a byte can count), where walking
// the strings as below costs a good part of a parse.
size_t count_braces(std::string_view text) {
  size_t braces = 0;
  for (size_t from = 0; from < text.size(); from += 255) {
    unsigned char run = 0;
    for (const char c : text.substr(from, 255)) run = static_cast<unsigned char>(run + (c == '{'));
    braces += run;
  }
  return braces;
}

// Short keys hold no braces or quotes, so the count is that of the expanded text too.
size_t count_objects(std::string_view text) {
  size_t objects = 0;
  bool in_string = false, escaped = false;
  for (const char c : text)
    if (outside_strings(c, in_string, escaped) && c == '{') ++objects;
  return objects;
}

char* ExpandedText::grow(size_t used, size_t wanted) {
  const size_t capacity = std::max(2 * capacity_, used + wanted + SLACK);
  std::unique_ptr<char[]> bigger(new char[capacity]);
  if (used) std::memcpy(bigger.get(), data_.get(), used);
  data_ = std::move(bigger);
  capacity_ = capacity;
  return data_.get() + used;
}

}  // namespace note_text
