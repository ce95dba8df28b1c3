#pragma once
// ImageAnimate: flips a user-interface Image and/or a SpriteRenderer on its own object through a
// list of sprites, one every timeChange seconds of scaled time (at most one frame per engine
// frame; the rest carries over). A played sequence shows frame 0 one timeChange after Play();
// a one-shot ends on its last frame, a loop starts again at frame 0. The tap line's lane
// feedback sets isLoop (held notes) or clears it (taps, misses) before calling Play().
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

class ImageAnimate : public engine::Component {
 public:
  /* FIELDS (the first four set by the scene's author) */
  std::vector<engine::Sprite> spriteList;
  float timeChange = 0;  ///< seconds per frame; 0 or less: nothing moves
  bool isLoop = true;
  bool autoPlay = true;                                   ///< Play() at start
  engine::Handle<engine::Image> image;                    ///< weak: found at start on this object
  engine::Handle<engine::SpriteRenderer> spriteRenderer;  ///< weak: found at start on this object
  float timer = 0;
  int frameIndex = 0;  ///< number of the next frame
  bool isPlaying = false;

  // Restarts from the first frame.
  void Play();
  // Stops and shows the last frame at once (nothing to show with an empty list).
  void Stop();

 protected:
  void on_start() override;
  void on_update() override;

 private:
  void FindTargets();
  void ShowFrame(int index);
  bool warnedEmpty_ = false;
};
