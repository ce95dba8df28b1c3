/*
 * Builds the send intent separately from launching it, so the same intent can be made without
 * opening the chooser.
 */
#include "services/AndroidShareBridge.h"

engine::AndroidIntent AndroidShareBridge::MakeShareIntent(const std::string& text, const std::string& imagePath) {
  engine::AndroidIntent intent;
  intent.action = ACTION_SEND;
  // A picture decides the type even when text is given too; the text then travels as an extra.
  intent.type = imagePath.empty() ? TYPE_TEXT : TYPE_IMAGE;
  if (!text.empty()) intent.put_extra(EXTRA_TEXT, text);
  if (!imagePath.empty()) intent.put_extra(EXTRA_STREAM, engine::file_uri(imagePath));
  return intent;
}

void AndroidShareBridge::ShareTextAndImage(const std::string& text, const std::string& imagePath) {
  engine::android_bridge().start_chooser(MakeShareIntent(text, imagePath), "");
}
