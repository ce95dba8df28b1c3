// The catalogue screen ("LevelSelect"): tabs, search, the song list, the new-song popup, the
// sound and music toggles and the tutorial.
#include <iterator>
#include <string>

#include "audio/GameSounds.h"
#include "catalogue/UploadListSong.h"
#include "characters/ColorConfig.h"
#include "core/GameStatic.h"
#include "effects/RotationLoop.h"
#include "engine/audio/audio.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuSceneParts.h"
#include "menus/MenuScenes.h"
#include "menus/MenuTexts.h"
#include "menus/SongRowsView.h"
#include "menus/SongUI.h"
#include "menus/Tutorial.h"
#include "services/BannerArea.h"
#include "ui/BackClosesPanel.h"
#include "ui/IphoneXTop.h"
#include "ui/TabHeader.h"
#include "ui/UiBuild.h"

namespace menu_scenes {

// The new-song popup's layout (reference units from the panel's centre) and colours.
namespace new_song {
constexpr Box PANEL{{0, 40}, {540, 640}};
constexpr Box RAYS{{0, 110}, {560, 560}};
constexpr Box FACE{{0, -30}, {520, 560}};
constexpr Box HEADING{{0, 215}, {520, 60}};
constexpr Box DISC{{0, 50}, {200, 200}};
constexpr Box NAME{{0, -90}, {480, 60}};
constexpr Box SINGER{{0, -140}, {480, 44}};
// The two buttons stand 240 apart (-120 and 120) and are 220 wide, which leaves a gap of 20; wider
// buttons need a wider step.
constexpr Box PLAY{{-120, -240}, {220, 90}};
constexpr Box LATER{{120, -240}, {220, 90}};
constexpr int HEADING_SIZE = 38, NAME_SIZE = 42, SINGER_SIZE = 30, PLAY_SIZE = 40, LATER_SIZE = 36;
constexpr float ENTRANCE_SECONDS = 0.45f, RAYS_SECONDS_PER_TURN = 12;
const Color PLAY_TINT = Color::rgba8(120, 230, 120);
const Color LATER_TINT = Color::rgba8(150, 156, 200);
}  // namespace new_song

// Builds the popup hidden and returns its root, which the caller stores as unlockSongScreen; the
// song card inside it is handed to the menu here, as unlockSongUI. The shade and the panel both
// belong to that root, so one set_active call shows or hides the whole popup.
engine::Node* BuildNewSongPopup(engine::Node* canvas, MainUI* menu) {
  using namespace new_song;
  engine::Node* screen = Stretched(canvas, "NewSongPopup");
  ui_build::Fill(screen, SHADE);
  engine::Node* panel = ui_build::Placed(screen, "Panel", PANEL);
  panel->add_component<engine::Panel>();  // drawn by its face and rays
  Entrance(panel, ShowAnimType::MOVE_FROM_BOTTOM, ENTRANCE_SECONDS);
  engine::Node* rays = ui_build::Placed(panel, "Rays", RAYS);
  Picture(rays, Pic("rays"));
  rays->add_component<RotationLoop>()->timePerLoop = RAYS_SECONDS_PER_TURN;
  // The face is created after the rays and before the texts and buttons: later children lie over
  // earlier ones, so another order would cover something.
  Picture(ui_build::Placed(panel, "Face", FACE), Pic("panel"));
  Text(panel, "Heading", HEADING.position, HEADING.size, menu_texts::TEXT_NEW_SONG_HEADING, HEADING_SIZE, GOLD, true);
  auto* card = panel->add_component<SongUI>();
  card->avatar = engine::Handle<engine::Image>(Picture(ui_build::Placed(panel, "Disc", DISC), Pic("disc_0")));
  card->songNameTxt =
      engine::Handle<engine::Text>(Text(panel, "Name", NAME.position, NAME.size, "", NAME_SIZE, Color::white(), true));
  card->singerTxt =
      engine::Handle<engine::Text>(Text(panel, "Singer", SINGER.position, SINGER.size, "", SINGER_SIZE, SOFT));
  // Reads from the inside out: the button is made, Sounding gives it its ButtonType, and Bind
  // connects its click to a method of the menu.
  Bind(Sounding(PictureButton(panel, "PlayNewSong", "button", PLAY.position, PLAY.size, menu_texts::TEXT_NEW_SONG_PLAY,
                              PLAY_SIZE, PLAY_TINT),
                ButtonType::se_bt_ok),
       menu, &MainUI::playUnlockSong);
  Bind(Sounding(PictureButton(panel, "CloseNewSong", "button", LATER.position, LATER.size,
                              menu_texts::TEXT_NEW_SONG_LATER, LATER_SIZE, LATER_TINT),
                ButtonType::se_bt_cancel),
       menu, &MainUI::hideUnlockSongScreen);
  menu->unlockSongUI = engine::Handle<SongUI>(card);
  // The back key answers "Later", which brings the next song waiting to be announced.
  const engine::Handle<MainUI> owner(menu);
  // The handler keeps a weak handle instead of the menu pointer, so a back press after the menu is
  // gone does nothing.
  screen->add_component<BackClosesPanel>()->onBack = [owner] {
    if (MainUI* m = owner.get()) m->hideUnlockSongScreen();
  };
  screen->set_active(false);
  return screen;
}

// The tutorial's layout (reference units from the panel's centre) and colours.
namespace tutorial {
constexpr Box PANEL{{0, 20}, {560, 640}};
constexpr Box HEADING{{0, 250}, {500, 60}};
constexpr Box PICTURE{{0, 50}, {480, 360}};
// Centred on their positions, the picture ends at -130, the description covers -135 to -225 and
// the button -230 to -310, with the panel's edge at -320. The gaps are 5 and 10, so a taller part
// means moving its neighbours.
constexpr Box DESCRIPTION{{0, -180}, {500, 90}};
constexpr Box NEXT{{0, -270}, {240, 80}};
constexpr int HEADING_SIZE = 42, DESCRIPTION_SIZE = 30, NEXT_SIZE = 36;
const Color NEXT_TINT = Color::rgba8(255, 200, 60);
}  // namespace tutorial

// Builds the tutorial hidden and returns the Tutorial component rather than a node, because the
// caller passes it on to GameStatic. The component sits on the root, above the panel whose picture
// and text it holds handles to.
Tutorial* BuildTutorialPanel(engine::Node* canvas) {
  using namespace tutorial;
  engine::Node* screen = Stretched(canvas, "TutorialPanel");
  ui_build::Fill(screen, SHADE);
  auto* help = screen->add_component<Tutorial>();
  engine::Node* panel = ui_build::Placed(screen, "Panel", PANEL);
  panel->add_component<engine::Panel>();
  Picture(panel, Pic("panel"));
  Text(panel, "Heading", HEADING.position, HEADING.size, menu_texts::TEXT_TUTORIAL_HEADING, HEADING_SIZE, GOLD, true);
  help->currentImage = engine::Handle<engine::Image>(Picture(ui_build::Placed(panel, "Picture", PICTURE), ""));
  engine::Text* line = Text(panel, "Description", DESCRIPTION.position, DESCRIPTION.size, "", DESCRIPTION_SIZE);
  line->wrap = true;
  help->currentDescription = engine::Handle<engine::Text>(line);
  // The texts decide the number of steps, and each step takes the picture of the same index: three
  // texts would name tutorial_0 to tutorial_2. A new text therefore needs a picture with the next
  // number.
  for (std::size_t step = 0; step < std::size(menu_texts::TEXT_TUTORIAL_STEPS); ++step) {
    engine::Sprite picture;
    picture.path = Pic("tutorial_" + std::to_string(step));
    help->sprites.push_back(picture);
  }
  help->descriptions.assign(std::begin(menu_texts::TEXT_TUTORIAL_STEPS), std::end(menu_texts::TEXT_TUTORIAL_STEPS));
  Bind(PictureButton(panel, "NextStep", "button", NEXT.position, NEXT.size, menu_texts::TEXT_TUTORIAL_NEXT, NEXT_SIZE,
                     NEXT_TINT),
       help, &Tutorial::nextStep);
  screen->add_component<BackClosesPanel>();
  screen->set_active(false);
  return help;
}

// The catalogue's layout (reference units from the safe area's centre; a tab's from the tab row's
// centre; the bottom panel's parts as offsets from its edges) and colours.
namespace catalogue {
// The header's row.
constexpr Box BACK{{-270, 510}, {76, 76}};
constexpr Box TITLE{{-118, 510}, {200, 70}};
constexpr Box HELP{{42, 510}, {80, 70}};
constexpr Box SOUND{{128, 518}, {60, 60}};
constexpr Box MUSIC{{200, 518}, {60, 60}};
constexpr Box RIVAL{{272, 518}, {60, 60}};
// Each switch's state sits under it, within its width: the name on one line, the state below.
constexpr float SWITCH_TEXT_Y = 469;
// As wide as a switch (60). Centred on 469, the text covers 452 to 486, between the switches'
// lower edge at 488 and the tabs' upper edge at 445.
constexpr Vec2 SWITCH_TEXT_SIZE{60, 34};
constexpr int TITLE_SIZE = 50, HELP_SIZE = 40, RIVAL_SIZE = 24, SWITCH_TEXT_SIZE_PT = 13;
const Color HELP_TINT = Color::rgba8(255, 200, 60);
const Color RIVAL_TINT = Color::rgba8(255, 92, 120);
// The tabs, and the links under the list, share one column pitch.
constexpr Box TABS{{0, 410}, {620, 70}};
// Four columns centred on 0: -232.5, -77.5, 77.5 and 232.5, that is 1.5 steps to each side. A tab
// or link is 146 wide, which leaves 9 between two. Another number of columns needs a new first x.
constexpr float FIRST_COLUMN_X = -232.5f, COLUMN_STEP_X = 155;
constexpr Vec2 TAB_SIZE{146, 64};
constexpr Vec2 UNDERLINE_AT{0, 9}, UNDERLINE_SIZE{96, 5};
constexpr int TAB_SIZE_PT = 23;
const Color TAB_TINT = Color::rgba8(70, 76, 130);
const Color TAB_ON_TINT = Color::rgba8(12, 14, 30);
// The search row.
constexpr Box SEARCH_FIELD{{-70, 335}, {440, 60}};
constexpr Box SEARCH{{230, 335}, {140, 60}};
constexpr int TYPED_SIZE = 28, PLACEHOLDER_SIZE = 24, SEARCH_SIZE = 26;
constexpr float SEARCH_PADDING = 14;  // the typed text and the placeholder keep off the field's edges
const Color SEARCH_FILL = Color::rgba8(255, 255, 255, 235);
const Color PLACEHOLDER_INK = Color::rgba8(130, 130, 150);
const Color SEARCH_TINT = Color::rgba8(90, 200, 255);
// The bottom panel reaches up to this far above the screen's middle.
constexpr float BOTTOM_PANEL_TOP = 290;
// The MIN and MAX pairs are offsets of the lower left and the upper right corner from their
// anchors. The links take 4 to 54 above the panel's lower edge; the list starts at 60, clear of
// them, and its -10 keeps it under the panel's upper edge.
constexpr Vec2 LINKS_MIN{-310, 4}, LINKS_MAX{310, 54};
constexpr Vec2 LINK_SIZE{146, 46};
constexpr int LINK_SIZE_PT = 20;
const Color LINK_TINT = Color::rgba8(150, 156, 200);
constexpr Vec2 LIST_MIN{-310, 60}, LIST_MAX{310, -10};
constexpr float LIST_CONTENT_WIDTH = 620;
constexpr Vec2 BAR_MIN{306, 80}, BAR_MAX{318, -10};
constexpr Vec2 KNOB_SIZE{12, 80};
const Color BAR_FILL = Color::rgba8(255, 255, 255, 40);
const Color KNOB_FILL = Color::rgba8(255, 200, 60, 200);
constexpr Box INFORM{{0, 200}, {560, 60}};
constexpr int INFORM_SIZE = 28;
}  // namespace catalogue

// A list tab: a quiet face with a white label, and, while selected, a dark face with the label
// and an underline in the theme's main colour (which the remote configuration may change).
engine::Button* Tab(engine::Node* parent, const std::string& name, const std::string& label, float x,
                    engine::Handle<TabHeader>* header) {
  using namespace catalogue;
  engine::Button* tab = PictureButton(parent, name, "button", {x, 0}, TAB_SIZE, "", TAB_SIZE_PT, TAB_TINT);
  // This child is the whole selected look, dark face and underline; TabHeader gets it as
  // objActive, so one node switches both.
  engine::Node* on = Child(tab->node(), "On", CENTRE, {0, 0}, TAB_SIZE);
  Picture(on, Pic("button"), TAB_ON_TINT);
  engine::Node* underline = Child(on, "Underline", {0.5f, 0}, UNDERLINE_AT, UNDERLINE_SIZE);
  ui_build::Fill(underline, Color::white())->raycast_target = false;
  underline->add_component<ColorConfig>();
  // Made after the selected face, and as a child of the tab, not of "On": it lies over that face
  // and stays visible when the face is switched off.
  engine::Text* text = Label(Stretched(tab->node(), "Label"), label, TAB_SIZE_PT);
  text->bold = true;
  auto* look = tab->node()->add_component<TabHeader>();
  look->objActive = engine::Handle<engine::Node>(on);
  look->text = engine::Handle<engine::Text>(text);
  *header = engine::Handle<TabHeader>(look);
  return tab;
}

// Builds the whole screen in one pass and wires the parts to each other with weak handles. The
// order counts: the menu comes before the tabs, which write into its fields, and the bottom panel
// before the banner area that takes it.
void BuildLevelSelect() {
  using namespace catalogue;
  EnsureMenuServices();
  engine::Node* canvas = Screen("menu_bg");
  // Sounds of the screen: the new-song chime and the two switchable sources.
  auto* sourceSound = canvas->add_component<engine::AudioSource>();
  auto* sourceMusic = canvas->add_component<engine::AudioSource>();
  auto* sounds = canvas->add_component<GameSounds>();
  sounds->audioSound = engine::Handle<engine::AudioSource>(sourceSound);
  sounds->audioMusic = engine::Handle<engine::AudioSource>(sourceMusic);
  sounds->newSong = engine::load_clip_asset("Audio/starResult3.wav");
  // Both uses of the hub in this function are guarded: with no GameStatic the screen is still
  // built, without the upload component here and without the tutorial registered at the end.
  if (GameStatic* hub = GameStatic::ins.get()) canvas->add_component<UploadListSong>()->allSong = hub->songData;
  auto* discs = canvas->add_component<SongDiscAvatar>();
  // The two lists are paired by index and must stay equally long. The digits below give sunrise
  // disc_3, lantern disc_0, neon and harbor disc_1, clockwork disc_2 and midnight disc_0.
  discs->listId = {"sunrise", "lantern", "neon", "harbor", "clockwork", "midnight"};
  for (int k : {3, 0, 1, 1, 2, 0}) {  // the first is also the disc of a song no fragment names
    engine::Sprite disc;
    disc.path = Pic("disc_" + std::to_string(k));
    discs->listAvatar.push_back(disc);
  }

  engine::Node* menuNode = Stretched(canvas, "MainMenu");
  auto* menu = canvas->add_component<MainUI>();
  menu->mainMenu = engine::Handle<engine::Node>(menuNode);

  // Header: back, title, help and the three switches (sound, music, the opponent's notes).
  Bind(Named(PictureButton(menuNode, "Back", "arrow_left", BACK.position, BACK.size), menu_texts::NAME_BACK), menu,
       &MainUI::OnBackButtonClick);
  Text(menuNode, "Title", TITLE.position, TITLE.size, menu_texts::TEXT_SONGS_TITLE, TITLE_SIZE, Color::white(), true);
  Bind(PictureButton(menuNode, "Help", "button", HELP.position, HELP.size, menu_texts::TEXT_HELP, HELP_SIZE, HELP_TINT),
       menu, &MainUI::showTutorial);
  // The sound and music switches show just a picture, so Named adds a name in words; the third
  // switch carries a text of its own.
  engine::Button* sound =
      Named(PictureButton(menuNode, "SoundToggle", "sound_on", SOUND.position, SOUND.size), menu_texts::NAME_SOUND);
  engine::Button* music =
      Named(PictureButton(menuNode, "MusicToggle", "music_on", MUSIC.position, MUSIC.size), menu_texts::NAME_MUSIC);
  engine::Button* rival = PictureButton(menuNode, "OpponentNotesToggle", "button", RIVAL.position, RIVAL.size,
                                        menu_texts::TEXT_OPPONENT_NOTES, RIVAL_SIZE, RIVAL_TINT);
  Bind(sound, menu, &MainUI::toggleSoundSetting);
  Bind(music, menu, &MainUI::toggleMusicSetting);
  Bind(rival, menu, &MainUI::toggleOpponentNotesSetting);
  auto caption = [menuNode](const char* name, const Box& under) {
    engine::Text* text =
        Text(menuNode, name, {under.position.x, SWITCH_TEXT_Y}, SWITCH_TEXT_SIZE, "", SWITCH_TEXT_SIZE_PT, SOFT);
    text->wrap = true;  // "Sound: On" breaks after the colon
    return engine::Handle<engine::Text>(text);
  };
  menu->soundSettingText = caption("SoundText", SOUND);
  menu->musicSettingText = caption("MusicText", MUSIC);
  menu->opponentNotesSettingText = caption("OpponentNotesText", RIVAL);

  // Tabs.
  engine::Node* tabs = ui_build::Placed(menuNode, "Tabs", TABS);
  // header points at a field of the menu, which Tab fills in; the raw pointers are used up before
  // this function returns.
  struct TabDef {
    const char* name;
    const char* label;
    int kind;
    engine::Handle<TabHeader>* header;
  };
  const TabDef defs[] = {
      {"TabAll", menu_texts::TEXT_TAB_ALL, ListSongController::ALL_SONGS, &menu->tabAllSongs},
      {"TabFavourite", menu_texts::TEXT_TAB_FAVOURITE, ListSongController::FAVOURITE_SONGS, &menu->tabFavoriteSongs},
      {"TabOnline", menu_texts::TEXT_TAB_ONLINE, ListSongController::YOUTUBE_SONGS, &menu->tabYoutubeSongs},
      {"TabNew", menu_texts::TEXT_TAB_NEW, ListSongController::NEWS_SONGS, &menu->tabNewsSongs}};
  // The 4 must match both the entries of defs and the four columns; i = 3 gives -232.5 + 155 * 3 =
  // 232.5.
  for (int i = 0; i < 4; ++i) {
    engine::Button* tab = Tab(tabs, defs[i].name, defs[i].label, FIRST_COLUMN_X + COLUMN_STEP_X * i, defs[i].header);
    const engine::Handle<MainUI> self(menu);
    // Copied, because the click comes after defs and i are gone; the lambda keeps the number and
    // the weak handle by value.
    const int kind = defs[i].kind;
    tab->on_click.add([self, kind] {
      if (MainUI* m = self.get()) m->selectListSong(kind);
    });
  }

  // Search.
  engine::Node* searchBox = ui_build::Placed(menuNode, "SearchField", SEARCH_FIELD);
  ui_build::Fill(searchBox, SEARCH_FILL);
  auto* input = searchBox->add_component<engine::TextInput>();
  input->accessible_name = menu_texts::NAME_SEARCH_FIELD;
  // Stretches a child over the field and takes 14 off at the left and right, so 412 of the field's
  // 440 are left for text. The typed text and the placeholder share it and therefore start at the
  // same x.
  auto inset = [searchBox](const char* name) {
    return Span(searchBox, name, {0, 0}, {1, 1}, {SEARCH_PADDING, 0}, {-SEARCH_PADDING, 0});
  };
  engine::Text* typed = Label(inset("Text"), "", TYPED_SIZE, engine::TextAlign::MIDDLE_LEFT);
  typed->color = INK;
  input->text_component = engine::Handle<engine::Text>(typed);
  engine::Text* hint = Label(inset("Placeholder"), menu_texts::TEXT_SEARCH_PLACEHOLDER, PLACEHOLDER_SIZE,
                             engine::TextAlign::MIDDLE_LEFT);
  hint->color = PLACEHOLDER_INK;
  input->placeholder = engine::Handle<engine::Node>(hint->node());

  // The bottom panel, from under the search row down to the screen's bottom edge: the list and,
  // under it, the links. The banner area lifts its lower edge above a banner.
  engine::Node* bottomPanel = Span(menuNode, "BottomPanel", {0, 0}, {1, 0.5f}, {0, 0}, {0, BOTTOM_PANEL_TOP});
  // Both vertical anchors are 0, so the links keep their height of 50, while the list below,
  // anchored from 0 to 1, takes up the change when the panel grows or shrinks.
  engine::Node* links = Span(bottomPanel, "Links", {0.5f, 0}, {0.5f, 0}, LINKS_MIN, LINKS_MAX);
  links->add_component<IphoneXBottom>();  // clear of a notched phone's home bar
  auto link = [links](const char* name, const char* label, int i) {
    return PictureButton(links, name, "button", {FIRST_COLUMN_X + COLUMN_STEP_X * i, 0}, LINK_SIZE, label, LINK_SIZE_PT,
                         LINK_TINT);
  };
  link("StorePage", menu_texts::TEXT_LINK_STORE, 0)->on_click.add([] { MainUI::openStore(); });
  Bind(link("Support", menu_texts::TEXT_LINK_SUPPORT, 1), menu, &MainUI::contactSupport);
  Bind(link("DeveloperPage", menu_texts::TEXT_LINK_OUR_GAMES, 2), menu, &MainUI::OpenDevSite);
  Bind(link("Leaderboard", menu_texts::TEXT_LINK_RANKS, 3), menu, &MainUI::showLeaderBoard);

  // The list.
  engine::Node* listNode = Span(bottomPanel, "SongList", {0.5f, 0}, {0.5f, 1}, LIST_MIN, LIST_MAX);
  // Clips the rows to the list's area; without it, rows scrolled out would be drawn over the links
  // and the search row.
  listNode->add_component<engine::RectMask>();
  auto* scroll = listNode->add_component<engine::ScrollView>();
  engine::Node* content = listNode->create_child("Content");
  // Anchor and pivot both lie at the top centre, so the content starts at the list's top and added
  // height extends it downwards from its initial 0.
  content->make_rect_transform().place({0.5f, 1.0f}, {0, 0}, {LIST_CONTENT_WIDTH, 0});
  content->rect_transform()->pivot = {0.5f, 1.0f};
  scroll->content = engine::Handle<engine::Node>(content);
  auto* list = listNode->add_component<ListSongController>();
  auto* rows = listNode->add_component<SongRowsView>();
  rows->list = engine::Handle<ListSongController>(list);
  rows->scroll = engine::Handle<engine::ScrollView>(scroll);
  rows->songTemplate = SONG_ROW_TEMPLATE;
  rows->noticeTemplate = NOTICE_ROW_TEMPLATE;
  rows->unit = 0.5f;  // rows of 200, the notice 60
  list->scroller = engine::Handle<SongListView>(rows);
  list->scrollRect = engine::Handle<engine::ScrollView>(scroll);
  // A thin scroll bar beside the list, top at the list's top.
  engine::Node* bar = Span(bottomPanel, "ScrollBar", {0.5f, 0}, {0.5f, 1}, BAR_MIN, BAR_MAX);
  ui_build::Fill(bar, BAR_FILL);
  auto* slider = bar->add_component<engine::Slider>();
  slider->direction = engine::SliderDirection::BOTTOM_TO_TOP;
  engine::Node* knob = Child(bar, "Knob", CENTRE, {0, 0}, KNOB_SIZE);
  ui_build::Fill(knob, KNOB_FILL)->raycast_target = false;
  slider->handle = engine::Handle<engine::Node>(knob);
  // With the direction bottom to top, 1 is the upper end, where the list begins. Set without
  // notifying, so that no listener takes the start position for a scroll by the player.
  slider->set_value_without_notify(1);
  list->verticalSlider = engine::Handle<engine::Slider>(slider);
  list->searchInputField = engine::Handle<engine::TextInput>(input);
  engine::Text* inform =
      Text(menuNode, "Inform", INFORM.position, INFORM.size, menu_texts::SEARCH_EMPTY_TEXT, INFORM_SIZE, SOFT);
  inform->node()->set_active(false);
  list->informText = engine::Handle<engine::Node>(inform->node());
  menu->listSongController = engine::Handle<ListSongController>(list);
  Bind(PictureButton(menuNode, "Search", "button", SEARCH.position, SEARCH.size, menu_texts::TEXT_SEARCH, SEARCH_SIZE,
                     SEARCH_TINT),
       list, &ListSongController::searchSong);
  const engine::Handle<ListSongController> listHandle(list);
  // Both handlers ignore the text they are given, as the controller has its own handle to the
  // field. An edit goes to searchSongValueChange, while submitting does the same as the Search
  // button.
  input->on_value_changed.add([listHandle](const std::string&) {
    if (ListSongController* l = listHandle.get()) l->searchSongValueChange();
  });
  input->on_submit.add([listHandle](const std::string&) {
    if (ListSongController* l = listHandle.get()) l->searchSong();
  });

  // The banner area gets the bottom panel alone. Links, list and scroll bar are its children and
  // move with it, while the header, tabs and search row stay put.
  BannerArea::Create(canvas, {bottomPanel});
  // The popup and the tutorial join the canvas after the main menu, and the toast holder is added
  // last, so each lies over what was made before it.
  menu->unlockSongScreen = engine::Handle<engine::Node>(BuildNewSongPopup(canvas, menu));
  Tutorial* help = BuildTutorialPanel(canvas);
  if (GameStatic* hub = GameStatic::ins.get()) hub->tutorial = engine::Handle<Tutorial>(help);
  AddToastHolder(canvas);
}

}  // namespace menu_scenes
