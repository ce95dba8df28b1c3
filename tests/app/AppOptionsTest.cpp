/*
 * Runs parse_app_options on small argument lists and compares the result with a table of expected
 * values. A refused list must give no options and an error text that names the option at fault.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"

namespace {

struct SeedCase {
  std::vector<std::string> args;
  // When ok is false this field is not compared.
  std::optional<uint64_t> seed;  ///< nullopt with ok: no seed given
  bool ok;
};

// The two long numbers sit on either side of the 64-bit limit: 18446744073709551615 is the largest
// value that fits, and the next one up must be refused, not wrapped to 0.
TEST(AppOptionsTest, SeedTakesEvery64BitNumberTheAppCanLogAndNothingElse) {
  const std::vector<SeedCase> cases = {
      {{}, std::nullopt, true},
      {{"--seed", "0"}, 0, true},
      {{"--seed", "7"}, 7, true},
      {{"--seed", "18446744073709551615"}, UINT64_MAX, true},
      {{"--seed", "18446744073709551616"}, std::nullopt, false},
      {{"--seed", "-3"}, std::nullopt, false},
      {{"--seed", "7x"}, std::nullopt, false},
      {{"--seed", ""}, std::nullopt, false},
      {{"--seed"}, std::nullopt, false},
  };
  for (const SeedCase& c : cases) {
    std::string error;
    const auto options = tapfall_app::parse_app_options(c.args, error);
    // A lone "--seed" has no second entry, so the index is guarded before the message text is
    // built.
    const std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
    ASSERT_EQ(options.has_value(), c.ok) << shown << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--seed"), std::string::npos) << shown;
      continue;
    }
    // Both sides are optionals, so an absent seed must stay absent and does not pass as 0.
    EXPECT_EQ(options->seed, c.seed) << shown;
  }
}

TEST(AppOptionsTest, WindowTakesAWidthAndAHeightInPixels) {
  struct WindowCase {
    std::string value;
    int width, height;  ///< 0 0: refused
  };
  const std::vector<WindowCase> cases = {
      {"720x1280", 720, 1280}, {"1280x720", 1280, 720}, {"1x1", 1, 1},       {"16384x16384", 16384, 16384},
      {"0x720", 0, 0},         {"720x", 0, 0},          {"x720", 0, 0},      {"720", 0, 0},
      {"720x1280x3", 0, 0},    {"-720x1280", 0, 0},     {" 720x1280", 0, 0}, {"16385x720", 0, 0},
      {"720X1280", 0, 0},
  };
  for (const WindowCase& c : cases) {
    std::string error;
    const auto options = tapfall_app::parse_app_options({"--window", c.value}, error);
    // A width of 0 marks a refused value, so one comparison covers both outcomes. 16384 is
    // accepted and 16385 is not.
    ASSERT_EQ(options.has_value(), c.width > 0) << c.value << ": " << error;
    if (!options) {
      EXPECT_NE(error.find("--window"), std::string::npos) << c.value;
      continue;
    }
    EXPECT_EQ(options->window_width, c.width) << c.value;
    EXPECT_EQ(options->window_height, c.height) << c.value;
  }
  // With no arguments the parse succeeds and both sizes stay 0, which tells a caller that no
  // window size was given.
  std::string error;
  const auto plain = tapfall_app::parse_app_options({}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->window_width, 0);
  EXPECT_EQ(plain->window_height, 0);
}

}  // namespace
