#pragma once
// UIUtils: copies of templates placed under a parent, and pictures loaded into raw images.
//
// Templates are the engine's registered templates (by name). Spawn builds a copy at the world
// origin, then AttachToParent places it: parent first, then scale, then position, so the position
// is always read in the new parent's space. A copy whose layout rectangle stretches over its
// parent (anchors (0, 0) and (1, 1)) gets size delta (0, 0) and so fills the parent exactly.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace UIUtils {

/* SPAWNING */
// Form 1: at (0, 0, 0), scale 1, keeping the world placement. nullptr (logged) for an unknown template.
engine::Node* Spawn(const std::string& templateName, engine::Node* parent);
// Form 2.
engine::Node* Spawn(const std::string& templateName, engine::Vec3 position, engine::Vec3 scale, engine::Node* parent,
                    bool keepWorldPosition);
// Forms 3 to 5: the copy's T, or nullptr when the copy's root has none (the copy stays).
template <class T>
T* Spawn(const std::string& templateName, engine::Vec3 position, engine::Vec3 scale, engine::Node* parent,
         bool keepWorldPosition) {
  engine::Node* copy = Spawn(templateName, position, scale, parent, keepWorldPosition);
  return copy ? copy->get_component<T>() : nullptr;
}
template <class T>
T* Spawn(const std::string& templateName, engine::Vec3 position, engine::Node* parent, bool keepWorldPosition) {
  return Spawn<T>(templateName, position, {1, 1, 1}, parent, keepWorldPosition);
}
template <class T>
T* Spawn(const std::string& templateName, engine::Node* parent, bool keepWorldPosition) {
  return Spawn<T>(templateName, {0, 0, 0}, {1, 1, 1}, parent, keepWorldPosition);
}
// Places `instance` under `parent` (see above) and returns it.
engine::Node* AttachToParent(engine::Node* instance, engine::Vec3 position, engine::Vec3 scale, engine::Node* parent,
                             bool keepWorldPosition);

/* PICTURES */
// The height that keeps a w x h picture's proportions at `width`.
float PreferredHeight(float width, int pictureWidth, int pictureHeight);
// A routine that fetches the picture at `imagePath` (an address the web client takes) into
// `rawImage`, sizing the control's height to keep the picture's proportions at its width, then
// calls `completeCb`; on any failure (including the time limit, GameConstants' loading time-out)
// it calls `failCb` and leaves the control as it was. With showLoading the busy overlay covers the
// wait, and is ended however the routine ends, stopped or destroyed included.
engine::Routine ImageLoad(engine::Handle<engine::RawImage> rawImage, std::string imagePath,
                          std::function<void()> completeCb, std::function<void()> failCb, bool showLoading);

}  // namespace UIUtils
