#pragma once
// RatePopup: now and then after a good result, asks the player whether they enjoy the game and
// sends those who do to the game's store page to leave a rating. Once the player has gone to
// the store page (stored "Rated" = 1) it never asks again; the other answers store nothing, so
// it may come back after a later good result. The results screen reaches it through
// GameStatic::ins->ratePopup.
//
// Three screens, each setting the question, the two button labels and the two actions:
//   question  enjoy      "Có chứ <3" -> ShowLike      "Ghét vãi" -> NotRate
//   liked     like       "Ngay và luôn" -> RateNow    "Biến !!!" -> RemindLater
//   not liked dont_like  "Ok, sure" -> RateNow        "No, thanks" -> RemindLater
// Main thread only.
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ServiceTexts.h"
#include "ui/Popup.h"

class RatePopup : public Popup {
 public:
  static constexpr const char* KEY_RATED = "Rated";
  static constexpr const char* enjoy = service_texts::RATE_ENJOY_QUESTION;
  static constexpr const char* like = service_texts::RATE_LIKE_QUESTION;
  static constexpr const char* dont_like = service_texts::RATE_DONT_LIKE_QUESTION;

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Text> status;    ///< weak: the question
  engine::Handle<engine::Button> btnYes;  ///< weak: its label is the first text under it
  engine::Handle<engine::Button> btnNo;   ///< weak
  // The one-in-three draw: a whole number from 0 to 2 (uniform when empty).
  std::function<int()> draw;

  /* OPERATIONS */
  // Logs " Is rate True/False"; unless the player has rated, opens on the first question with a
  // chance of one in three.
  void RandomShow();
  void ShowLikeQuestion();
  // The liked and not-liked screens come in with a short hide and show (ReShow).
  void ShowLike();
  void showUnlike();
  void NotRate() { hidePopup(); }
  // Hides the prompt; on Android in the scene named exactly "main", quits the app.
  void RemindLater();
  // Hides the prompt, opens the store page and stores "Rated" = 1 (even if the page fails to open).
  void RateNow();

 protected:
  void on_start() override;

 private:
  void SetScreen(const char* question, const char* yesLabel, void (RatePopup::*yes)(), const char* noLabel,
                 void (RatePopup::*no)());
  int Draw();
};

// Builds the prompt under `canvas` (a node under a root canvas) on the 640 x 1138 reference
// screen: a panel parked out of sight below the screen, its shown place the centre.
RatePopup* BuildRatePopup(engine::Node* canvas);
