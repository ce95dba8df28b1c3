// Every `#include "folder/..."` in the source folders must point at the folder itself or one below
// it in the layer order written in the top-level CMakeLists (TAPFALL_LAYERS). A failure names the
// file and line of each upward include.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitLayers(const std::string& list) {
  std::vector<std::string> layers;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) layers.push_back(name);
  return layers;
}

// The index of the layer that `path` (relative to the root, with "/") lies in: the longest layer
// folder it starts with, so that a folder inside another one that is a layer of its own
// counts as that layer. -1 when it lies in none.
int LayerOf(const std::string& path, const std::vector<std::string>& layers) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < layers.size(); ++i) {
    const std::string prefix = layers[i] + "/";
    if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLength) {
      best = static_cast<int>(i);
      bestLength = prefix.size();
    }
  }
  return best;
}

// One line per upward include under `root`, as "folder/File.h:12: includes \"up/Other.h\" (up is
// above folder)". Folders that are not layers (tests, tools) are not read, and includes of
// anything that is not in a layer (system headers, tests/support) are not judged.
std::vector<std::string> UpwardIncludes(const fs::path& root, const std::vector<std::string>& layers) {
  static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<fs::path> files;
  for (const std::string& layer : layers) {
    if (!fs::is_directory(root / layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inc"))
        files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());  // nested layers list theirs twice
  std::vector<std::string> found;
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, root).generic_string();
    const int own = LayerOf(name, layers);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, includeLine)) continue;
      const int target = LayerOf(match[1].str(), layers);
      if (target <= own) continue;
      found.push_back(name + ":" + std::to_string(number) + ": includes \"" + match[1].str() + "\" (" +
                      layers[static_cast<size_t>(target)] + " is above " + layers[static_cast<size_t>(own)] + ")");
    }
  }
  return found;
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
  const std::vector<std::string> upward = UpwardIncludes(TAPFALL_SOURCE_DIR, layers);
  EXPECT_TRUE(upward.empty()) << Joined(upward);
}

// The checker itself, on a small tree of its own: what it must report and what it must let pass.
class IncludeDirectionCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tapfall_include_direction_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
  fs::path root;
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
