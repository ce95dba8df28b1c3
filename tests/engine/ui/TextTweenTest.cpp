/*
 * Tests text that types itself out letter by letter. typed_prefix and typed_length count shown
 * letters and cut the marked-up string without splitting a tag or a UTF-8 letter. tween_text
 * applies this to a label over time, driven here by an engine stepped in fixed frames, and the
 * tests follow it through a normal end, an early complete() and the loss of its label.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "engine/ui/text_tween.h"

namespace {

constexpr float kFrame = 0.05f;

TEST(TypedPrefix, TagsAreNeverTypedAndLettersOfSeveralBytesAppearWhole) {
  struct Case {
    const char* text;
    std::size_t count;
    const char* expect;
  };
  // Closing tags that follow the last counted letter come along with it (count 6 of the first
  // string), while a tag still open is left unclosed (count 2 of the bold one). Opening tags wait
  // for their first letter, so count 0 gives an empty string.
  const Case cases[] = {
      {"Hi <color=#FF3050>you</color>!", 3, "Hi "},
      {"Hi <color=#FF3050>you</color>!", 4, "Hi <color=#FF3050>y"},
      {"Hi <color=#FF3050>you</color>!", 6, "Hi <color=#FF3050>you</color>"},
      {"<b>bold</b> end", 2, "<b>bo"},
      {"a<i>b", 3, "a<i"},        // not a tag of ours: typed like letters
      {"<color=red>x", 2, "<c"},  // a bad colour is plain text too
      {"</b>x", 1, "<"},          // a closing tag with nothing open is text
      {"Đêm nay", 2, "Đê"},       // two-byte letters
      {"<color=#00FF00><b>ok</b></color>", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::typed_prefix(c.text, c.count), c.expect) << c.text << " @" << c.count;
  EXPECT_EQ(engine::typed_length("Hi <color=#FF3050>you</color>!"), 7u);
  EXPECT_EQ(engine::typed_length("Đêm"), 3u);
  EXPECT_EQ(engine::typed_length("<b>x</b>", false), 8u) << "without rich text the tags are letters";
  EXPECT_EQ(engine::typed_prefix("<b>x</b>", 2, false), "<b");
}

TEST(TweenText, TypesEvenlyKeepsTheColourOfAWordFromItsFirstLetterAndEndsOnTheWholeText) {
  engine::Engine eng;
  engine::Node* node = engine::create_node("label");
  auto* label = node->add_component<engine::Text>();
  label->text = "old";
  const std::string line = "Go <color=#FF3050>now</color>";  // 6 letters
  int completes = 0;
  engine::Tween t = engine::tween_text(label, line, 0.6f).on_complete([&] { ++completes; });
  EXPECT_EQ(label->text, "") << "the label empties at once";
  eng.step_frames(9, kFrame);  // the creation frame, then 0.4 s of typing
  // At 0.4 of 0.6 s two thirds of the six letters show, which is four, the space included.
  EXPECT_EQ(label->plain_text(), "Go n");
  const auto runs = label->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "n");
  EXPECT_EQ(runs[1].color, engine::Color::rgba8(0xFF, 0x30, 0x50));
  // Brings the typing time to 0.9 s, past the 0.6 s it lasts.
  eng.step_frames(10, kFrame);
  EXPECT_EQ(label->text, line);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.is_active());
}

TEST(TweenText, CompleteShowsTheWholeLineAtOnceAndRunsTheCallbackOnce) {
  engine::Engine eng;
  auto* label = engine::create_node("label")->add_component<engine::Text>();
  int completes = 0;
  // The last tag opens after the final letter, so a cut made by counting letters alone could leave
  // it off; the end must restore the string exactly.
  engine::Tween t = engine::tween_text(label, "a <b>long</b> line<b>", 5).on_complete([&] { ++completes; });
  eng.step_frames(3, kFrame);
  ASSERT_TRUE(t.is_active());
  t.complete();
  EXPECT_EQ(label->text, "a <b>long</b> line<b>") << "trailing tags too";
  EXPECT_EQ(completes, 1);
  // Further frames must not report the end a second time.
  eng.step_frames(3, kFrame);
  EXPECT_EQ(completes, 1);
}

TEST(TweenText, DiesQuietlyWithItsLabel) {
  engine::Engine eng;
  engine::Node* node = engine::create_node("label");
  auto* label = node->add_component<engine::Text>();
  int completes = 0;
  engine::Tween t = engine::tween_text(label, "bye", 1).on_complete([&] { ++completes; });
  eng.step_frames(2, kFrame);
  engine::destroy(node);
  // Runs 1.5 s, longer than the tween's 1 s, so a tween that outlived its label would have reached
  // its end and called back.
  eng.step_frames(30, kFrame);
  EXPECT_FALSE(t.is_active());
  EXPECT_EQ(completes, 0);
  // With no label there is nothing to type into, and the tween handed back is already inactive.
  EXPECT_FALSE(engine::tween_text(nullptr, "x", 1).is_active());
}

}  // namespace
