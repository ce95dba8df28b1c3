#pragma once
// IphoneXDetector: whether the device is the notched tall phone that IphoneXTop and
// IphoneXBottom make room for. This build runs on no such device: always false.
namespace IphoneXDetector {
inline bool IsIphoneX() { return false; }
}  // namespace IphoneXDetector
