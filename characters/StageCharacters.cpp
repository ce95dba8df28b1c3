/*
 * Assembles a singer from shared and own parts: one animation controller per character, built on
 * first use, and a new scene node with its own sprite, animator and Character. The controller is a
 * table of clips, states and triggers in which each pose has a state and a trigger of the same
 * name. Names tie the parts together, so a clip, state or trigger renamed here must be renamed
 * wherever it is used.
 */
#include "characters/StageCharacters.h"

#include <array>

#include "engine/render/sprite_renderer.h"

namespace stage_art {

namespace {

constexpr float IDLE_FPS = 6;     // 3 frames: half a second a loop at speed 1
constexpr float SING_FPS = 6;     // a tap pose holds a third of a second
constexpr float RELEASE_FPS = 6;  // the release shows the pose's last frame briefly
// Two frames at 5 per second: a miss pose lasts 0.4 seconds.
constexpr float MISS_FPS = 5;

// Takes `count` frames from `first` on: first 1 and count 1 give frame 1 alone.
engine::AnimationClip Clip(StageCharacter who, std::string name, const std::string& anim, int first, int count,
                           float fps, bool loop) {
  engine::AnimationClip clip;
  clip.name = std::move(name);
  clip.fps = fps;
  clip.loop = loop;
  for (int f = first; f < first + count; ++f) clip.frames.push_back(CharacterFrame(who, anim, f));
  return clip;
}

std::shared_ptr<engine::AnimatorController> BuildController(StageCharacter who) {
  auto c = std::make_shared<engine::AnimatorController>();
  const int idle = c->add_clip(Clip(who, "idle", "idle", 0, IDLE_FRAMES, IDLE_FPS, true));
  // The state refers to its clip by the number add_clip returned. The empty last field names no
  // state to go on to.
  c->states.push_back({"Idle", idle, 1, "IdleSpeed", ""});
  c->default_state = "Idle";
  c->add_trigger("Idle");
  // Starts at 1, so the idle runs at its own rate until the float is set.
  c->add_float("IdleSpeed", 1);
  // A beat restarts the idle only from Idle itself, so a pose is never cut short by the beat.
  c->transitions.push_back({"Idle", "Idle", "Idle"});
  // The state carries the number and the picture the word: n = 2 makes "Sing2" from the "sing_up"
  // frames. The order of DIRECTION_NAMES therefore decides which pose an index shows.
  for (int n = 0; n < 4; ++n) {
    const std::string dir = DIRECTION_NAMES[n];
    const std::string index = std::to_string(n);
    const int sing = c->add_clip(Clip(who, "sing" + index, "sing_" + dir, 0, SING_FRAMES, SING_FPS, false));
    // The hold loops the last sing frame alone, so the pose stands still for as long as the note
    // lasts.
    const int hold = c->add_clip(Clip(who, "hold" + index, "sing_" + dir, SING_FRAMES - 1, 1, SING_FPS, true));
    // The same single frame without the loop: it ends after a sixth of a second and lets the state
    // go on to Idle.
    const int release =
        c->add_clip(Clip(who, "release" + index, "sing_" + dir, SING_FRAMES - 1, 1, RELEASE_FPS, false));
    const int miss = c->add_clip(Clip(who, "miss" + index, "miss_" + dir, 0, MISS_FRAMES, MISS_FPS, false));
    const std::array<std::pair<std::string, int>, 4> poses = {{{"Sing" + index, sing},
                                                               {"SingLongStart" + index, hold},
                                                               {"SingLongEnd" + index, release},
                                                               {"MissTap" + index, miss}}};
    for (const auto& [name, clip] : poses) {
      // Searching back from position 0 matches only at the start of the name, so this is true for
      // "SingLongStart2" but not for "Sing2" or "SingLongEnd2".
      const bool held = name.rfind("SingLongStart", 0) == 0;
      // A held pose names no following state and waits for another trigger; the others return to
      // Idle when their clip ends.
      c->states.push_back({name, clip, 1, "", held ? "" : "Idle"});
      c->add_trigger(name);
      // The empty source stands for any state, so a new note can cut into a pose that is still
      // playing.
      c->transitions.push_back({"", name, name});
    }
  }
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CharacterController(StageCharacter who) {
  // The first call builds all three, and later calls share them. They are const because every
  // singer of a kind uses the same one.
  static const std::array<std::shared_ptr<const engine::AnimatorController>, 3> controllers = {
      BuildController(StageCharacter::JUNO), BuildController(StageCharacter::VEX),
      BuildController(StageCharacter::BIP)};
  // The enumerator's value is the array position, so the order above must stay that of
  // StageCharacter.
  return controllers[static_cast<size_t>(who)];
}

Character* CreateStageCharacter(engine::Node* parent, StageCharacter who, const std::string& name, engine::Vec3 local,
                                int sortingOrder) {
  engine::Node* node = engine::create_node(name, parent);
  node->transform().set_local_position(local);
  // The sprite first: the animator and the character look it up when they are added.
  auto* sprite = node->add_component<engine::SpriteRenderer>();
  // Gives the sprite a picture before the animator has played anything.
  sprite->sprite = CharacterFrame(who, "idle", 0);
  sprite->sorting_order = sortingOrder;
  auto* animator = node->add_component<engine::Animator>();
  animator->set_controller(CharacterController(who));
  auto* character = node->add_component<Character>();
  character->animator = animator;
  // This is the clip's name in lower case, not the state "Idle".
  character->idleClip = "idle";
  character->icon = CharacterIcon(who);
  character->iconDie = CharacterIconDie(who);
  character->offsetShowCam = 1.2f;
  return character;
}

}  // namespace stage_art
