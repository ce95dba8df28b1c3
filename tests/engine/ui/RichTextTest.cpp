/*
 * Feeds tagged strings to parse_rich_text and compares the whole list of runs it returns. A run is
 * a stretch of text with one colour and one weight, and the run passed in supplies the look of
 * text outside the tags. The parameter table mixes tags that are accepted with tags that stay as
 * letters. Two single tests cover a half-transparent label and the rich_text switch of Text.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"

using engine::Color;
using engine::TextRun;

namespace {

const Color WHITE = Color::white();
const Color RED = Color::rgba8(255, 0, 0);
const Color HALF_GREEN = Color::rgba8(0, 255, 0, 128);
const Color BLUE = Color::rgba8(0, 0, 255);

struct RichCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* text;
  std::vector<TextRun> expected;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, ParsesTheTagSubset) {
  const RichCase& c = GetParam();
  EXPECT_EQ(engine::parse_rich_text(c.text, TextRun{"", WHITE, false}), c.expected);
}

// A refused tag leaves its closing tag as text too, since nothing was opened: #12345 has five
// digits and the whole string stays. Neighbours that look alike join, so the white-tagged b
// follows a into the single run "ab", and the empty bold pair leaves no run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"plain", "Điểm cao: 1.234", {{"Điểm cao: 1.234", WHITE, false}}}, RichCase{"empty", "", {}},
        RichCase{"colour", "a<color=#FF0000>b</color>c", {{"a", WHITE, false}, {"b", RED, false}, {"c", WHITE, false}}},
        RichCase{"colour_with_alpha", "<color=#00ff0080>x</color>", {{"x", HALF_GREEN, false}}},
        RichCase{"quoted_colour", "<color=\"#FF0000\">x</color>", {{"x", RED, false}}},
        RichCase{"bold", "<b>Hi</b> there", {{"Hi", WHITE, true}, {" there", WHITE, false}}},
        RichCase{
            "nested", "<b>a<color=#0000FF>b</color>c</b>", {{"a", WHITE, true}, {"b", BLUE, true}, {"c", WHITE, true}}},
        RichCase{"nested_colours",
                 "<color=#FF0000>a<color=#0000FF>b</color>c</color>",
                 {{"a", RED, false}, {"b", BLUE, false}, {"c", RED, false}}},
        RichCase{"unclosed_runs_to_end", "<b>bold to the end", {{"bold to the end", WHITE, true}}},
        RichCase{"stray_close_is_text", "a</b>c", {{"a</b>c", WHITE, false}}},
        RichCase{"unknown_tag_is_text", "<i>x</i>", {{"<i>x</i>", WHITE, false}}},
        RichCase{"bad_colour_is_text", "<color=#12345>x</color>", {{"<color=#12345>x</color>", WHITE, false}}},
        RichCase{"named_colour_is_text", "<color=red>x", {{"<color=red>x", WHITE, false}}},
        RichCase{"lone_angle", "1 < 2 > 0", {{"1 < 2 > 0", WHITE, false}}},
        RichCase{"unterminated_tag", "a<b", {{"a<b", WHITE, false}}},
        RichCase{"same_look_merges", "<b></b>a<color=#FFFFFF>b</color>", {{"ab", WHITE, false}}},
        RichCase{"upper_case_tags", "<B>x</B>", {{"x", WHITE, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Six digits give an opaque red, which the label's alpha then scales: 1 x 0.5 = 0.5.
TEST(RichText, TagColourIsFadedByTheLabelsAlpha) {
  const auto runs = engine::parse_rich_text("<color=#FF0000>x</color>", TextRun{"", Color{1, 1, 1, 0.5f}, false});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(runs[0].color.r, 1);
}

TEST(RichText, RichTextOffKeepsTagsAsTyped) {
  engine::Text t;
  t.text = "<b>x</b>";
  t.rich_text = false;
  EXPECT_EQ(t.plain_text(), "<b>x</b>");
  // The text is not set again: plain_text() follows the switch as it stands at the call.
  t.rich_text = true;
  EXPECT_EQ(t.plain_text(), "x");
}

}  // namespace
