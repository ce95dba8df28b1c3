/*
 * Checks how layout_text breaks runs into lines and places them in a box, using a measurer with
 * fixed letter widths so that positions can be worked out by hand. The layout tests go through
 * lay(), which builds the options and the measurer for one call. The remaining tests step through
 * UTF-8 by code point and ask a Text component for its preferred size with the same measurer
 * registered globally.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_test_scene.h"

using engine::PlacedRun;
using engine::ScreenRect;
using engine::TextAlign;
using engine::TextRun;
using engine::Vec2;

namespace {

// Every code point is 10 pixels wide (12 bold); lines are 20 pixels tall.
class FixedMeasurer : public engine::TextMeasurer {
 public:
  // Counts code points, not bytes, and ignores the pixel size, so the 16 set in lay() has no part
  // in the expected numbers.
  float line_width(std::string_view utf8, int, bool bold) override {
    return static_cast<float>(engine::utf8_length(utf8)) * (bold ? 12.0f : 10.0f);
  }
  float line_height(int) override { return 20; }
};

std::vector<TextRun> plain(const char* s) { return {TextRun{s, engine::Color::white(), false}}; }

engine::TextLayout lay(const std::vector<TextRun>& runs, ScreenRect box, TextAlign align, bool wrap = true) {
  FixedMeasurer m;
  engine::TextLayoutOptions o;
  o.pixel_size = 16;
  o.align = align;
  o.wrap = wrap;
  return engine::layout_text(runs, box, o, m);
}

struct AlignCase {
  TextAlign align;
  Vec2 expected;  ///< top-left of the single run "abcd" (40 x 20) in the box (100, 200, 200, 100)
};

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignTest, RunIsPlacedByTheAlignment) {
  const auto layout = lay(plain("abcd"), {100, 200, 200, 100}, GetParam().align);
  ASSERT_EQ(layout.runs.size(), 1u);
  EXPECT_EQ(layout.runs[0].position, GetParam().expected);
}

// The run leaves 200 - 40 = 160 pixels free across and 100 - 20 = 80 down. Centre adds half of
// that to the box's corner (x 180, y 240), right and lower add all of it (x 260, y 280).
INSTANTIATE_TEST_SUITE_P(
    Nine, TextAlignTest,
    ::testing::Values(AlignCase{TextAlign::UPPER_LEFT, {100, 200}}, AlignCase{TextAlign::UPPER_CENTER, {180, 200}},
                      AlignCase{TextAlign::UPPER_RIGHT, {260, 200}}, AlignCase{TextAlign::MIDDLE_LEFT, {100, 240}},
                      AlignCase{TextAlign::MIDDLE_CENTER, {180, 240}}, AlignCase{TextAlign::MIDDLE_RIGHT, {260, 240}},
                      AlignCase{TextAlign::LOWER_LEFT, {100, 280}}, AlignCase{TextAlign::LOWER_CENTER, {180, 280}},
                      AlignCase{TextAlign::LOWER_RIGHT, {260, 280}}));

TEST(TextLayout, WrapsAtSpacesAndTrimsTheBreak) {
  // "aaa bbb ccc" in 75 pixels: "aaa bbb" is 70, "ccc" moves down.
  const auto layout = lay(plain("aaa bbb ccc"), {0, 0, 75, 100}, TextAlign::UPPER_LEFT);
  ASSERT_EQ(layout.line_count, 2);
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_EQ(layout.runs[0].text, "aaa bbb");
  EXPECT_EQ(layout.runs[1].text, "ccc");
  EXPECT_EQ(layout.runs[1].position, (Vec2{0, 20}));
  // The space at the break counts for nothing: with it the first line would be 80 wide. Height is
  // two lines of 20.
  EXPECT_EQ(layout.size, (Vec2{70, 40}));
}

// Half the free width goes to the left of each line: (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
TEST(TextLayout, CentredLinesCentreByTheirOwnWidth) {
  const auto layout = lay(plain("aaaa\nbb"), {0, 0, 100, 100}, TextAlign::UPPER_CENTER);
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_FLOAT_EQ(layout.runs[0].position.x, 30);
  EXPECT_FLOAT_EQ(layout.runs[1].position.x, 40);
}

// Ten letters need 100 pixels in a box of 30, yet with no space to break at they stay on one line.
// Without wrapping, even the spaces give no break.
TEST(TextLayout, OverlongWordStaysWholeAndNoWrapKeepsOneLine) {
  EXPECT_EQ(lay(plain("abcdefghij"), {0, 0, 30, 100}, TextAlign::UPPER_LEFT).line_count, 1);
  EXPECT_EQ(lay(plain("aa bb cc dd"), {0, 0, 30, 100}, TextAlign::UPPER_LEFT, false).line_count, 1);
}

TEST(TextLayout, WordAcrossRunsMovesAsOne) {
  // "xx " then a word made of a bold "he" and a plain "llo": 30 + 24 + 30 > 70, so the word breaks as one.
  const auto runs = engine::parse_rich_text("xx <b>he</b>llo", TextRun{"", engine::Color::white(), false});
  const auto layout = lay(runs, {0, 0, 70, 100}, TextAlign::UPPER_LEFT);
  ASSERT_EQ(layout.line_count, 2);
  ASSERT_EQ(layout.runs.size(), 3u);
  EXPECT_EQ(layout.runs[0].text, "xx");
  EXPECT_EQ(layout.runs[1].text, "he");
  EXPECT_TRUE(layout.runs[1].bold);
  EXPECT_EQ(layout.runs[1].position, (Vec2{0, 20}));
  // The plain part starts where the bold one ends, at 2 x 12 = 24.
  EXPECT_EQ(layout.runs[2].position, (Vec2{24, 20}));
}

TEST(TextLayout, EmptyTextHasNoRuns) {
  const auto layout = lay({}, {0, 0, 100, 100}, TextAlign::MIDDLE_CENTER);
  EXPECT_TRUE(layout.runs.empty());
  // No text means zero lines, not one blank line.
  EXPECT_EQ(layout.line_count, 0);
}

// The letters start at bytes 0, 1 and 3 and the string ends at 6; both steps take and return byte
// offsets, so they must start on a letter's edge or the end.
TEST(Utf8, StepsByCodePoint) {
  const std::string s = "aĐể";  // 1 + 2 + 3 bytes
  EXPECT_EQ(engine::utf8_length(s), 3u);
  EXPECT_EQ(engine::utf8_next(s, 0), 1u);
  EXPECT_EQ(engine::utf8_next(s, 1), 3u);
  EXPECT_EQ(engine::utf8_prev(s, s.size()), 3u);
  EXPECT_EQ(engine::utf8_prev(s, 3), 1u);
}

class TextMeasureTest : public ui_test::UiTest {};

TEST_F(TextMeasureTest, PreferredSizeUsesTheRegisteredMeasurer) {
  FixedMeasurer m;
  engine::set_text_measurer(&m);
  engine::Node* n = make_rect(make_canvas(), "Label", {0, 0}, {10, 10});
  auto* t = n->add_component<engine::Text>();
  t->text = "ab\n<b>cde</b>";
  // The wider line decides: three bold letters give 3 x 12 = 36 against 20 for "ab", and two lines
  // give 40. The node's own 10 x 10 size does not limit it.
  EXPECT_EQ(t->preferred_size(), (Vec2{36, 40}));
  // The registered pointer refers to a local, so it must be cleared before the test returns.
  engine::set_text_measurer(nullptr);
  EXPECT_GT(t->preferred_size().x, 0);  // the estimate
}

}  // namespace
