#include "gameplay/MapTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/PlaySoundTrigger.h"
#include "characters/AnimatorHandler.h"
#include "characters/StageArt.h"
#include "characters/StageCharacters.h"
#include "core/BuiltInSongs.h"
#include "effects/PlayOnEnable.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/TimeMusicTrigger.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"
#include "ui/DialogBox.h"

namespace {

using stage_art::StageCharacter;

struct MapPlan {
  const char* songId;
  int week;
  bool cheer;    // Bip bounces behind the singers
  bool curtain;  // the round opens with the curtain
};

// Stages follow the catalogue's weeks; every other stage has the cheering creature, and the
// first song opens with the curtain so that an animated start is part of every playthrough.
constexpr MapPlan PLANS[] = {
    {"tutorial", 0, true, true},         {"sunrise_drive", 1, false, false}, {"paper_lanterns", 1, true, false},
    {"neon_tide", 1, false, false},      {"harbor_lights", 2, true, false},  {"clockwork_heart", 2, false, false},
    {"midnight_market", 2, true, false},
};

// Week 0 is the tutorial: it teaches the taps before anyone talks.
constexpr int FIRST_DIALOGUE_WEEK = 1;

constexpr float CURTAIN_FPS = 8;  // 6 frames: the curtain is open after 0.75 s

// Where a stage has the cheering creature, it jumps with a chime once the song has played this
// long: the first cheer of the crowd, early enough that every round reaches it.
constexpr float CHEER_TIME = 8;
constexpr const char* CHEER_POSE = "Sing2";  // the upward pose
constexpr const char* CHEER_CLIP = "Audio/starResult1.wav";
// The curtain opens with a burst of confetti and the confirming chime.
constexpr const char* CURTAIN_SOUND = "se_bt_ok";

// Judgement colours, bright enough to read over every stage.
constexpr engine::Color PERFECT_COLOR = engine::Color::rgba8(255, 220, 60);
constexpr engine::Color GOOD_COLOR = engine::Color::rgba8(90, 230, 120);
constexpr engine::Color COOL_COLOR = engine::Color::rgba8(80, 190, 255);
constexpr engine::Color BAD_COLOR = engine::Color::rgba8(240, 90, 110);
// The judgement on the heads-up band (GameUI.h): the word under the health bar, the combo under
// the word, both above the band's lower edge (reference units from the safe area's top).
constexpr engine::Vec2 COMBO_AT{0, -274};
constexpr engine::Vec2 WORD_ABOVE_COMBO{0, 52};
constexpr int WORD_SIZE = 48, COMBO_SIZE = 30;

std::shared_ptr<const engine::AnimatorController> CurtainController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip clip;
    clip.name = "open";
    clip.fps = CURTAIN_FPS;
    clip.loop = false;
    for (int f = 0; f < stage_art::CURTAIN_FRAMES; ++f) clip.frames.push_back(stage_art::CurtainFrame(f));
    const int index = c->add_clip(std::move(clip));
    c->states.push_back({"Open", index, 1, "", ""});
    return c;
  }();
  return controller;
}

engine::Text* AddLabel(engine::Node* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Color color, engine::Vec2 position) {
  engine::Node* n = engine::create_node(name, parent);
  engine::RectTransform& rt = n->make_rect_transform();
  rt.size_delta = {520, static_cast<float>(fontSize) * 1.6f};
  rt.anchored_position = position;
  auto* label = n->add_component<engine::Text>();
  label->text = text;
  label->font_size = fontSize;
  label->bold = true;
  label->align = engine::TextAlign::MIDDLE_CENTER;
  label->color = color;
  label->wrap = false;
  label->raycast_target = false;  // taps on the field must reach the round
  return label;
}

// The judgement words pop with the combo label: they are its children, so its scale carries them.
// They sit on the round's heads-up band, under the health bar, out of the boxes' way.
TextScoreBonusEffect* AddJudgementEffect(engine::Node* map) {
  engine::Node* canvasNode = engine::create_node("JudgementCanvas", map);
  canvasNode->make_rect_transform();
  auto* canvas = canvasNode->add_component<engine::Canvas>();
  // Over the heads-up band, under the round's interface (pause and replay screens cover it).
  canvas->sort_order = -1;
  canvasNode->add_component<engine::CanvasScaler>();
  canvasNode->add_component<CanvasScaleMatchModifier>();
  // The band follows the safe area, and so do the words; the helper finds this child when made.
  engine::Node* area = engine::create_node("SafeArea", canvasNode);
  area->make_rect_transform().stretch();
  canvasNode->add_component<CanvasHelper>();

  auto* effect = canvasNode->add_component<TextScoreBonusEffect>();
  effect->colorEffectPerfect = PERFECT_COLOR;
  effect->colorEffectGood = GOOD_COLOR;
  effect->colorEffectCool = COOL_COLOR;
  effect->colorEffectBad = BAD_COLOR;

  engine::Text* combo = AddLabel(area, "Combo", "", COMBO_SIZE, engine::Color::white(), COMBO_AT);
  combo->node()->rect_transform()->anchor_min = combo->node()->rect_transform()->anchor_max = {0.5f, 1.0f};
  effect->mainText = combo;
  struct Word {
    const char* name;
    const char* text;
    engine::Color color;
    engine::Handle<engine::Node> TextScoreBonusEffect::*field;
  };
  const Word words[] = {{"Perfect", "PERFECT", PERFECT_COLOR, &TextScoreBonusEffect::gTextPerfect},
                        {"Good", "GOOD", GOOD_COLOR, &TextScoreBonusEffect::gTextGood},
                        {"Cool", "COOL", COOL_COLOR, &TextScoreBonusEffect::gTextCool},
                        {"Bad", "BAD", BAD_COLOR, &TextScoreBonusEffect::gTextBad}};
  for (const Word& w : words) {
    engine::Text* label = AddLabel(combo->node(), w.name, w.text, WORD_SIZE, w.color, WORD_ABOVE_COMBO);
    label->node()->set_active(false);
    effect->*(w.field) = label->node();
  }
  return effect;
}

// The cheer at CHEER_TIME: a time trigger firing the creature's pose and the chime.
void AddCheer(engine::Node* map, Character* cheer) {
  engine::Node* node = engine::create_node("CheerAtTime", map);
  auto* pose = node->add_component<AnimationTrigger>();
  if (engine::Animator* animator = cheer->node()->get_component<engine::Animator>())
    pose->animators.emplace_back(animator);
  pose->triggerName = CHEER_POSE;
  auto* chime =
      node->add_component<PlaySoundTrigger>(std::vector<engine::AudioClipPtr>{engine::load_clip_asset(CHEER_CLIP)});
  node->add_component<TimeMusicTrigger>(
      CHEER_TIME,
      std::vector<engine::Handle<DoTrigger>>{engine::Handle<DoTrigger>(pose), engine::Handle<DoTrigger>(chime)});
}

void AddCurtainConfetti(engine::Node* curtain) {
  auto* burst = curtain->add_component<engine::ParticleBurst>();
  burst->emit_on_enable = false;  // PlayOnEnable fires it, with the sound
  burst->count = 40;
  burst->speed = 4;
  burst->lifetime = 0.9f;
  burst->size = 0.15f;
  burst->colour_a = engine::Color::rgba8(255, 210, 80);
  burst->colour_b = engine::Color::rgba8(120, 200, 255);
  burst->sorting_order = MAP_CURTAIN_ORDER + 1;
  curtain->add_component<PlayOnEnable>()->soundFx = CURTAIN_SOUND;
}

engine::Node* BuildMap(const MapPlan& plan, engine::Node* parent) {
  engine::Node* map = engine::create_node(std::string("Map_") + plan.songId, parent);

  engine::Node* bg = engine::create_node("Background", map);
  auto* bgSprite = bg->add_component<engine::SpriteRenderer>();
  bgSprite->sprite = stage_art::StageBackground(plan.week);
  bgSprite->sorting_order = MAP_BACKGROUND_ORDER;

  const float floor = stage_art::STAGE_FLOOR_Y;
  Character* cheer = nullptr;
  if (plan.cheer)
    cheer = stage_art::CreateStageCharacter(map, StageCharacter::BIP, "Cheer", {0, stage_art::STAGE_BACK_Y, 0},
                                            MAP_CHEER_ORDER);
  Character* opponent = stage_art::CreateStageCharacter(map, StageCharacter::VEX, "Opponent",
                                                        {MAP_OPPONENT_X, floor, 0}, MAP_OPPONENT_ORDER);
  Character* player =
      stage_art::CreateStageCharacter(map, StageCharacter::JUNO, "Player", {MAP_PLAYER_X, floor, 0}, MAP_PLAYER_ORDER);

  TextScoreBonusEffect* effect = AddJudgementEffect(map);
  if (cheer) AddCheer(map, cheer);

  auto* data = map->add_component<MapData>();
  data->myPlayer = player;
  data->opPlayer = opponent;
  data->cheerPlayer = cheer;
  data->textScoreBonusEffect = effect;

  if (plan.curtain) {
    engine::Node* curtain = engine::create_node("Curtain", map);
    auto* sprite = curtain->add_component<engine::SpriteRenderer>();
    sprite->sprite = stage_art::CurtainFrame(0);
    sprite->sorting_order = MAP_CURTAIN_ORDER;
    auto* animator = curtain->add_component<engine::Animator>();
    animator->set_controller(CurtainController());
    curtain->set_active(false);   // the round shows it while it plays
    AddCurtainConfetti(curtain);  // added hidden: the first burst is the round's showing
    data->listStartAnimation.push_back(curtain);
  }
  // The story weeks open each song with its dialogue; free play and the tutorial's week go
  // straight to the notes.
  const LevelController* flow = LevelController::ins.get();
  if (plan.week >= FIRST_DIALOGUE_WEEK && flow && flow->gameMode == GameMode::StoryMode)
    data->listStartAnimation.push_back(dialog_box::Build(map)->node());
  return map;
}

}  // namespace

std::string MapTemplateName(std::string_view songId) { return MAP_TEMPLATE_PREFIX + std::string(songId); }

void RegisterMapTemplates() {
  for (const std::string& id : BuiltInSongs::ids()) {
    MapPlan plan{nullptr, 0, false, false};
    for (const MapPlan& p : PLANS)
      if (id == p.songId) plan = p;
    // A catalogue song without a plan of its own still gets a stage: the first week's.
    std::string songId = id;
    engine::register_template(MapTemplateName(id), [plan, songId](engine::Node* parent) {
      MapPlan p = plan;
      p.songId = songId.c_str();
      return BuildMap(p, parent);
    });
  }
}
