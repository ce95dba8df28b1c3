#pragma once
// GameResult: the two panels that follow the end of a game.
//
//   revival offer  the score, the best score and the stars so far, a time bar draining over
//                  totalTimeRemain seconds and a countdown; its button asks for a rewarded
//                  advert. The reward earned carries the lost attempt's score to the level flow
//                  and reloads the round; the back key, an advert failure or the end of the time
//                  close it and open the results.
//   results        the song name, the score (counting up), the best score, the game speed, the
//                  stars (popping in one after another with a sound, STAR_STEP_TIME apart in
//                  real time) and the ranking position (hidden until updateRankText gives one);
//                  one second after it opens, the main menu is asked to present a newly unlocked
//                  song. Once the stars of a result of more than one star are in, the rating
//                  prompt may ask for a rating (RatePopup::RandomShow, once per opening).
//
// Exactly one way out runs per offer: a reward, a failure or the time running out (the back key
// counts as the time running out). While an advert is on screen the end of the time waits for
// the advert's answer. Closing the offer also stops its countdown, so the results never open a
// second time from it. GameResult keeps nothing on the device. Main thread only.
//
// BuildGameResult makes both panels in code under a canvas node. The round's end-of-round menu
// (RoundEndMenu) decides which panel opens.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class NumberRunning;
class TimeCountDown;

class GameResult : public engine::Component {
 public:
  static constexpr float STAR_STEP_TIME = 0.5f;      ///< star k shows k x this after the results open (real time)
  static constexpr float STAR_POP_TIME = 0.2f;       ///< a star grows from nothing to full size
  static constexpr float RANK_RUN_TIME = 0.5f;       ///< the ranking number runs this long
  static constexpr float SCORE_RUN_TIME = 1.0f;      ///< the score counts up this long
  static constexpr float UNLOCK_CHECK_DELAY = 1.0f;  ///< results open -> unlocked-song check (game time)

  /* SCENE REFERENCES (weak; set by the scene) */
  engine::Handle<engine::Node> resultScreen;  ///< the results panel
  engine::Handle<engine::Text> songNameText;
  engine::Handle<engine::Text> currentScoreText;
  engine::Handle<engine::Text> highScoreText;
  engine::Handle<engine::Node> star1, star2, star3;
  std::vector<engine::Handle<engine::Node>> effectStar;  ///< glow behind each star; 0 to 2 are used
  engine::Handle<engine::Node> revivalDialog;            ///< the revival offer panel
  engine::Handle<engine::Image> timeImage;               ///< the draining time bar (fill 1 -> 0)
  engine::Handle<engine::Node> dialogStar1, dialogStar2, dialogStar3;
  engine::Handle<engine::Text> dialogCurrentScoreText;
  engine::Handle<engine::Text> dialogHighScoreText;
  engine::Handle<engine::Text> speedText;
  engine::Handle<NumberRunning> rankTextRunning;      ///< the ranking position
  engine::Handle<engine::Node> rankLine;              ///< the ranking's label and number; hidden until a rank is known
  engine::Handle<TimeCountDown> timeRemainCountDown;  ///< the offer's counting-down number
  engine::Handle<NumberRunning>
      currentScoreRunning;  ///< counts the score up on currentScoreText; none: written at once
  /* SETTINGS */
  int totalTimeRemain = 20;  ///< seconds the offer stays open
  // Runs when the offer closes without a revival, before the results open. Set by the host.
  std::function<void()> onRevivalClosed;

  /* STATE (memory only) */
  std::string songName;
  int currentScore = 0;
  int highScore = 0;
  int numStar = 0;
  float speed = 0;       ///< shown divided by 10
  float timeRemain = 0;  ///< seconds left on the time bar; 0 when no offer runs
  int rank = 0;
  int previousRank = 0;
  int rankTotal = 0;

  /* REVIVAL OFFER */
  // Stores the five values and opens the offer: full bar, countdown from totalTimeRemain.
  void showRevivalDialog(const std::string& name, int score, int best, int stars, float gameSpeed);
  // Empties the bar, stops the countdown and hides the offer; the results are the caller's next step.
  void hideRevivalDialog();
  // The offer's advert button: asks for a rewarded advert (ignored while one is asked for or no
  // offer is open).
  void showAdsRewardToRevival();
  bool isShowRevivalDialog() const;

  /* RESULTS */
  // Opens the results with the stored values.
  void showGameResult();
  // Opens the results with these values; of them only the stars are stored. The ranking line is
  // hidden (its number reads "...") until updateRankText.
  void showGameResult(const std::string& name, int score, int best, int stars, float gameSpeed);
  void hideGameResult();
  bool isShowGameResult() const;
  // Shows the ranking line and runs its number from previousRank to rank, with "/" + rankTotal
  // after it; then, after more than one star, the rating prompt may ask for a rating (unless
  // this opening's stars asked already).
  void updateRankText(int newRank, int oldRank, int total);

  /* TEXT */
  // "Tốc độ: x" + speed / 10 in the general number form (up to seven significant digits) with
  // the player's decimal mark: 15 -> "x1.5", 20 -> "x2".
  static std::string FormatSpeed(float gameSpeed);

  /* QUERIES (tests, the app's results line) */
  // The star reveal and the running score are over (true when the results are not showing).
  bool IsSettled() const;
  // Stars the results are revealing or have revealed (0..3), from the last opening.
  int StarsShown() const;

 protected:
  void on_update() override;

 private:
  void OpenResults(const std::string& name, int score, int best, int stars, float gameSpeed);
  void onRevivalTimeUp();
  void EndOfferWithResults();
  void playStarReveal();
  engine::Routine revealStar(int k, engine::Handle<engine::Node> star);
  void onRankRunDone();
  // After more than one star, the rating prompt's draw; once per opening of the results.
  void AskForRating();

  int offer_ = 0;               ///< bumped by each offer; an older offer's advert answer is dropped
  bool offerOpen_ = false;      ///< the current offer has not ended
  bool advertPending_ = false;  ///< an advert was asked for and has not answered
  bool timeUpDuringAdvert_ = false;
  std::vector<engine::RoutineHandle> starRoutines_;
  int pendingStars_ = 0;      ///< reveals scheduled and not yet run
  bool ratingAsked_ = false;  ///< this opening of the results has made the rating prompt's draw
};

// Builds both panels under `canvas` (a node under a root canvas) on the 640 x 1138 reference
// screen, hidden, with the offer's button bound. `resultButton` gets the results panel's one
// button (its label is the first text under it) and `homeButton` its way back to the menus
// (hidden); the caller binds, labels and shows them.
GameResult* BuildGameResult(engine::Node* canvas, engine::Button** resultButton = nullptr,
                            engine::Button** homeButton = nullptr);
