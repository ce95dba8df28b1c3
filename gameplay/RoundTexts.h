#pragma once
// The round's and the results screen's user-facing texts, in one table so a wording change or a translation is one
// place.

namespace round_texts {

/* RESULTS AND REVIVAL OFFER */
inline constexpr const char* TEXT_SCORE = "Điểm: ";
inline constexpr const char* TEXT_HIGH_SCORE = "Điểm cao: ";
inline constexpr const char* TEXT_SPEED = "Tốc độ: x";
inline constexpr const char* TEXT_RANK_WAITING = "...";
inline constexpr const char* TEXT_RANK_LABEL = "Xếp hạng";
inline constexpr const char* TEXT_REVIVAL_TITLE = "Hồi sinh?";
inline constexpr const char* TEXT_REVIVAL_HINT = "Xem quảng cáo để chơi lại bài này";
inline constexpr const char* TEXT_REVIVAL_BUTTON = "Hồi sinh";

/* ROUND END MENU (its two labels also name the results buttons) */
inline constexpr const char* TEXT_NEXT = "Tiếp tục";
inline constexpr const char* TEXT_HOME = "Về trang chủ";

/* BEST SCORE VIEW */
inline constexpr const char* LABEL_PREFIX = "Highscore: ";

}  // namespace round_texts
