#pragma once
// AndroidShareBridge: opens Android's share chooser for a text and a picture file. The intent is
// a SEND of "image/png" when there is a picture (else "text/plain"), with the text and the
// picture's file address as extras only when each is given, started through a chooser with an
// empty title from the current activity. Main thread only.
#include <string>

#include "engine/services/share.h"

class AndroidShareBridge {
 public:
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";
  static constexpr const char* TYPE_IMAGE = "image/png";
  static constexpr const char* TYPE_TEXT = "text/plain";

  // The intent that shares `text` and the picture at `imagePath` (either may be empty).
  static engine::AndroidIntent MakeShareIntent(const std::string& text, const std::string& imagePath);
  // Starts the chooser for that intent.
  static void ShareTextAndImage(const std::string& text, const std::string& imagePath);
};
