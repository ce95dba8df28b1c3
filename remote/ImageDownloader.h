#pragma once
// ImageDownloader: the game's dealings with downloaded files in the per-user data folder.
//
// Callers name files the way the downloads store them, "/" + song id + ".json": the leading "/"
// only separates the name from the folder, so "/abc.json" and "abc.json" are the same file. A
// name that could leave the data folder (".." parts, backslashes, characters outside ids) is
// refused by the file layer with a logged error and reads as missing.
// Everything here is static and runs on the main thread.
#include <string>
#include <string_view>

class ImageDownloader {
 public:
  /* DEVICE FILES */

  // True when a file exists under the data folder at `path`; a missing or refused name is false.
  static bool isFileExist(std::string_view path);
  // The whole text of the data-folder file at `path`; "" after an information line naming the
  // file when it is missing or cannot be read.
  static std::string loadText(std::string_view path);
};
