#pragma once
// The services' user-facing texts, in one table so a wording change or a translation is one place.

namespace service_texts {

/* BALL STORE */
inline constexpr const char* TEXT_LOCKED = "Locked";
inline constexpr const char* TEXT_SELECTED = "Selected";

}  // namespace service_texts
