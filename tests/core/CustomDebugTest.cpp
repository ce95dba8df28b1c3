/*
 * Checks that CustomDebug::Log passes each message to the engine's log with a tag behind it, while
 * the record CustomDebug keeps itself has no tag and a limited length.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CustomDebug.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(CustomDebug, LogWritesOneTaggedInfoLineAndKeepsTheMessage) {
  CustomDebug::ResetForTests();
  LogCapture capture;
  CustomDebug::Log("Load image:True");
  CustomDebug::Log("");
  ASSERT_EQ(capture.entries().size(), 2u);
  EXPECT_EQ(capture.entries()[0].level, LogLevel::INFO);
  EXPECT_EQ(capture.entries()[0].message, "Load image:True TrelDebug ");
  EXPECT_EQ(capture.entries()[1].message, " TrelDebug ") << "an empty message leaves the tag alone";
  // Each kept message follows a line break, so the empty second one shows only as the break at the
  // end.
  EXPECT_EQ(CustomDebug::debugText(), "\nLoad image:True\n");
}

TEST(CustomDebug, KeepsOnlyTheMostRecentLines) {
  CustomDebug::ResetForTests();
  LogCapture quiet;
  const size_t extra = 5;
  for (size_t i = 0; i < CustomDebug::KEPT_LINES + extra; ++i) CustomDebug::Log("line " + std::to_string(i));
  ASSERT_EQ(CustomDebug::recentLines().size(), CustomDebug::KEPT_LINES);
  EXPECT_EQ(CustomDebug::recentLines().front(), "line " + std::to_string(extra));
  EXPECT_EQ(CustomDebug::recentLines().back(), "line " + std::to_string(CustomDebug::KEPT_LINES + extra - 1));
  CustomDebug::ResetForTests();
}

}  // namespace
