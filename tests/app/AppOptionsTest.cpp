#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"

namespace {

struct SeedCase {
  std::vector<std::string> args;
  std::optional<uint64_t> seed;  ///< nullopt with ok: no seed given
  bool ok;
};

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
    const std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
    ASSERT_EQ(options.has_value(), c.ok) << shown << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--seed"), std::string::npos) << shown;
      continue;
    }
    EXPECT_EQ(options->seed, c.seed) << shown;
  }
}

}  // namespace
