#pragma once
// The services' user-facing texts, in one table so a wording change or a translation is one place.

namespace service_texts {

/* BALL STORE */
inline constexpr const char* TEXT_LOCKED = "Locked";
inline constexpr const char* TEXT_SELECTED = "Selected";
inline constexpr const char* TEXT_OWNED = "Owned";

/* RATE POPUP */
inline constexpr const char* RATE_ENJOY_QUESTION = "Bạn yêu quí có thích trò chơi này hay cần thêm bài hát không?";
inline constexpr const char* RATE_LIKE_QUESTION = "Hãy bình luận trên trang ứng dụng giúp mình nhé?";
inline constexpr const char* RATE_DONT_LIKE_QUESTION = "Méo thích thì thôi :))";
inline constexpr const char* RATE_ENJOY_YES = "Có chứ <3";
inline constexpr const char* RATE_ENJOY_NO = "Ghét vãi";
inline constexpr const char* RATE_LIKE_YES = "Ngay và luôn";
inline constexpr const char* RATE_LIKE_NO = "Biến !!!";
inline constexpr const char* RATE_DONT_LIKE_YES = "Ok, sure";
inline constexpr const char* RATE_DONT_LIKE_NO = "No, thanks";

/* HOUSE ADVERT */
inline constexpr const char* TEXT_HOUSE_AD_NAME = "Tapfall";
inline constexpr const char* TEXT_HOUSE_AD_DESCRIPTION = "More songs to play, free";
inline constexpr const char* TEXT_HOUSE_AD_DOWNLOAD = "Download";
inline constexpr const char* TEXT_HOUSE_AD_CLOSE = "X";

}  // namespace service_texts
