/*
 * Checks where SecretSettings takes a value from and that its log lines do not reveal one. The
 * fixture points the global engine::files() at a temporary folder and clears the test's
 * environment variable, then undoes both. The last test runs without that fixture, so it reads the
 * constants with the settings of the machine it runs on.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/GameConstants.h"
#include "core/SecretSettings.h"
#include "core/TempPrefs.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class SecretSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // engine::files() is shared by the whole process; TearDown puts this copy back before folder_
    // is destroyed.
    saved_ = engine::files();
    engine::files() = engine::Files(folder_.path(), "");
    unsetenv("TAPFALL_TEST_SECRET");
  }
  void TearDown() override {
    unsetenv("TAPFALL_TEST_SECRET");
    engine::files() = saved_;
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next read.
  void writeSecrets(const std::string& text) { std::ofstream(folder_.path() + "/secrets.json") << text; }

  TempFolder folder_;
  engine::Files saved_;
};

TEST_F(SecretSettingsTest, EnvironmentThenFileThenBuiltIn) {
  EXPECT_EQ(SecretSettings::environmentName("test_secret"), "TAPFALL_TEST_SECRET");
  EXPECT_EQ(SecretSettings::get("test_secret", "built-in"), "built-in");
  // The same key is read after each stronger source is added, so get has to look again each time
  // instead of keeping its first answer.
  writeSecrets(R"({"test_secret": "from-file", "other": "x"})");
  EXPECT_EQ(SecretSettings::get("test_secret", "built-in"), "from-file");
  setenv("TAPFALL_TEST_SECRET", "from-env", 1);
  EXPECT_EQ(SecretSettings::get("test_secret", "built-in"), "from-env");
}

TEST_F(SecretSettingsTest, ABrokenFileFallsBackWithoutShowingItsContent) {
  // Three ways to be unusable: a missing closing brace, a list at the top level, and a number
  // where a string is wanted.
  for (const char* text : {R"({"test_secret": "s3cr3t-value")", R"(["s3cr3t-value"])", R"({"test_secret": 42})"}) {
    writeSecrets(text);
    LogCapture capture;
    EXPECT_EQ(SecretSettings::get("test_secret", "built-in"), "built-in") << text;
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1) << text;
    for (const auto& entry : capture.entries()) {
      EXPECT_EQ(entry.message.find("s3cr3t"), std::string::npos) << entry.message;
      EXPECT_EQ(entry.message.find("42"), std::string::npos) << entry.message;
    }
  }
}

TEST(GameConstantsSecretsTest, BuiltInIdentifierAndKeyHaveTheirLengths) {
  if (getenv("TAPFALL_APP_IDENTIFIER") != nullptr || getenv("TAPFALL_APP_KEY") != nullptr) {
    GTEST_SKIP() << "overridden in this environment";
  }
  LogCapture capture;  // reading them logs nothing about them
  ASSERT_EQ(GameConstants::APP_IDENTIFIERS().size(), 1u);
  ASSERT_EQ(GameConstants::APP_KEYS().size(), 1u);
  // The two lengths belong to the built-in values, so a secrets file, which takes precedence,
  // rules this check out.
  if (!engine::files().exists(SecretSettings::SECRETS_FILE)) {
    EXPECT_EQ(GameConstants::APP_IDENTIFIERS()[0].size(), 12u);
    EXPECT_EQ(GameConstants::APP_KEYS()[0].size(), 32u);
  }
  for (const auto& entry : capture.entries()) {
    EXPECT_EQ(entry.message.find(GameConstants::APP_KEYS()[0]), std::string::npos);
  }
}

}  // namespace
