#pragma once
// The menus' user-facing texts, in one table so a wording change or a translation is one place.

namespace menu_texts {

/* HOME */
inline constexpr const char* TEXT_HOME_TITLE = "Tapfall";
inline constexpr const char* TEXT_HOME_SUBTITLE = "Tap on the beat";
inline constexpr const char* TEXT_HOME_PLAY = "Play";

/* MODE SELECTION AND WEEK PANEL */
inline constexpr const char* TEXT_CHOOSE_MODE = "Choose a mode";
inline constexpr const char* TEXT_FREE_PLAY = "Free play";
inline constexpr const char* TEXT_STORY_MODE = "Story mode";
inline constexpr const char* TEXT_DIFFICULTY = "Difficulty";
inline constexpr const char* TEXT_LOCKED = "Locked";
inline constexpr const char* TEXT_START = "Start";
inline constexpr const char* TEXT_CLOSE = "Close";

/* CATALOGUE MENU */
inline constexpr const char* TEXT_MUSIC_ON = "Music: On";
inline constexpr const char* TEXT_MUSIC_OFF = "Music: Off";
inline constexpr const char* TEXT_SOUND_ON = "Sound: On";
inline constexpr const char* TEXT_SOUND_OFF = "Sound: Off";
inline constexpr const char* TEXT_OPPONENT_NOTES_ON = "Rival: On";
inline constexpr const char* TEXT_OPPONENT_NOTES_OFF = "Rival: Off";
inline constexpr const char* TEXT_BOTTOM_SONG = "Bài hát: ";
inline constexpr const char* TEXT_BOTTOM_BEST = "Điểm cao: ";
inline constexpr const char* TOAST_NETWORK = "Mạng làm sao thế nhể, vui lòng thử lại sau!";

/* HOME SCREEN */
inline constexpr const char* TOAST_SHARED_DATA_FOLDER =
    "Another copy of the game is open on this progress: close one of them to be sure nothing is lost";

/* SONG ROW */
inline constexpr const char* TEXT_UNLOCKED_HINT = "Difficulty";
inline constexpr const char* TEXT_LOCKED_HINT = "Watch ads to unlock song";
inline constexpr const char* TOAST_FAVOURITE_REMOVED = "Xoá khỏi yêu thích!";
inline constexpr const char* TOAST_FAVOURITE_ADDED = "Thêm bài hát vào yêu thích thành công !";
inline constexpr const char* TOAST_NO_ADS = "No ads! Please try again later!";
inline constexpr const char* TOAST_UNLOCKED = "Unlock song success!";

/* CHARACTER SWAP */
inline constexpr const char* TOAST_SKIPPED = "You skip ads! Finish ads to unlock character!";

/* SONG LIST */
inline constexpr const char* TOAST_ONLINE = "Cần mạng để chơi bài hát trong khu vực này !!!";
inline constexpr const char* TOAST_NEW_SONGS = "New songs update!!!";

/* SCREENS */
inline constexpr const char* NOTICE_ROW_TEXT =
    "Earn 3 stars on a song above, or watch an advert, to open the songs below";
inline constexpr const char* SEARCH_EMPTY_TEXT = "No song or singer matches your search";

}  // namespace menu_texts
