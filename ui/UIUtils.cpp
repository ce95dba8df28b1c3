/*
 * Places template copies in the scene tree and fills raw images with fetched pictures. The Spawn
 * forms all lead to one that makes a detached copy, resets it and hands it to AttachToParent.
 * ImageLoad is a coroutine: it starts a request, waits for the response callback to mark a shared
 * result as done, then applies the picture. A LoadGuard in its frame releases the request and the
 * busy overlay on every way out.
 */
#include "ui/UIUtils.h"

#include <memory>

#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "ui/AlphaLoading.h"
#include "ui/UiWebClient.h"

namespace UIUtils {
namespace {

constexpr const char* TAG = "UIUtils";

bool nearlyEqual(engine::Vec2 a, engine::Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < 9.99999944e-11f;
}

// Ends the busy overlay and drops the request however the routine leaves: finished, stopped by
// its owner, or destroyed with it.
struct LoadGuard {
  bool overlay = false;
  // Zero means there is nothing to cancel.
  engine::RequestId request = 0;
  ~LoadGuard() { end(); }
  // May be called more than once: each part is reset after its release, so the destructor does
  // nothing after an early end().
  void end() {
    if (request)
      if (engine::WebClient* client = UiWebClient::Client()) client->cancel(request);
    request = 0;
    if (overlay)
      if (AlphaLoading* loading = AlphaLoading::Current()) loading->EndLoading();
    overlay = false;
  }
};

}  // namespace

engine::Node* Spawn(const std::string& templateName, engine::Node* parent) {
  return Spawn(templateName, {0, 0, 0}, {1, 1, 1}, parent, true);
}

engine::Node* Spawn(const std::string& templateName, engine::Vec3 position, engine::Vec3 scale, engine::Node* parent,
                    bool keepWorldPosition) {
  if (!engine::has_template(templateName)) {
    engine::log_error(TAG, "Spawn: no template named \"" + templateName + "\"");
    return nullptr;
  }
  engine::Node* copy = engine::instantiate(templateName, nullptr);
  if (!copy) return nullptr;
  // Drops the position and rotation the template gave its root, so the copy starts from a known
  // placement.
  copy->transform().set_position({0, 0, 0});
  copy->transform().set_local_rotation(0);
  return AttachToParent(copy, position, scale, parent, keepWorldPosition);
}

engine::Node* AttachToParent(engine::Node* instance, engine::Vec3 position, engine::Vec3 scale, engine::Node* parent,
                             bool keepWorldPosition) {
  if (!instance) return nullptr;
  const engine::Vec3 world = instance->transform().position();
  instance->set_parent(parent);
  // The engine's re-parenting keeps local values; keeping the world placement is done here.
  if (keepWorldPosition && !instance->rect_transform()) instance->transform().set_position(world);
  instance->transform().set_local_scale(scale);
  if (engine::RectTransform* rt = instance->rect_transform()) {
    // A layout rectangle uses only x and y of the position; z is ignored.
    rt->anchored_position = {position.x, position.y};
    if (nearlyEqual(rt->anchor_max, {1, 1}) && nearlyEqual(rt->anchor_min, {0, 0})) rt->size_delta = {0, 0};
  } else {
    instance->transform().set_local_position(position);
  }
  return instance;
}

// A width of 300 for a 600 x 400 picture gives 300 / 600 * 400 = 200. A picture without width
// gives 0 instead of a division by zero.
float PreferredHeight(float width, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0) return 0;
  return width / static_cast<float>(pictureWidth) * static_cast<float>(pictureHeight);
}

engine::Routine ImageLoad(engine::Handle<engine::RawImage> rawImage, std::string imagePath,
                          std::function<void()> completeCb, std::function<void()> failCb, bool showLoading) {
  struct Result {
    bool done = false;
    bool ok = false;
    std::string error;
    std::shared_ptr<engine::RgbaImage> picture;
  };
  // Shared with the response callback, so the callback can still write to it if the routine's
  // frame has been destroyed.
  auto result = std::make_shared<Result>();
  LoadGuard guard;
  engine::WebClient* client = UiWebClient::Client();
  if (!client) {
    engine::log_error(TAG, "ImageLoad: no web client; cannot fetch " + imagePath);
    if (failCb) failCb();
    co_return;
  }
  engine::WebRequest request;
  request.url = imagePath;
  // Dividing by 1000.0 keeps fractions of a second; 1500 ms would become 1.5.
  request.timeout_seconds = GameConstants::LOADING_TIMEOUT_MS / 1000.0;
  request.decode_picture = true;
  guard.request = client->get(request, [result](const engine::WebResponse& r) {
    result->done = true;
    result->ok = r.ok() && r.picture && !r.picture->empty();
    result->error = r.error_text.empty() ? ("status " + std::to_string(r.status)) : r.error_text;
    // The response is only borrowed during the callback, so the picture is copied out for the
    // routine to use after it resumes.
    if (result->ok) result->picture = std::make_shared<engine::RgbaImage>(*r.picture);
  });
  if (showLoading)
    if (AlphaLoading* loading = AlphaLoading::Instance()) {
      loading->StartLoading();
      // Set only after this routine has started the overlay, so the guard never ends one it did
      // not start.
      guard.overlay = true;
    }
  // Named, not a temporary: GCC 12 destroys a lambda temporary inside co_await twice.
  std::function<bool()> answered = [result] { return result->done; };
  engine::WaitAwaiter untilAnswered = engine::wait_until(answered);
  co_await untilAnswered;
  guard.request = 0;  // answered: nothing to cancel
  // The overlay ends before either callback runs, so a callback that starts another load does not
  // have its overlay ended by this guard.
  guard.end();
  if (!result->ok) {
    engine::log_warning(TAG, "picture " + imagePath + " not loaded: " + result->error);
    if (failCb) failCb();
    co_return;
  }
  engine::RawImage* image = rawImage.get();
  if (!image) co_return;  // the control went while the picture came
  image->texture = engine::TextureRef{};
  image->texture.pixels = result->picture;
  // Only the height changes; the control's present width is the fixed side.
  if (engine::RectTransform* rt = image->node()->rect_transform())
    rt->size_delta.y = PreferredHeight(rt->size_delta.x, result->picture->width, result->picture->height);
  if (completeCb) completeCb();
}

}  // namespace UIUtils
