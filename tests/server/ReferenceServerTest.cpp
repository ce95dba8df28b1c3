/*
 * Runs a ReferenceServer over a temporary folder and checks its answers to real HTTP requests on
 * 127.0.0.1. The fixture writes a small set of JSON files, starts the server and keeps the port it
 * got; tests then rewrite files under root_ and ask for them through send(). Answers are handed
 * over through queue_, so a test has to drain that queue before it can look at one. POSTs to
 * callback() carry a JSON body that picks a function, while GETs fetch songs, pictures and the
 * config by path. The last test needs no server and checks equal_in_constant_time directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "server/ReferenceServer.h"
#include "support/temp_data_folder.h"

namespace {

constexpr const char* KEY = "TESTKEY00001";
constexpr const char* SECRET = "0123456789abcdef0123456789abcdef";

class ReferenceServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "songs");
    std::filesystem::create_directories(root_ / "pictures");
    write("config.json", R"({"DBSPEED":"9.5"})");
    write("songs/one.json", R"({"songName":"One"})");
    write("catalogue.json", R"({"new_version":2,"list_songs":[]})");
    write("banners.json", R"([{"adsId":"home","url":"u","imageUrl":"pictures/b.png","text":"t"}])");
    // The body cap is set low, at 1024 bytes, so that BodiesOverTheCapAreRefused can pass it with
    // a small request.
    ReferenceServerOptions options{.root = root_.string(), .key = KEY, .secret = SECRET, .max_body_bytes = 1024};
    server_ = std::make_unique<ReferenceServer>(options);
    port_ = server_->start();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    // The client first: a kept-alive connection would hold the server's stop for seconds.
    client_.reset();
    server_.reset();
  }
  // Replaces the whole file; the folder must exist already. Binary mode keeps line ends and zero
  // bytes as given, and the temporary stream closes at the end of the statement, so the text is
  // written out before the next request.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  // Files an hour old, as a served folder's usually are: the server keeps them in memory.
  void age_files() {
    const auto then = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), then);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The secret is a path segment of the URL, which is why the log test searches for the path as
  // well as for the secret.
  std::string callback(const std::string& secret = SECRET) const {
    return base() + "/callback/" + KEY + "/SS/" + secret;
  }
  // Turns the asynchronous client into a blocking call: the completion fills got, and draining the
  // queue is what lets it run. Without an answer the result is a default-constructed response, so
  // callers check the status first.
  engine::WebResponse send(const std::string& url, const std::string& body, bool post = true) {
    std::optional<engine::WebResponse> got;
    auto done = [&got](const engine::WebResponse& r) { got = r; };
    engine::WebRequest request{.url = url, .body = body, .timeout_seconds = 5, .log_name = "test"};
    if (post) client_->post(request, done);
    else client_->get(request, done);
    engine::drain_until(queue_, [&] { return got.has_value(); });
    return got.value_or(engine::WebResponse{});
  }

  // Declared first because root_ is initialised from it, and so destroyed last.
  const testsupport::TempFolder folder_{"server"};
  const std::filesystem::path root_ = folder_.path();
  std::unique_ptr<ReferenceServer> server_;
  int port_ = 0;
  engine::MainQueue queue_;
  // Built on queue_, so it must stay declared after it.
  std::unique_ptr<engine::WebClient> client_ = std::make_unique<engine::WebClient>(queue_);
};

TEST_F(ReferenceServerTest, FunctionsAreDispatchedOnTheFirstMember) {
  struct Case {
    const char* body;
    long status;
    const char* answer;
  };
  // Member order matters: the fourth body has the same members as the first, but song_id leads, so
  // it gets the "No have function" answer, still with status 200. An adsId without a banner gives
  // "{}". A null answer means that only the status is checked.
  const Case cases[] = {
      {R"({"get_song_data":true,"song_id":"one"})", 200, R"({"songName":"One"})"},
      {R"({"get_all_song_data":true,"version":1,"id":0})", 200, R"({"new_version":2,"list_songs":[]})"},
      {R"({"get_banner_ads":true,"gameId":"g","adsId":"other"})", 200, "{}"},
      {R"({"song_id":"one","get_song_data":true})", 200, R"({"error":"No have function"})"},
      {R"({"get_song_data":true,"song_id":"../config"})", 400, nullptr},
      {R"({"get_song_data":true,"song_id":"absent"})", 404, nullptr},
      {"not json", 400, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto r = send(callback(), c.body);
    EXPECT_EQ(r.status, c.status);
    if (c.answer) {
      EXPECT_EQ(r.body, c.answer);
    }
  }
}

TEST_F(ReferenceServerTest, BannerPictureNamedRelativeIsServedFromHere) {
  const auto r = send(callback(), R"({"get_banner_ads":true,"gameId":"g","adsId":"home"})");
  ASSERT_EQ(r.status, 200);
  // The stored "pictures/b.png" must come back as base() + "/pictures/b.png", an address a client
  // can fetch as it stands.
  EXPECT_NE(r.body.find("\"imageUrl\":\"" + base() + "/pictures/b.png\""), std::string::npos) << r.body;
}

TEST_F(ReferenceServerTest, WrongSecretIsRefusedAndNoLogLineNamesThePath) {
  engine::LogCapture logs;
  const auto refused = send(callback("ffffffffffffffffffffffffffffffff"), R"({"get_song_data":true,"song_id":"one"})");
  EXPECT_EQ(refused.status, 403);
  // "0123" is the beginning of the real secret, so a comparison that stopped at the shorter length
  // would let it in.
  const auto shorter = send(callback("0123"), R"({"get_song_data":true,"song_id":"one"})");
  EXPECT_EQ(shorter.status, 403);
  const auto ok = send(callback(), R"({"get_song_data":true,"song_id":"one"})");
  EXPECT_EQ(ok.status, 200);
  // Without any captured line the loop below would pass without checking anything.
  ASSERT_FALSE(logs.entries().empty());
  for (const auto& entry : logs.entries()) {
    EXPECT_EQ(entry.message.find(SECRET), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("/callback/"), std::string::npos) << entry.message;
  }
}

TEST_F(ReferenceServerTest, BodiesOverTheCapAreRefused) {
  // The body is well-formed JSON, so the refusal is for its size: the 2000 letters alone exceed
  // the cap of 1024.
  const auto r = send(callback(), R"({"get_song_data":true,"song_id":")" + std::string(2000, 'a') + "\"}");
  EXPECT_EQ(r.status, 413);
}

// Finds the first header whose name matches without regard to case, as HTTP header names require.
// The four-iterator std::equal also compares lengths, so "Content" does not match "Content-Type".
// A missing header gives an empty string.
std::string header_of(const engine::WebResponse& r, const std::string& name) {
  for (const auto& [key, value] : r.headers)
    if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return value;
  return {};
}

TEST_F(ReferenceServerTest, SongFilesAreServedByteForByteWithTheirType) {
  // Audio is binary: a zero byte or a high byte must come through untouched.
  const std::string audio("ID3\0\xff\xfb\x90\0tail", 12);
  write("songs/one.mp3", audio);
  struct Case {
    const char* name;
    std::string body;
    const char* type;
  };
  const Case cases[] = {{"one.json", R"({"songName":"One"})", "application/json"}, {"one.mp3", audio, "audio/mpeg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = send(base() + "/songs/" + c.name, "", false);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(header_of(r, "Content-Type"), c.type);
    EXPECT_EQ(header_of(r, "Content-Length"), std::to_string(c.body.size()));
  }
}

TEST_F(ReferenceServerTest, SongFilesMissingOrUnsafelyNamedAreNotServed) {
  write("songs/notes.txt", "not a song file");
  const struct {
    const char* name;
    long status;
  } cases[] = {
      {"absent.json", 404}, {"absent.mp3", 404},  {"notes.txt", 404},        {".one.json", 400},
      {"one..json", 400},   {"on%20e.json", 400}, {"..%2Fconfig.json", 404}, {"%2E%2E", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = send(base() + "/songs/" + c.name, "", false);
    EXPECT_EQ(r.status, c.status);
    // DBSPEED appears in config.json, so finding it in an answer would mean that a name had
    // reached outside the songs folder.
    EXPECT_EQ(r.body.find("DBSPEED"), std::string::npos);
  }
}

// The server keeps what it read: a file's answer must not change by being kept, only by a change
// to the file.
TEST_F(ReferenceServerTest, AnswersFromMemoryAreTheBytesOfTheFiles) {
  // Spaced out and in no canonical order: sent as it is written, not as a JSON writer would put it.
  const std::string catalogue =
      "{ \"new_version\" : 3,\n  \"list_songs\" : [ {\"song_id\":\"one\",\"z\":1,\"a\":2} ] }";
  // The 2.50 and the final newline would be lost if the song were parsed and written out again.
  const std::string song = "{\"songName\" : \"\u00e9t\u00e9\", \"notes\": [1, 2.50]}\n";
  const std::string picture("\x89PNG\r\n\x1a\n\0\0\xff", 11);
  write("catalogue.json", catalogue);
  write("songs/two.json", song);
  write("pictures/b.png", picture);
  // The config is the exception to byte-for-byte answers: its spaces and line break are gone from
  // the expected text.
  write("config.json", "{ \"DBSPEED\" : \"9.5\",\n \"maColor\":\"#FF0000\" }");
  // Must follow the writes, since each write gives its file a fresh modification time.
  age_files();
  const struct {
    std::string url, body, expected;
  } cases[] = {
      {callback(), R"({"get_all_song_data":true,"version":1,"id":0})", catalogue},
      {callback(), R"({"get_song_data":true,"song_id":"two"})", song},
      {base() + "/songs/two.json", "", song},
      {base() + "/pictures/b.png", "", picture},
      {base() + "/config", "", R"({"DBSPEED":"9.5","maColor":"#FF0000"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " " + c.body);
    // The first pass can read the file and the later ones can come from memory; all three must
    // give the same bytes.
    for (int i = 0; i < 3; ++i) {
      // An empty body in the table stands for a GET.
      const auto r = send(c.url, c.body, !c.body.empty());
      EXPECT_EQ(r.status, 200);
      EXPECT_EQ(r.body, c.expected);
    }
  }
}

TEST_F(ReferenceServerTest, ALargeCatalogueReachesSeveralClientsAtOnceWhole) {
  // Far past what a socket takes in one go, so each answer waits for its client several times.
  std::string catalogue = R"({"new_version":1,"list_songs":[)";
  // Each entry takes about 40 bytes, so the catalogue comes to roughly 2.4 MB.
  for (int i = 0; i < 60000; ++i)
    catalogue += std::string(i ? "," : "") + R"({"song_id":"s)" + std::to_string(i) + R"(","song_name":"Song"})";
  catalogue += "]}";
  write("catalogue.json", catalogue);
  age_files();
  const std::string all = R"({"get_all_song_data":true,"version":1,"id":0})";
  // Sized once, before any request: the completions hold references to the slots, which growing
  // the vector would invalidate.
  std::vector<std::optional<engine::WebResponse>> got(4);
  for (auto& slot : got) {
    engine::WebRequest request{.url = callback(), .body = all, .timeout_seconds = 10, .log_name = "test"};
    client_->post(request, [&slot](const engine::WebResponse& r) { slot = r; });
  }
  engine::drain_until(queue_, [&] {
    for (const auto& r : got)
      if (!r) return false;
    return true;
  });
  for (const auto& r : got) {
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body.size(), catalogue.size());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both large texts; the size check
    // above already shows a cut-off answer.
    EXPECT_TRUE(r->body == catalogue);
  }
}

// Steps run in order on the same files, each starting from what the one before left. The second
// step is the hardest to notice: version 3 becomes 4, so the size stays the same and the write
// follows the last one at once. An empty expected text leaves the body unchecked, as for the 500
// and the 404.
TEST_F(ReferenceServerTest, AChangedFileIsServedFromItsChangeOn) {
  const std::string all = R"({"get_all_song_data":true,"version":1,"id":0})";
  const std::string one = R"({"get_song_data":true,"song_id":"one"})";
  // Each step changes one file and asks again at once; the answer must be the new file's.
  const struct {
    const char* what;
    const char* file;
    std::string content;  // empty: the file is removed
    std::string url, body;
    long status;
    std::string expected;
  } steps[] = {
      {"rewritten in place", "catalogue.json", R"({"new_version":3,"list_songs":[1]})", callback(), all, 200,
       R"({"new_version":3,"list_songs":[1]})"},
      {"same size, at once", "catalogue.json", R"({"new_version":4,"list_songs":[1]})", callback(), all, 200,
       R"({"new_version":4,"list_songs":[1]})"},
      {"made invalid", "catalogue.json", "[1,2]", callback(), all, 500, ""},
      {"made valid again", "catalogue.json", R"({"new_version":5})", callback(), all, 200, R"({"new_version":5})"},
      {"song rewritten", "songs/one.json", R"({"songName":"Two"})", callback(), one, 200, R"({"songName":"Two"})"},
      {"song removed", "songs/one.json", "", callback(), one, 404, ""},
      {"song back", "songs/one.json", R"({"songName":"Three"})", base() + "/songs/one.json", "", 200,
       R"({"songName":"Three"})"},
      {"config rewritten", "config.json", R"({"DBSPEED":"7"})", base() + "/config", "", 200, R"({"DBSPEED":"7"})"},
  };
  // Each file read once first, so every step below is a change to a file already kept.
  age_files();
  send(callback(), all);
  send(callback(), one);
  send(base() + "/config", "", false);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.content.empty()) std::filesystem::remove(root_ / step.file);
    else write(step.file, step.content);
    const auto r = send(step.url, step.body, !step.body.empty());
    EXPECT_EQ(r.status, step.status);
    if (!step.expected.empty()) {
      EXPECT_EQ(r.body, step.expected);
    }
  }
  // A file swapped for a new one by a rename, as editors and tools save.
  write("songs/one.json.new", R"({"songName":"Renamed"})");
  // The rename replaces the existing song in one step, so the path now leads to another file
  // instead of to the old one with new contents.
  std::filesystem::rename(root_ / "songs/one.json.new", root_ / "songs/one.json");
  EXPECT_EQ(send(callback(), one).body, R"({"songName":"Renamed"})");
}

// The same value is accepted as the text "9.5" and refused as the number 9.5, with a 500 instead
// of a partial config.
TEST_F(ReferenceServerTest, ConfigMustBeAnObjectOfTexts) {
  EXPECT_EQ(send(base() + "/config", "", false).body, R"({"DBSPEED":"9.5"})");
  write("config.json", R"({"DBSPEED":9.5})");
  engine::LogCapture logs;
  EXPECT_EQ(send(base() + "/config", "", false).status, 500);
}

TEST(ConstantTimeCompare, EqualOnlyWhenEveryByteAndTheLengthMatch) {
  EXPECT_TRUE(equal_in_constant_time("abc", "abc"));
  EXPECT_TRUE(equal_in_constant_time("", ""));
  EXPECT_FALSE(equal_in_constant_time("abc", "abd"));
  // Four bytes against three: a comparison that stopped at the zero byte would call them equal.
  EXPECT_FALSE(equal_in_constant_time(std::string("abc\0", 4), "abc"));
  EXPECT_FALSE(equal_in_constant_time("", "a"));
}

}  // namespace
