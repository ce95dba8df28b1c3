#pragma once
// The shared screens' user-facing texts, in one table so a wording change or a translation is one place.

namespace ui_texts {

/* LOADING SCREEN */
inline constexpr const char* TEXT_LOADING_TITLE = "Tapfall";
inline constexpr const char* TEXT_LOADING_TAGLINE = "tap on the beat";

/* SONG DOWNLOAD */
inline constexpr const char* TEXT_DOWNLOAD_HINT = "Downloading the song - Back to cancel";

/* DIALOGUE BOX */
inline constexpr const char* NAME_NEXT_LINE = "Next line";

}  // namespace ui_texts
