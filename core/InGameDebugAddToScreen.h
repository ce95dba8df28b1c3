#pragma once
// InGameDebugAddToScreen: an empty component that scenes may carry; it has no fields or
// behaviour of its own.
#include "engine/scene/component.h"

class InGameDebugAddToScreen : public engine::Component {};
