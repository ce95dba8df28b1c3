#include <gtest/gtest.h>

#include "engine/console/console.h"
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
    cap.clear();
    EXPECT_FALSE(console.execute(b.line)) << b.line;
    EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, b.why)) << b.line;
  }
  EXPECT_EQ(g_last, -3) << "a refused line calls nothing";
  EXPECT_EQ(engine::Console::current(), &console);
}

}  // namespace
