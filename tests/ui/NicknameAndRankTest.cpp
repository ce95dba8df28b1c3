/*
 * Checks the nickname form and one row of the rank board on the canvas that UiWorld provides. The
 * fixture builds the form by hand from a toast holder, a panel with a text input and the
 * controller that joins them. A refused name is recognised by the toast it leaves under the
 * holder.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "ui/PlayerRankBoard.h"
#include "ui/ToastHolder.h"
#include "ui/UserUpdateController.h"

namespace {

class NicknameTest : public ui_world::UiWorld {
 protected:
  NicknameTest() {
    holder = ui_build::Stretched(canvas, "ToastHolder");
    holder->add_component<ToastHolder>();
    engine::Node* panel = ui_build::Stretched(canvas, "NicknamePanel");
    input = panel->add_component<engine::TextInput>();
    // Starts closed, so that Show has something to activate.
    panel->set_active(false);
    nickname = canvas->add_component<UserUpdateController>();
    nickname->container = panel;
    nickname->inputText = input;
  }
  // Counts only active toasts that carry the length message, so a hidden toast or one with another
  // text does not disturb the result.
  int toastsShown() const {
    int shown = 0;
    for (size_t i = 0; i < holder->child_count(); ++i)
      if (auto* t = holder->child(i)->get_component<Toast>();
          t && t->node()->active_self() && t->label->text == UserUpdateController::NICKNAME_LENGTH_TOAST)
        ++shown;
    return shown;
  }
  engine::Node* holder = nullptr;
  engine::TextInput* input = nullptr;
  UserUpdateController* nickname = nullptr;
};

TEST_F(NicknameTest, ANameOfFiveToTwentyCharactersIsAcceptedAndAnyOtherLengthShowsTheToast) {
  struct Case {
    std::string name;
    bool toast;
  };
  // Both limits are inclusive: 4 and 21 are refused, 5 and 20 accepted. The two notes are 8 bytes
  // of UTF-8, so counting bytes would accept them; counting units gives 4.
  const Case cases[] = {
      {"abcd", true},
      {"abcde", false},
      {std::string(20, 'x'), false},
      {std::string(21, 'x'), true},
      {"", true},
      // Vietnamese letters are one unit each; a character past U+FFFF counts two.
      {"Nguyễn", false},
      {"\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5", true},    // two notes: 4 units
      {"a\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5", false},  // 5 units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Toasts of earlier cases may still be showing, so the difference is checked, not the total.
    const int before = toastsShown();
    input->set_text(c.name);
    nickname->UpdateUserName();
    EXPECT_EQ(toastsShown() - before, c.toast ? 1 : 0);
  }
}

TEST_F(NicknameTest, ShowPrefillsPlayerAndTheIdsFirstTenCharacters) {
  nickname->Show("0123456789AB");
  EXPECT_TRUE(nickname->container->active_self());
  EXPECT_EQ(input->text(), "Player0123456789");
  // An id shorter than ten characters is used whole.
  nickname->Show("abc");
  EXPECT_EQ(input->text(), "Playerabc");
  nickname->Hide();
  EXPECT_FALSE(nickname->container->active_self());
  nickname->Show();
  EXPECT_TRUE(nickname->container->active_self());
}

TEST_F(NicknameTest, TheRankRowShowsItsNumbersInPlainDecimal) {
  engine::Node* row = ui_build::Stretched(canvas, "Row");
  auto* board = row->add_component<PlayerRankBoard>();
  board->rankNumber = ui_build::Stretched(row, "Rank")->add_component<engine::Text>();
  board->rankName = ui_build::Stretched(row, "Name")->add_component<engine::Text>();
  board->trophyNumber = ui_build::Stretched(row, "Trophies")->add_component<engine::Text>();
  // 150000 is large enough to reveal a thousands separator or an exponent in the text.
  board->setPlayerRankInfo("Mai", 3, 150000);
  EXPECT_EQ(board->rankNumber->text, "3");
  EXPECT_EQ(board->rankName->text, "Mai");
  EXPECT_EQ(board->trophyNumber->text, "150000");
  board->setVisible(false);
  EXPECT_FALSE(row->active_self());
}

}  // namespace
