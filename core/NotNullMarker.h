#pragma once
// NotNullMarker: marks a reference field that must be set in the scene. `option` is free for
// whoever checks the marks; nothing reads it yet.
#include "core/Reflection.h"

class NotNullMarker : public FieldMarker {
 public:
  explicit NotNullMarker(bool option = false) : option(option) {}

  bool option = false;
};
