#pragma once
// StringUtils: the game's text helpers. The interface is written in Vietnamese, so search keys
// need the accents taken off, scores need thousands grouping, and the fixed interface texts
// live here under their names.
//
// All text is UTF-8 and handled by code point. Bytes that are not valid UTF-8 never reach the
// output: each ill-formed sequence becomes one U+FFFD (the usual "maximal subpart" rule) and a
// warning is logged, so a broken name from the server still yields a usable, valid key.
// The text functions are static and stateless; call them from the main thread. Placed on a scene
// object, the component fills its labels with the names of their scene objects when it starts
// (static labels are authored as object names).
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text.h"

class StringUtils : public engine::Component {
 public:
  /* LABELS (set in the scene) */
  std::vector<engine::Handle<engine::Text>> translateText;

  /* ACCENTS */

  // Replaces each of the 67 accented Vietnamese letters (á … ỵ, đ) and their upper-case forms by
  // the plain letter; every other code point, including combining marks, is kept. Same number of
  // code points out as in.
  static std::string ConvertStringToUnUnicode(const std::string& text);

  // Decomposes accented Latin letters (Latin-1, Extended-A/B, Extended Additional), drops every
  // combining mark U+0300–U+036F and maps đ/Đ to d/D. Other characters are kept as they are.
  static std::string convertToUnSign3(const std::string& text);

  /* LETTER CASE */

  // Upper-cases letters, accented Latin ones included: a-z, Latin-1 (à -> À, ÿ -> Ÿ), Latin
  // Extended-A (ă, đ, ĩ, ũ ...), ơ and ư, and Latin Extended Additional (ạ ... ỹ). Letters
  // without a single capital (ß) and every other character are kept.
  static std::string ToUpper(const std::string& text);

  /* NUMBERS */

  // The value rounded to the nearest whole number (halves away from zero) in groups of three,
  // e.g. "-1,234,567". The separator is the locale's (LC_NUMERIC, which std::locale::global also
  // sets) if it gives a valid non-empty one, "," otherwise. NaN and infinities give "0"; values
  // past the int64 range are clamped to it.
  static std::string getNumberDot(double value);
  // Same, with an explicit group separator ("." for the Vietnamese form; "" for no grouping).
  static std::string getNumberDot(double value, std::string_view separator);

  /* INTERFACE TEXTS */

  static constexpr const char* NOTICE_ERROR_WRONG = "Mạng làm sao thế nhể, vui lòng thử lại sau!";
  static constexpr const char* NOTICE_RQ_SUCCESS = "Uầy, Thành công rồi!";
  static constexpr const char* TEXT_INFORM_NO_HAVE_SONG_ORDER = "Chẳng ai thèm yêu cầu bài hát cả :(";
  static constexpr const char* TEXT_INFORM_VIEW_ADS_TO_VOTE =
      "Yêu cầu này cần có quảng cáo\nNhạc sĩ cũng phải ăn cơm, không có tiền lấy gì ra nhạc?";
  static constexpr const char* TEXT_VOTE_INFO = "Điền thông tin vào nhé!\nMuốn thêm sớm thì yêu cầu nhiều vào!";
  static constexpr const char* TEXT_INFORM_VIEW_ADS_TO_VOTE_2 =
      "Chú ý: Yêu cầu này cần có quảng cáo\nKhông yêu cầu thì đòi có nhạc mới sao?";
  static constexpr const char* TEXT_INFORM_SONG_NAME_REQUIRE = "Ơ chưa điền thông tin bài hát thì yêu cầu cái gì?";
  static constexpr const char* TEXT_CONFIRM_PLAY_NEXT_ROUND = "Dám chơi vòng tiếp không? Tốc độ cao lắm đó";
  static constexpr const char* TEXT_INFORM_RANK_EMPTY = "Chưa có ai vào được bảng xếp hạng cả!";

 protected:
  void on_start() override;
};
