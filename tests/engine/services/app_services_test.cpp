/*
 * Checks the desktop behaviour of AppServices: which addresses it agrees to open, how it starts
 * the external opener, what it records, and how it stops the engine. open_url logs an accepted
 * address and records it; handing it to xdg-open is a separate switch that is off by default. A
 * LogCapture has to exist before the call whose messages are checked. One test changes PATH for
 * the whole process and puts it back before its first fatal assertion.
 */
#include "engine/services/app_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;
using engine::AppServices;
using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(AppServicesTest, OnlyHttpAndHttpsAddressesOpen) {
  struct Case {
    const char* url;
    bool openable;
  };
  // The refused rows cover a missing or different scheme, an empty host, text before the scheme,
  // and spaces or control characters. The upper-case row shows that the scheme is matched without
  // regard to case.
  const Case cases[] = {
      {"https://tapfall.example/store?id=com.tapfall.game", true},
      {"http://tapfall.example", true},
      {"HTTPS://Tapfall.Example/Path", true},
      {"https://tapfall.example/a?b=1&c=$(id);d|e`f`", true},  // odd, but harmless without a shell
      {"", false},
      {"tapfall.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://tapfall.example", false},
      {"https://", false},
      {"https:///no-host", false},
      {"-https://tapfall.example", false},
      {"https://tapfall.example/a b", false},
      {"https://tapfall.example/\nsecond line", false},
      {"https://tapfall.example/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AppServices::is_openable_url(c.url), c.openable) << c.url;
  // The characters are all acceptable ones, so the length alone, 24 + 9000 = 9024, gets this
  // address refused.
  EXPECT_FALSE(AppServices::is_openable_url("https://tapfall.example/" + std::string(9000, 'a')));
}

TEST(AppServicesTest, AddressesAreLoggedAndRecordedButNotOpenedByDefault) {
  AppServices services;
  LogCapture log;
  EXPECT_TRUE(services.open_url("https://tapfall.example/help"));
  EXPECT_TRUE(log.has(LogLevel::INFO, "https://tapfall.example/help"));
  ASSERT_EQ(services.opened_urls().size(), 1u);
  EXPECT_EQ(services.opened_urls()[0], "https://tapfall.example/help");
}

TEST(AppServicesTest, RefusedAddressIsALoggedErrorAndNotRecorded) {
  AppServices services;
  // With opening switched on, the refusal below can only be due to the address itself.
  services.set_open_urls(true);
  LogCapture log;
  EXPECT_FALSE(services.open_url("file:///etc/passwd"));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "file:///etc/passwd"));
  EXPECT_TRUE(services.opened_urls().empty());
}

// With --open-urls the address goes to xdg-open as one argument and no shell reads it: a fake
// xdg-open first in PATH writes down the arguments it got.
TEST(AppServicesTest, OpenUrlsPassesTheAddressAsOneArgumentWithoutAShell) {
  const testsupport::TempFolder folder("xdg");
  const fs::path dir = folder.path();
  const fs::path record = dir / "args.txt";
  // A shell reading the address would create this file; its absence at the end is the evidence
  // that none did.
  const fs::path injected = dir / "injected";
  {
    // The block closes the script before it is run; Linux refuses to execute a file that is still
    // open for writing.
    std::ofstream script(dir / "xdg-open");
    // The script writes the argument count and the first argument to args.tmp and then renames it.
    // The record therefore appears complete, and the polling loop below cannot read a half-written
    // file.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args.tmp").string() << "\"\nmv \""
           << (dir / "args.tmp").string() << "\" \"" << record.string() << "\"\n";
  }
  // A file made by ofstream has no execute permission, and a PATH search needs it.
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  // The value is copied because setenv may invalidate the pointer that getenv returned; a null
  // pointer means PATH was not set.
  const std::string saved = old_path ? old_path : "";
  setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

  // ${IFS} stands in for a space, which the address check would refuse. A shell would expand it
  // and run touch on the injected path, and would also split the address at ";" and "&".
  const std::string url = "https://tapfall.example/?q=$(touch${IFS}" + injected.string() + ");x&y";
  AppServices services;
  services.set_open_urls(true);
  LogCapture log;
  const bool opened = services.open_url(url);
  // PATH is restored before the assertion, since a failing ASSERT_TRUE returns at once and would
  // leave the altered PATH to later tests.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(opened);

  // The fake finishes within milliseconds; the wait only bounds a broken run.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // If the fake did not run within about five seconds (500 waits of 10 ms), both reads leave their
  // strings empty and the comparisons fail.
  std::ifstream in(record);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, url);
  EXPECT_FALSE(fs::exists(injected)) << "the address was run by a shell";
}

TEST(AppServicesTest, HapticsAreRecordedInOrder) {
  AppServices services;
  services.vibrate(engine::HapticPulse::LIGHT);
  services.vibrate(engine::HapticPulse::HEAVY);
  ASSERT_EQ(services.haptics().size(), 2u);
  EXPECT_EQ(services.haptics()[0], engine::HapticPulse::LIGHT);
  EXPECT_EQ(services.haptics()[1], engine::HapticPulse::HEAVY);
  services.clear_records();
  EXPECT_TRUE(services.haptics().empty());
}

TEST(AppServicesTest, QuitStopsTheRunningEngine) {
  AppServices services;
  {
    LogCapture log;
    services.quit();  // no engine: nothing to stop, and no crash
    EXPECT_TRUE(log.has(LogLevel::WARNING, "no engine"));
  }
  // The engine is made after services and is not passed to it, so quit has to look up the running
  // engine at the time of the call.
  engine::Engine engine;
  EXPECT_FALSE(engine.quit_requested());
  LogCapture log;
  services.quit();
  EXPECT_TRUE(engine.quit_requested());
}

TEST(AppServicesTest, DesktopFacts) {
  AppServices services;
  EXPECT_STREQ(services.platform_name(), "Linux");
  EXPECT_FALSE(services.is_mobile());
  EXPECT_FALSE(services.is_editor());
  EXPECT_FALSE(services.application_id().empty());
}

}  // namespace
