// Every `#include "folder/..."` in the source folders must point at the folder itself or one below
// it in the layer order written in the top-level CMakeLists (TAPFALL_LAYERS). The check itself is
// tests/layers/include_graph.sh, written once; these suites run it on the tree and on small trees
// of their own. A failure names the file and line of each upward include.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitLayers(const std::string& list) {
  std::vector<std::string> layers;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) layers.push_back(name);
  return layers;
}

struct GraphRun {
  int status = -1;                  // the script's exit status: 0 when every arrow points down
  std::vector<std::string> upward;  // its "upward: " lines, without the prefix
  std::string output;               // all it printed, for a failure's message
};

// Runs the graph script on `root` with `layers` (lowest first).
GraphRun RunGraph(const fs::path& root, const std::vector<std::string>& layers) {
  std::string command = "sh '" TAPFALL_SOURCE_DIR "/tests/layers/include_graph.sh' '" + root.string() + "'";
  for (const std::string& layer : layers) command += " '" + layer + "'";
  GraphRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("upward: ", 0) == 0) run.upward.push_back(line.substr(8));
  return run;
}

std::vector<std::string> UpwardIncludes(const fs::path& root, const std::vector<std::string>& layers) {
  return RunGraph(root, layers).upward;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(IncludeDirectionTest, NoFolderIncludesOneAboveIt) {
  const std::vector<std::string> layers = SplitLayers(TAPFALL_LAYERS);
  ASSERT_GE(layers.size(), 3u) << "the layer list did not come through: " << TAPFALL_LAYERS;
  ASSERT_TRUE(fs::is_directory(fs::path(TAPFALL_SOURCE_DIR) / layers.front()));
  const GraphRun run = RunGraph(TAPFALL_SOURCE_DIR, layers);
  EXPECT_TRUE(run.upward.empty()) << Joined(run.upward);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("engine"), std::string::npos) << "the graph read no include at all:\n" << run.output;
}

// The checker itself, on a small tree of its own: what it must report and what it must let pass.
class IncludeDirectionCheckerTest : public ::testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
  testsupport::TempFolder folder{"include-direction"};
  const fs::path root = folder.path();
  const std::vector<std::string> layers{"low", "mid", "high", "low/top"};
};

TEST_F(IncludeDirectionCheckerTest, ReportsEachUpwardIncludeWithFileAndLine) {
  Write("mid/Thing.h", "#pragma once\n#include \"low/Base.h\"\n#include \"high/Round.h\"\n");
  Write("low/deep/Part.cpp", "#include \"low/Base.h\"\n\n  #  include \"mid/Thing.h\"\n");
  EXPECT_EQ(UpwardIncludes(root, layers), (std::vector<std::string>{
                                              "low/deep/Part.cpp:3: includes \"mid/Thing.h\" (mid is above low)",
                                              "mid/Thing.h:3: includes \"high/Round.h\" (high is above mid)",
                                          }));
}

TEST_F(IncludeDirectionCheckerTest, LetsDownwardSameFolderAndOutsideIncludesPass) {
  Write("high/Round.cpp",
        "#include \"high/Round.h\"\n#include \"mid/Thing.h\"\n#include \"low/Base.h\"\n"
        "#include <vector>\n#include \"tests/support/probe.h\"\n// #include \"high/old.h\"\n");
  Write("low/Base.h", "// the round (high/Round.h) calls this through an interface\n");
  Write("tests/RoundTest.cpp", "#include \"high/Round.h\"\n");
  EXPECT_TRUE(UpwardIncludes(root, layers).empty());
}

TEST_F(IncludeDirectionCheckerTest, AFolderThatIsALayerOfItsOwnCountsAsThatLayer) {
  // low/top sits inside low but above everything: it may read high, and low may not read it.
  Write("low/top/Menu.cpp", "#include \"high/Round.h\"\n#include \"low/Base.h\"\n");
  Write("low/Base.cpp", "#include \"low/Base.h\"\n#include \"low/top/Menu.h\"\n");
  EXPECT_EQ(UpwardIncludes(root, layers),
            (std::vector<std::string>{"low/Base.cpp:2: includes \"low/top/Menu.h\" (low/top is above low)"}));
}

TEST_F(IncludeDirectionCheckerTest, ACommentedOutIncludeIsNotRead) {
  Write("low/Base.cpp", "// #include \"high/Round.h\"\n/* #include \"mid/Thing.h\" */\n");
  EXPECT_TRUE(UpwardIncludes(root, layers).empty());
}

}  // namespace
