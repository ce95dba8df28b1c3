/*
 * Holds the menu wording as compile-time constants, which the scene builders hand to labels,
 * buttons and accessible names. Being inline, each constant is one object shared by every source
 * file that includes the header. On mode selection the words double as handles for scripts and
 * screen readers, so rewording one can change how a control is found as well as what the player
 * sees.
 */
#pragma once
// The menus' user-facing texts, in one table so a wording change or a translation is one place.

namespace menu_texts {

/* HOME */
inline constexpr const char* TEXT_HOME_TITLE = "Tapfall";
inline constexpr const char* TEXT_HOME_SUBTITLE = "Tap on the beat";
inline constexpr const char* TEXT_HOME_PLAY = "Play";

/* MODE SELECTION AND WEEK PANEL */
inline constexpr const char* TEXT_CHOOSE_MODE = "Choose a mode";
// Used twice on mode selection: as the visible label under the picture button and as that button's
// accessible name, so the two cannot drift apart.
inline constexpr const char* TEXT_FREE_PLAY = "Free play";
// Serves three places: the mode's label, its button's accessible name and the heading of the week
// panel.
inline constexpr const char* TEXT_STORY_MODE = "Story mode";
inline constexpr const char* TEXT_DIFFICULTY = "Difficulty";
inline constexpr const char* TEXT_LOCKED = "Locked";
inline constexpr const char* TEXT_START = "Start";
// Shared by the week panel and the ball store, both on a 220 x 70 button at font size 30; a longer
// translation has to fit there.
inline constexpr const char* TEXT_CLOSE = "Close";
// Display text only: the difficulty picker names its nodes with its own literals, so translating
// these three leaves the node names alone. The picker lists them easiest first and pairs them with
// its colours by index.
inline constexpr const char* TEXT_EASY = "Easy";
inline constexpr const char* TEXT_NORMAL = "Normal";
inline constexpr const char* TEXT_HARD = "Hard";
// Accessible names for arrows that show only a picture: this one goes with
// SelectMode::PreviousMode, the next with NextMode.
inline constexpr const char* NAME_EASIER = "Easier";
inline constexpr const char* NAME_HARDER = "Harder";
inline constexpr const char* NAME_PREVIOUS_WEEK = "Previous week";
inline constexpr const char* NAME_NEXT_WEEK = "Next week";

/* BALL STORE */
inline constexpr const char* TEXT_BALL_STORE = "Ball store";
// Right-aligned next to a separate, left-aligned text that holds the count, so no number is ever
// joined to this string.
inline constexpr const char* TEXT_DIAMONDS = "Diamonds:";

/* CATALOGUE MENU */
inline constexpr const char* TEXT_SONGS_TITLE = "Songs";
inline constexpr const char* TEXT_HELP = "?";
inline constexpr const char* TEXT_OPPONENT_NOTES = "VS";
inline constexpr const char* NAME_BACK = "Back";
inline constexpr const char* NAME_SOUND = "Sound";
inline constexpr const char* NAME_MUSIC = "Music";
inline constexpr const char* TEXT_TAB_ALL = "All";
inline constexpr const char* TEXT_TAB_FAVOURITE = "Favourite";
inline constexpr const char* TEXT_TAB_ONLINE = "Online";
inline constexpr const char* TEXT_TAB_NEW = "New";
inline constexpr const char* NAME_SEARCH_FIELD = "Search field";
inline constexpr const char* TEXT_SEARCH_PLACEHOLDER = "Search a song or a singer";
inline constexpr const char* TEXT_SEARCH = "Search";
inline constexpr const char* TEXT_LINK_STORE = "Store";
inline constexpr const char* TEXT_LINK_SUPPORT = "Support";
inline constexpr const char* TEXT_LINK_OUR_GAMES = "Our games";
inline constexpr const char* TEXT_LINK_RANKS = "Ranks";
inline constexpr const char* TEXT_MUSIC_ON = "Music: On";
inline constexpr const char* TEXT_MUSIC_OFF = "Music: Off";
inline constexpr const char* TEXT_SOUND_ON = "Sound: On";
inline constexpr const char* TEXT_SOUND_OFF = "Sound: Off";
inline constexpr const char* TEXT_OPPONENT_NOTES_ON = "Rival: On";
inline constexpr const char* TEXT_OPPONENT_NOTES_OFF = "Rival: Off";
// The trailing space belongs to the text: a name joined straight after it stays apart from the
// colon. The accented letters need this header read and compiled as UTF-8.
inline constexpr const char* TEXT_BOTTOM_SONG = "Bài hát: ";
inline constexpr const char* TEXT_BOTTOM_BEST = "Điểm cao: ";
// A toast sent through ShowMenuToast is logged and kept word for word, so a script that compares
// against MenuToasts should use the constant, not a copy of the wording.
inline constexpr const char* TOAST_NETWORK = "Mạng làm sao thế nhể, vui lòng thử lại sau!";

/* HOME SCREEN */
inline constexpr const char* TOAST_SHARED_DATA_FOLDER =
    "Another copy of the game is open on this progress: close one of them to be sure nothing is lost";

/* SONG ROW */
inline constexpr const char* NAME_SING_OWN_PART = "Sing your part";
inline constexpr const char* NAME_SING_RIVAL_PART = "Sing the rival's part";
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

/* NEW SONG POPUP */
inline constexpr const char* TEXT_NEW_SONG_HEADING = "New song unlocked!";
// Kept apart from TEXT_HOME_PLAY although the word is the same, so either button can be reworded
// alone.
inline constexpr const char* TEXT_NEW_SONG_PLAY = "Play";
inline constexpr const char* TEXT_NEW_SONG_LATER = "Later";

/* TUTORIAL */
inline constexpr const char* TEXT_TUTORIAL_HEADING = "How to play";
inline constexpr const char* TEXT_TUTORIAL_NEXT = "Next";
// One line per step, in the order the step pictures are shown.
inline constexpr const char* TEXT_TUTORIAL_STEPS[] = {
    "Tap a box as it reaches the line in its lane", "Hold a long box until its tail has passed",
    "Every miss drains your health bar", "Finish a song to earn up to three stars"};

/* SCREENS */
inline constexpr const char* NOTICE_ROW_TEXT =
    "Earn 3 stars on a song above, or watch an advert, to open the songs below";
inline constexpr const char* SEARCH_EMPTY_TEXT = "No song or singer matches your search";

}  // namespace menu_texts
