#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "chart/NoteText.h"

namespace {

// Phones run the plain block search; this machine most likely runs the SSE2 one. Both must find
// the same keys for every byte before and at every place of a block, the edges included.
TEST(NoteTextTest, TheBlockSearchFindsTheSameKeysOnEveryMachine) {
  std::array<char, 1 + 64> block{};
  const char* in = block.data() + 1;  // the search reads one byte before the block
  int mismatches = 0;
  for (int at : {0, 1, 15, 16, 17, 31, 32, 47, 48, 63}) {
    for (int before = 0; before < 256 && mismatches < 5; ++before) {
      for (int here = 0; here < 256; ++here) {
        block.fill('x');
        block[static_cast<size_t>(at)] = static_cast<char>(before);  // in[at - 1]
        block[static_cast<size_t>(at) + 1] = static_cast<char>(here);
        const std::uint64_t fast = note_text::detail::short_keys_in_block(in);
        const std::uint64_t plain = note_text::detail::short_keys_in_block_portable(in);
        if (fast != plain && ++mismatches < 5)
          ADD_FAILURE() << "byte " << before << " then " << here << " at " << at << ": " << fast << " vs " << plain;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // And what they find is a key: "b1" at the block's start, not "j1" or "z1".
  block.fill('x');
  block[0] = 'b';
  block[1] = '1';
  block[10] = 'j';
  block[11] = '1';
  block[20] = 'z';
  block[21] = '1';
  EXPECT_EQ(note_text::detail::short_keys_in_block_portable(in), std::uint64_t{1});
}

}  // namespace
