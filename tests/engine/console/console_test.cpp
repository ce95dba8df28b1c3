/*
 * Runs typed lines through a Console and checks both outcomes. A good line calls its command with
 * converted arguments; a bad one returns false, logs a warning and calls nothing. The int command
 * writes a global that outlives each test, so a test that relies on its starting value sets it
 * first.
 */
#include "engine/console/console.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace {

int g_last = 0;
void set_last(int v) { g_last = v; }

TEST(Console, ParsesTypedArgumentsAndRefusesBadLines) {
  engine::Console console;
  std::string got_text;
  float got_float = 0;
  console.add_command("sl", "set last", &set_last);
  console.add_command<std::string, float>("tf", "text and float", [&](std::string t, float f) {
    got_text = t;
    got_float = f;
  });
  EXPECT_TRUE(console.execute("sl -3"));
  EXPECT_EQ(g_last, -3);
  EXPECT_TRUE(console.execute("tf \"two words\" 1.5"));
  EXPECT_EQ(got_text, "two words");
  EXPECT_FLOAT_EQ(got_float, 1.5f);

  engine::LogCapture cap;
  struct Bad {
    const char* line;
    const char* why;
  };
  for (Bad b : {Bad{"nope 1", "unknown"}, Bad{"sl", "takes 1"}, Bad{"sl 1 2", "takes 1"}, Bad{"sl x", "cannot read"},
                Bad{"sl 1.5", "cannot read"}, Bad{"tf a nan", "cannot read"}}) {
    // Without this, the "takes 1" warning from "sl" would also satisfy the check for "sl 1 2".
    cap.clear();
    EXPECT_FALSE(console.execute(b.line)) << b.line;
    EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, b.why)) << b.line;
  }
  EXPECT_EQ(g_last, -3) << "a refused line calls nothing";
  EXPECT_EQ(engine::Console::current(), &console);
}

TEST(Console, NumbersAreParsedStrictly) {
  engine::Console console;
  console.add_command("sl", "set last", &set_last);
  g_last = 0;
  EXPECT_TRUE(console.execute("sl +5"));
  EXPECT_EQ(g_last, 5);
  engine::LogCapture cap;
  for (const char* line :
       {"sl +-5", "sl ++5", "sl -+5", "sl +", "sl -", "sl 5x", "sl 0x10", "sl 99999999999", "sl 1e3"}) {
    // A lenient parse of "sl 5x" would store 5 again and leave g_last unchanged, so the return
    // value is what catches it.
    EXPECT_FALSE(console.execute(line)) << line;
    EXPECT_EQ(g_last, 5) << line;
  }
}

TEST(Console, TypedTextReachesTheLogQuotedWithoutControlBytes) {
  engine::Console console;
  console.add_command("sl", "set last", &set_last);
  engine::LogCapture cap;
  EXPECT_FALSE(console.execute("\x1b[2Jfake\x07"));
  EXPECT_FALSE(console.execute("sl \x1b[31m"));
  ASSERT_EQ(cap.entries().size(), 2u);
  for (const auto& e : cap.entries()) {
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed.
    for (const char c : e.message) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << e.message;
  }
  EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, "unknown command \"\\x1b[2Jfake\\x07\""));
}

}  // namespace
