// The templates of the catalogue's rows: a song row and a notice row.

#include "gameplay/HighScore.h"
#include "menus/MenuSceneParts.h"
#include "menus/MenuTexts.h"
#include "menus/SelectMode.h"
#include "menus/SongUI.h"
#include "menus/SwapCharacterSelect.h"
#include "ui/TabHeader.h"
#include "ui/UiBuild.h"

namespace menu_scenes {

// A song row's layout (reference units from the row's face centre; the swap's portraits from the
// swap's centre) and colours.
namespace song_row {
// The 590 by 180 face is centred in this size, so 5 units stay bare on each side of it.
constexpr Vec2 ROW_SIZE{600, 190};
constexpr Box FACE{{0, 0}, {590, 180}};
constexpr Box INDEX{{-255, 50}, {60, 50}};
constexpr Box NAME{{-40, 55}, {360, 50}};
constexpr Box SINGER{{-40, 15}, {360, 40}};
// The stars stand at x -250, -216 and -182; at 32 wide on a step of 34 they leave 2 units between
// neighbours.
constexpr Vec2 FIRST_STAR{-250, -5};
constexpr float STAR_STEP_X = 34;
constexpr Vec2 STAR_SIZE{32, 32};
constexpr Box BEST{{-200, -45}, {180, 30}};
constexpr Box FAVOURITE{{250, 50}, {64, 64}};
constexpr Box HINT{{20, -64}, {240, 22}};
// The difficulty picker sits right of the stars, and the swap's second portrait left of Play.
constexpr Box SELECT{{20, -25}, {320, 70}};
constexpr Vec2 DIFFICULTY_AT{-62, 0};
constexpr float DIFFICULTY_WIDTH = 220;
// Measured from the centre of SELECT, not of the face. On the face the swap's right edge falls at
// 20 + 112 + 55 = 187, and Play's left edge at 235 - 42 = 193, so widening the swap by more than 6
// units on that side makes them overlap.
constexpr Box SWAP{{112, 0}, {110, 60}};
constexpr float FIRST_PORTRAIT_X = -27, PORTRAIT_STEP_X = 54;
constexpr Vec2 PORTRAIT_RING{52, 52}, PORTRAIT{44, 44}, PORTRAIT_MARK{54, 54};
constexpr Box PORTRAIT_LOCK{{12, -12}, {26, 26}};
constexpr Box PLAY{{235, -30}, {84, 84}};
constexpr Box LOCK{{60, -25}, {64, 64}};
// The unlock button takes in the advert picture and the count beside it (from the button's centre).
constexpr Box UNLOCK{{216, -25}, {136, 84}};
// The picture spans x -68 to 16 within the button, so its left edge meets the button's own; the
// count's box begins at 46 - 28 = 18, just past it.
constexpr Box ADVERT{{-26, 0}, {84, 84}};
constexpr Box REMAINING{{46, 4}, {56, 36}};
constexpr int INDEX_SIZE = 34, NAME_SIZE = 34, SINGER_SIZE = 26, BEST_SIZE = 20, HINT_SIZE = 18, DIFFICULTY_SIZE = 24,
              REMAINING_SIZE = 28;
const Color LOCKED_FACE = Color::rgba8(150, 150, 175);
const Color OPEN_FACE = Color::rgba8(255, 244, 214);
const Color QUIET_INK = Color::rgba8(90, 80, 120);
// Alpha 0 makes a button's own picture invisible while its Image stays on the node; children of
// the button draw what is seen instead.
const Color CLEAR_FACE = Color::rgba8(255, 255, 255, 0);

// The notice row's, from its face's centre.
constexpr Vec2 NOTICE_SIZE{600, 60};
constexpr Box NOTICE_FACE{{0, 0}, {580, 54}};
constexpr Box NOTICE_TEXT{{0, 0}, {560, 50}};
constexpr int NOTICE_TEXT_SIZE = 20;
// White at alpha 30 of 255, about 12 percent, so what lies behind the row shows through.
const Color NOTICE_FILL = Color::rgba8(255, 255, 255, 30);
}  // namespace song_row

// Builds the node tree and hands each changing part to the row's SongUI as a handle. The texts
// start empty: a row has no song until SongUI::SetInfo is called, which SongRowsView does each
// time it fills a cell. The constants are offsets from the parent given in each call, so moving a
// part to another parent means working out its position again.
engine::Node* BuildSongRow(engine::Node* parent) {
  using namespace song_row;
  engine::Node* row = engine::create_node("SongRow", parent);
  // The anchor and the pivot both sit at the top centre, so a row's position is that of its top
  // edge and the row hangs down from there, whatever its height.
  row->make_rect_transform().place({0.5f, 1.0f}, {0, 0}, ROW_SIZE);
  row->rect_transform()->pivot = {0.5f, 1.0f};
  // This has to be on the row's root node: SongRowsView looks for it there and leaves a cell
  // unfilled when it finds none. It is added first because the steps below store handles in it and
  // bind buttons to it.
  auto* cell = row->add_component<SongUI>();
  engine::Node* face = ui_build::Placed(row, "Face", FACE);
  face->add_component<engine::Panel>();
  cell->mainBackground = engine::Handle<engine::Image>(Picture(face, Pic("row")));
  cell->backgroundColor[0] = LOCKED_FACE;
  cell->backgroundColor[1] = OPEN_FACE;
  cell->indexTxt =
      engine::Handle<engine::Text>(Text(face, "Index", INDEX.position, INDEX.size, "", INDEX_SIZE, INK, true));
  cell->songNameTxt = engine::Handle<engine::Text>(
      Text(face, "Name", NAME.position, NAME.size, "", NAME_SIZE, INK, true, engine::TextAlign::MIDDLE_LEFT));
  cell->songNameTxt->node()->rect_transform()->anchored_position.x = NAME.position.x;
  cell->singerTxt = engine::Handle<engine::Text>(Text(face, "Singer", SINGER.position, SINGER.size, "", SINGER_SIZE,
                                                      QUIET_INK, false, engine::TextAlign::MIDDLE_LEFT));
  // Stars are appended from left to right, so Stars[0] is the leftmost one, named Star1.
  for (int k = 0; k < 3; ++k) {
    engine::Node* star =
        Child(face, "Star" + std::to_string(k + 1), CENTRE, {FIRST_STAR.x + STAR_STEP_X * k, FIRST_STAR.y}, STAR_SIZE);
    Picture(star, "Pictures/results/star.png");
    cell->Stars.emplace_back(star);
  }
  // The node takes its name from SongUI's constant, which keeps the name in one place; a literal
  // here could drift away from it.
  engine::Node* best = ui_build::Placed(face, SongUI::HIGHSCORE_CHILD, BEST);
  Label(best, "", BEST_SIZE)->color = QUIET_INK;
  best->add_component<HighScore>();
  // The favourite button: an empty star, with the gold one over it while the song is a favourite.
  engine::Button* fav = PictureButton(face, "Favourite", "fav_off", FAVOURITE.position, FAVOURITE.size);
  // Centred and of the same size as the button, so the gold star covers the empty one completely
  // while it is active.
  engine::Node* on = Child(fav->node(), "On", CENTRE, {0, 0}, FAVOURITE.size);
  Picture(on, Pic("fav_on"));
  auto* star = fav->node()->add_component<TabHeader>();
  star->objActive = engine::Handle<engine::Node>(on);
  cell->favoriteStar = engine::Handle<TabHeader>(star);
  Bind(fav, cell, &SongUI::toggleLikeSong);
  cell->guildText =
      engine::Handle<engine::Text>(Text(face, "Hint", HINT.position, HINT.size, "", HINT_SIZE, QUIET_INK));
  // Play side: the difficulty picker, the character swap and the play button.
  engine::Node* select = ui_build::Placed(face, "SelectMode", SELECT);
  cell->gSelectMode = engine::Handle<engine::Node>(select);
  cell->selectMode =
      engine::Handle<SelectMode>(BuildDifficultyPicker(select, DIFFICULTY_AT, DIFFICULTY_WIDTH, DIFFICULTY_SIZE));
  engine::Node* swapNode = ui_build::Placed(select, "Swap", SWAP);
  auto* swap = swapNode->add_component<SwapCharacterSelect>();
  cell->swapCharacterSelect = engine::Handle<SwapCharacterSelect>(swap);
  // The two portraits stand at x -27 and 27 and share their build; the branch at the end stores
  // each one's handles in its own fields of the swap. Only the second gets a padlock.
  for (int k = 0; k < 2; ++k) {
    engine::Button* portrait = Named(PictureButton(swapNode, k == 0 ? "Char1" : "Char2", "select_ring",
                                                   {FIRST_PORTRAIT_X + PORTRAIT_STEP_X * k, 0}, PORTRAIT_RING),
                                     k == 0 ? menu_texts::NAME_SING_OWN_PART : menu_texts::NAME_SING_RIVAL_PART);
    // The ring of the button itself is hidden. The ring a player sees is the separate Selected
    // node below, which can be switched on and off without touching the button.
    portrait->node()->get_component<engine::Image>()->color = CLEAR_FACE;
    engine::Image* face2 = Picture(Child(portrait->node(), "Portrait", CENTRE, {0, 0}, PORTRAIT), "");
    engine::Node* mark = Child(portrait->node(), "Selected", CENTRE, {0, 0}, PORTRAIT_MARK);
    Picture(mark, Pic("select_ring"));
    if (k == 0) {
      swap->char1Image = engine::Handle<engine::Image>(face2);
      swap->gSelect1 = engine::Handle<engine::Node>(mark);
      Bind(portrait, swap, &SwapCharacterSelect::SelectChar1);
    } else {
      swap->char2Image = engine::Handle<engine::Image>(face2);
      swap->gSelect2 = engine::Handle<engine::Node>(mark);
      engine::Node* lock = ui_build::Placed(portrait->node(), "Lock", PORTRAIT_LOCK);
      Picture(lock, Pic("lock"));
      swap->gLockChar2 = engine::Handle<engine::Node>(lock);
      Bind(portrait, swap, &SwapCharacterSelect::SelectChar2);
    }
  }
  engine::Button* play = PictureButton(face, "Play", "play", PLAY.position, PLAY.size);
  Bind(play, cell, &SongUI::Play);
  cell->playButton = engine::Handle<engine::Node>(play->node());
  // Lock side: the padlock, the adverts still to watch and the unlock button.
  engine::Node* lock = ui_build::Placed(face, "Lock", LOCK);
  Picture(lock, Pic("lock"));
  cell->iconLock = engine::Handle<engine::Node>(lock);
  engine::Button* unlock = PictureButton(face, "Unlock", "ad", UNLOCK.position, UNLOCK.size);
  // The button is 136 by 84 but the picture is square, so the button's own stretched copy is
  // hidden and a child draws it at 84 by 84.
  unlock->node()->get_component<engine::Image>()->color = CLEAR_FACE;
  Picture(ui_build::Placed(unlock->node(), "Advert", ADVERT), Pic("ad"));
  Bind(unlock, cell, &SongUI::viewAdsToUnlock);
  cell->unlockButton = engine::Handle<engine::Node>(unlock->node());
  // The count stands beside the screen of the advert picture, clear of its stand.
  cell->numAdsRemainText =
      engine::Handle<engine::Text>(Text(unlock->node(), "Remaining", REMAINING.position, REMAINING.size, "",
                                        REMAINING_SIZE, INK, true, engine::TextAlign::MIDDLE_LEFT));
  return row;
}

// Has no SongUI, so SongRowsView's fill step passes over it and the text set here stays as built.
engine::Node* BuildNoticeRow(engine::Node* parent) {
  using namespace song_row;
  engine::Node* row = engine::create_node("NoticeRow", parent);
  row->make_rect_transform().place({0.5f, 1.0f}, {0, 0}, NOTICE_SIZE);
  row->rect_transform()->pivot = {0.5f, 1.0f};
  engine::Node* face = ui_build::Placed(row, "Face", NOTICE_FACE);
  face->add_component<engine::Panel>();
  ui_build::Fill(face, NOTICE_FILL);
  engine::Text* text =
      Text(face, "Text", NOTICE_TEXT.position, NOTICE_TEXT.size, menu_texts::NOTICE_ROW_TEXT, NOTICE_TEXT_SIZE, GOLD);
  // A long notice breaks into lines within the 560 units of its box.
  text->wrap = true;
  return row;
}

}  // namespace menu_scenes
