#include <gtest/gtest.h>

#include "engine/log/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Warnings and errors that a test does not capture still show; info lines would drown them.
  engine::set_log_min_level(engine::LogLevel::WARNING);
  return RUN_ALL_TESTS();
}
