#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

// The accented letters as the search keys must fold them, written out independently of the
// code's own table (upper case included) so a typo or a wrong case rule on either side shows.
struct LetterRow {
  char plain;
  const char* lower;
  const char* upper;
};
const LetterRow LETTER_ROWS[] = {
    {'a', "á à ả ã ạ â ấ ầ ẩ ẫ ậ ă ắ ằ ẳ ẵ ặ", "Á À Ả Ã Ạ Â Ấ Ầ Ẩ Ẫ Ậ Ă Ắ Ằ Ẳ Ẵ Ặ"},
    {'d', "đ", "Đ"},
    {'e', "é è ẻ ẽ ẹ ê ế ề ể ễ ệ", "É È Ẻ Ẽ Ẹ Ê Ế Ề Ể Ễ Ệ"},
    {'i', "í ì ỉ ĩ ị", "Í Ì Ỉ Ĩ Ị"},
    {'o', "ó ò ỏ õ ọ ô ố ồ ổ ỗ ộ ơ ớ ờ ở ỡ ợ", "Ó Ò Ỏ Õ Ọ Ô Ố Ồ Ổ Ỗ Ộ Ơ Ớ Ờ Ở Ỡ Ợ"},
    {'u', "ú ù ủ ũ ụ ư ứ ừ ử ữ ự", "Ú Ù Ủ Ũ Ụ Ư Ứ Ừ Ử Ữ Ự"},
    {'y', "ý ỳ ỷ ỹ ỵ", "Ý Ỳ Ỷ Ỹ Ỵ"},
};

std::vector<std::string> split_words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

TEST(StringUtils, ConvertStringToUnUnicodeFoldsTheTableAndKeepsEverythingElse) {
  const TextCase cases[] = {
      {"Đường", "Duong"},
      {"Tiếng Việt", "Tieng Viet"},
      {"", ""},
      {"Plain ASCII, 123!?", "Plain ASCII, 123!?"},
      {"ĐƯỜNG PHỐ Hà Nội", "DUONG PHO Ha Noi"},
      // Letters outside the Vietnamese table are not touched: û, ñ, ç, CJK, emoji.
      {"Crème brûlée ñ ç 日本 😀", "Creme brûlee ñ ç 日本 😀"},
      // A base letter followed by a combining mark is not a table letter.
      {"Vie\u0323\u0302t e\u0301", "Vie\u0323\u0302t e\u0301"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(c.input), c.expected);
  }
}

TEST(StringUtils, ConvertToUnSign3StripsEveryCombiningAccent) {
  const TextCase cases[] = {
      {"Điểm cao", "Diem cao"},
      {"Ước mơ", "Uoc mo"},
      {"Tiếng Việt", "Tieng Viet"},
      {"", ""},
      {"Plain ASCII, 123!?", "Plain ASCII, 123!?"},
      // Decomposed input loses its marks as well.
      {"Vie\u0323\u0302t e\u0301", "Viet e"},
      {"\u0300\u036F", ""},
      {"Crème brûlée à la façade, naïve Ångström", "Creme brulee a la facade, naive Angstrom"},
      // Two levels deep (Ǖ is Ü plus macron) and a base from IPA Extensions (ǯ is ʒ plus caron).
      {"Ǖ ǯ", "U ʒ"},
      // No canonical decomposition: kept as is.
      {"Łódź Straße ø", "Łodz Straße ø"},
      // A combining mark outside U+0300–U+036F stays.
      {"a\u20D7", "a\u20D7"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(StringUtils::convertToUnSign3(c.input), c.expected);
  }
}

TEST(StringUtils, EveryTableLetterFoldsInBothCasesThroughBothFunctions) {
  size_t letters = 0;
  for (const LetterRow& row : LETTER_ROWS) {
    const std::vector<std::string> lower = split_words(row.lower);
    const std::vector<std::string> upper = split_words(row.upper);
    ASSERT_EQ(lower.size(), upper.size());
    const std::string plain_lower(1, row.plain);
    const std::string plain_upper(1, static_cast<char>(row.plain - 'a' + 'A'));
    for (size_t i = 0; i < lower.size(); ++i) {
      SCOPED_TRACE(lower[i] + " / " + upper[i]);
      EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(lower[i]), plain_lower);
      EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(upper[i]), plain_upper);
      EXPECT_EQ(StringUtils::convertToUnSign3(lower[i]), plain_lower);
      EXPECT_EQ(StringUtils::convertToUnSign3(upper[i]), plain_upper);
    }
    letters += lower.size();
  }
  EXPECT_EQ(letters, 67u);
}

TEST(StringUtils, ToUpperRaisesEveryVietnameseLetterAndOtherAccentedLatinLetters) {
  for (const LetterRow& row : LETTER_ROWS) EXPECT_EQ(StringUtils::ToUpper(row.lower), row.upper);
  const TextCase cases[] = {
      {"Lio Vant", "LIO VANT"},
      {"Đức Phúc", "ĐỨC PHÚC"},
      {"Trần Mỹ Hạnh", "TRẦN MỸ HẠNH"},
      {"Björk Guðmundsdóttir", "BJÖRK GUÐMUNDSDÓTTIR"},
      {"Łódź żółć", "ŁÓDŹ ŻÓŁĆ"},
      {"ÿ æ ø œ ŀ", "Ÿ Æ Ø Œ Ŀ"},
      {"straße ÷ 3 × 4", "STRAßE ÷ 3 × 4"},  // ß has no one-letter capital; signs are no letters
      {"ĸ ŉ 日本 ♪", "ĸ ŉ 日本 ♪"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(StringUtils::ToUpper(c.input), c.expected) << c.input;
}

TEST(StringUtils, InterfaceTextsArePrecomposedVietnamese) {
  // If a text were typed in decomposed form, the table would miss its accents and the two
  // functions would disagree.
  const char* texts[] = {
      StringUtils::NOTICE_ERROR_WRONG,
      StringUtils::NOTICE_RQ_SUCCESS,
      StringUtils::TEXT_INFORM_NO_HAVE_SONG_ORDER,
      StringUtils::TEXT_INFORM_VIEW_ADS_TO_VOTE,
      StringUtils::TEXT_VOTE_INFO,
      StringUtils::TEXT_INFORM_VIEW_ADS_TO_VOTE_2,
      StringUtils::TEXT_INFORM_SONG_NAME_REQUIRE,
      StringUtils::TEXT_CONFIRM_PLAY_NEXT_ROUND,
      StringUtils::TEXT_INFORM_RANK_EMPTY,
  };
  engine::LogCapture capture;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(text), StringUtils::convertToUnSign3(text));
  }
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(StringUtils::NOTICE_ERROR_WRONG),
            "Mang lam sao the nhe, vui long thu lai sau!");
}

TEST(StringUtils, IllFormedUtf8BecomesReplacementCharactersWithAWarning) {
  const TextCase cases[] = {
      {"ab\xFF"
       "cd",
       "ab\uFFFDcd"},
      {"\x80", "\uFFFD"},
      // A truncated sequence is one replacement; the byte that cut it short is read afresh.
      {"Vi\xE1\xBB", "Vi\uFFFD"},
      {"\xE1\xBB"
       "á",
       "\uFFFDa"},
      // Overlong form, UTF-16 surrogate, past U+10FFFF.
      {"\xC0\xAF", "\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    for (auto convert : {&StringUtils::ConvertStringToUnUnicode, &StringUtils::convertToUnSign3}) {
      engine::LogCapture capture;
      EXPECT_EQ(convert(c.input), c.expected);
      EXPECT_EQ(capture.count(engine::LogLevel::WARNING, "not valid UTF-8"), 1);
    }
  }
}

TEST(StringUtils, WellFormedTextLogsNothing) {
  engine::LogCapture capture;
  StringUtils::ConvertStringToUnUnicode("Đường \uFFFD 😀");
  StringUtils::convertToUnSign3("Đường \uFFFD 😀");
  EXPECT_TRUE(capture.entries().empty());
}

TEST(StringUtils, GetNumberDotGroupsWholeNumbers) {
  struct NumberCase {
    double value;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const NumberCase cases[] = {
      {1000, "1,000"},
      {100, "100"},
      {-1500, "-1,500"},
      {0, "0"},
      {999, "999"},
      {1234567, "1,234,567"},
      {-999999, "-999,999"},
      // Fractions round to nearest, halves away from zero; a tiny negative loses its sign.
      {1234.6, "1,235"},
      {1234.4, "1,234"},
      {2.5, "3"},
      {-2.5, "-3"},
      {-0.4, "0"},
      // Past int64 clamps to its ends.
      {1e30, "9,223,372,036,854,775,807"},
      {9223372036854775807.0, "9,223,372,036,854,775,807"},
      {-1e30, "-9,223,372,036,854,775,808"},
      {std::nan(""), "0"},
      {inf, "0"},
      {-inf, "0"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(StringUtils::getNumberDot(c.value, ","), c.expected);
  }
}

TEST(StringUtils, GetNumberDotUsesTheGivenSeparator) {
  EXPECT_EQ(StringUtils::getNumberDot(1234567, "."), "1.234.567");
  EXPECT_EQ(StringUtils::getNumberDot(-1500, "."), "-1.500");
  EXPECT_EQ(StringUtils::getNumberDot(1234567, "\u202F"), "1\u202F234\u202F567");
  EXPECT_EQ(StringUtils::getNumberDot(1234567, ""), "1234567");
}

TEST(StringUtils, GetNumberDotFallsBackToACommaWhenTheLocaleHasNoSeparator) {
  // The C locale defines no thousands separator.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  EXPECT_EQ(StringUtils::getNumberDot(1234567), "1,234,567");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(StringUtilsLabels, StartFillsEachLabelWithItsObjectsName) {
  engine::Engine engine;
  engine::Node* a = engine::create_node("Điểm cao");
  auto* labelA = a->add_component<engine::Text>();
  engine::Node* b = engine::create_node("Tiếp tục");
  auto* labelB = b->add_component<engine::Text>();
  labelB->text = "old";
  engine::Node* gone = engine::create_node("gone");
  auto* labelGone = gone->add_component<engine::Text>();
  auto* utils = engine::create_node("Texts")->add_component<StringUtils>();
  utils->translateText = {engine::Handle<engine::Text>(labelA), engine::Handle<engine::Text>(labelGone),
                          engine::Handle<engine::Text>(labelB)};
  engine::destroy(gone);
  auto* empty = engine::create_node("Empty")->add_component<StringUtils>();
  (void)empty;  // an empty list changes nothing and must not fail
  engine.frame(1.0f / 60);
  EXPECT_EQ(labelA->text, "Điểm cao");
  EXPECT_EQ(labelB->text, "Tiếp tục");
}
