#pragma once
// Permissions: run-time permissions the device may ask the player for. Main thread only; the
// answer to a request may come frames later, while the player decides.
#include <functional>

namespace engine {

enum class Permission { WRITE_EXTERNAL_STORAGE };

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool is_granted(Permission permission) const = 0;
  // Asks the player; exactly one of `allowed` or `denied` runs (either may be empty).
  virtual void request(Permission permission, std::function<void()> allowed, std::function<void()> denied) = 0;
};

// The desktop stand-in: everything is granted already.
class LocalPermissions : public Permissions {
 public:
  bool is_granted(Permission) const override { return true; }
  void request(Permission, std::function<void()> allowed, std::function<void()>) override {
    if (allowed) allowed();
  }
};

// The permissions the game asks: the desktop stand-in unless a test or the app installs others
// (not owned; nullptr puts the stand-in back).
inline Permissions*& installed_permissions() {
  static Permissions* p = nullptr;
  return p;
}
inline Permissions& permissions() {
  static LocalPermissions stand_in;
  return installed_permissions() ? *installed_permissions() : stand_in;
}
inline void set_permissions(Permissions* p) { installed_permissions() = p; }

}  // namespace engine
