#pragma once
// The round's and the results screen's user-facing texts, in one table so a wording change or a translation is one
// place.

namespace round_texts {

/* GameResult */
inline constexpr const char* TEXT_SCORE = "Điểm: ";
inline constexpr const char* TEXT_HIGH_SCORE = "Điểm cao: ";
inline constexpr const char* TEXT_SPEED = "Tốc độ: x";
inline constexpr const char* TEXT_RANK_WAITING = "...";

/* RoundEndMenu */
inline constexpr const char* TEXT_NEXT = "Tiếp tục";
inline constexpr const char* TEXT_HOME = "Về trang chủ";

/* HighScore */
inline constexpr const char* LABEL_PREFIX = "Highscore: ";

}  // namespace round_texts
