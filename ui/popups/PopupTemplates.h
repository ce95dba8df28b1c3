#pragma once
// Built-in templates of the standard popup windows, each named after its class:
// "CommonPopupWindow", "YesNoPopupWindow", "SimpleMessagePopupWindow", "ImageMessagePopupWindow".
// Each is a full-screen node: a dark mask that takes taps ("Mask", the backdrop that fades), and
// a centred panel ("Window", the part that slides) with a title, a message and its buttons.
inline constexpr const char* COMMON_POPUP_TEMPLATE = "CommonPopupWindow";

// Registers the four templates (again is harmless).
void RegisterPopupTemplates();
