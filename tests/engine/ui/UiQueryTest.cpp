// drawn_nodes(): what the console's layout command prints, the shown nodes that draw with their
// rectangles in window pixels, back to front.
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_query.h"
#include "ui_test_scene.h"

namespace {

using engine::DrawnKind;
using engine::DrawnNode;
using engine::ScreenRect;

// Builds scenes on the 640 x 1138 screen of UiTest, runs one frame and then looks up the list of
// drawn nodes by path. Rectangles are given y up from the parent's bottom-left corner but are
// reported y down from the window's top, so the expected values subtract from 1138.
class UiQueryTest : public ui_test::UiTest {
 protected:
  // The entries for `path`, in drawing order.
  static std::vector<DrawnNode> entries(const std::vector<DrawnNode>& all, const std::string& path) {
    std::vector<DrawnNode> out;
    for (const DrawnNode& d : all)
      if (d.path == path) out.push_back(d);
    return out;
  }
  // The index serves as the depth, since the list runs back to front. A missing entry gives -1,
  // which is lower than any real index, so presence has to be asserted before two orders are
  // compared.
  static int order(const std::vector<DrawnNode>& all, const std::string& path, DrawnKind kind) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].path == path && all[i].kind == kind) return static_cast<int>(i);
    return -1;
  }
  // Centring matters to the caller: the text's rectangle is later expected to share its middle
  // with the box around it.
  engine::Text* label(engine::Node* node, const char* text) {
    auto* t = node->add_component<engine::Text>();
    t->text = text;
    t->font_size = 20;
    t->align = engine::TextAlign::MIDDLE_CENTER;
    return t;
  }
};

// One node may carry several components that draw, such as an image with a panel, button or field,
// yet it must appear once, under the kind that says what it is.
TEST_F(UiQueryTest, EachDrawnNodeIsOneLineOfItsKindBackToFrontWithTheLabelsTextRectangle) {
  engine::Node* canvas = make_canvas();
  engine::Node* panel = make_rect(canvas, "Panel", {320, 569}, {400, 300});
  panel->add_component<engine::Image>();
  panel->add_component<engine::Panel>();
  // The null counter means clicks are not counted; make_button also adds the image that forms the
  // button's face.
  engine::Button* play = make_button(panel, "Play", {200, 150}, {200, 60}, nullptr);
  // Centre (100, 30) with size 200 x 60 covers the button exactly, so the button's rectangle can
  // stand for the label's box below.
  engine::Node* caption = make_rect(play->node(), "Label", {100, 30}, {200, 60});
  label(caption, "Play");
  engine::Node* field = make_rect(panel, "Field", {200, 60}, {300, 50});
  field->add_component<engine::Image>();
  field->add_component<engine::TextInput>();
  make_rect(panel, "Clear", {50, 50}, {40, 40})->add_component<engine::Image>()->set_alpha(0);
  label(make_rect(panel, "Empty", {50, 250}, {40, 40}), "");
  // This panel has no image of its own; the child Frame fills it exactly, and both are expected in
  // the list, one as a panel and one as a picture.
  engine::Node* framed = make_rect(canvas, "Framed", {320, 200}, {200, 100});
  framed->add_component<engine::Panel>();  // drawn by a child's picture
  make_rect(framed, "Frame", {100, 50}, {200, 100})->add_component<engine::Image>();
  engine_.frame(1.0f / 60);

  const std::vector<DrawnNode> all = engine::drawn_nodes();
  ASSERT_EQ(entries(all, "Canvas/Panel").size(), 1u);
  EXPECT_EQ(entries(all, "Canvas/Panel")[0].kind, DrawnKind::PANEL);
  const ScreenRect panelRect = entries(all, "Canvas/Panel")[0].rect;
  // The left edge is 320 - 200 = 120. The centre lies 569 from the top, and half the height of 300
  // above it gives 419.
  EXPECT_EQ(panelRect, (ScreenRect{120, 1138 - 569 - 150, 400, 300})) << "window pixels, y down";
  ASSERT_EQ(entries(all, "Canvas/Panel/Play").size(), 1u) << "the button's face is part of it";
  EXPECT_EQ(entries(all, "Canvas/Panel/Play")[0].kind, DrawnKind::BUTTON);
  ASSERT_EQ(entries(all, "Canvas/Panel/Field").size(), 1u);
  EXPECT_EQ(entries(all, "Canvas/Panel/Field")[0].kind, DrawnKind::FIELD);
  EXPECT_TRUE(entries(all, "Canvas/Panel/Clear").empty()) << "fully transparent";
  EXPECT_TRUE(entries(all, "Canvas/Panel/Empty").empty()) << "no text";
  ASSERT_EQ(entries(all, "Canvas/Framed").size(), 1u);
  EXPECT_EQ(entries(all, "Canvas/Framed")[0].kind, DrawnKind::PANEL);
  EXPECT_EQ(entries(all, "Canvas/Framed/Frame")[0].kind, DrawnKind::PICTURE);

  // The label's rectangle is its text's, centred in its 200 x 60 box, not the box.
  const std::vector<DrawnNode> text = entries(all, "Canvas/Panel/Play/Label");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].kind, DrawnKind::LABEL);
  const ScreenRect box = entries(all, "Canvas/Panel/Play")[0].rect;
  // A box-sized answer would be 200 wide and fail here, as would a tight rectangle that is not
  // centred in the two checks that follow.
  EXPECT_LT(text[0].rect.w, box.w / 2);
  EXPECT_LE(text[0].rect.h, box.h);
  EXPECT_NEAR(text[0].rect.x + text[0].rect.w / 2, box.x + box.w / 2, 1.0f);
  EXPECT_NEAR(text[0].rect.y + text[0].rect.h / 2, box.y + box.h / 2, 1.0f);

  // Back to front: a parent before its children, a child before its later siblings.
  EXPECT_LT(order(all, "Canvas/Panel", DrawnKind::PANEL), order(all, "Canvas/Panel/Play", DrawnKind::BUTTON));
  EXPECT_LT(order(all, "Canvas/Panel/Play", DrawnKind::BUTTON),
            order(all, "Canvas/Panel/Play/Label", DrawnKind::LABEL));
  EXPECT_LT(order(all, "Canvas/Panel/Play/Label", DrawnKind::LABEL),
            order(all, "Canvas/Panel/Field", DrawnKind::FIELD));
  EXPECT_EQ(std::string(engine::drawn_kind_name(DrawnKind::FIELD)), "field");
}

// The mask covers heights 0 to 200 in the list's own coordinates. Row A spans -40 to 40 and is cut
// in half, row B spans -140 to -60 and is gone, row C spans 60 to 140 and stays whole.
TEST_F(UiQueryTest, AMaskedListGivesThePartOfARowThatShowsAndLeavesOutARowItHidesWhole) {
  engine::Node* canvas = make_canvas();
  engine::Node* list = make_rect(canvas, "List", {320, 569}, {400, 200});
  list->add_component<engine::RectMask>();
  // Row A straddles the list's bottom edge; row B lies wholly below it; row C is inside.
  make_rect(list, "A", {200, 0}, {300, 80})->add_component<engine::Image>();
  make_rect(list, "B", {200, -100}, {300, 80})->add_component<engine::Image>();
  make_rect(list, "C", {200, 100}, {300, 80})->add_component<engine::Image>();
  // Off the window altogether.
  make_rect(canvas, "Parked", {320, 2000}, {100, 100})->add_component<engine::Image>();
  engine_.frame(1.0f / 60);

  const std::vector<DrawnNode> all = engine::drawn_nodes();
  // The list's centre is 569 from the top and its lower edge 100 further down: 669.
  const float listBottom = 1138 - 569 + 100;
  ASSERT_EQ(entries(all, "Canvas/List/A").size(), 1u);
  // The left edge is the list's 120 plus 200 - 150, which gives 170; the visible part runs from
  // 629 to 669.
  EXPECT_EQ(entries(all, "Canvas/List/A")[0].rect, (ScreenRect{170, listBottom - 40, 300, 40})) << "its upper half";
  EXPECT_TRUE(entries(all, "Canvas/List/B").empty());
  ASSERT_EQ(entries(all, "Canvas/List/C").size(), 1u);
  EXPECT_EQ(entries(all, "Canvas/List/C")[0].rect.h, 80);
  // Its lower edge is at 1950, far above the window's 1138, so it is left out with no mask
  // involved.
  EXPECT_TRUE(entries(all, "Canvas/Parked").empty());
}

}  // namespace
