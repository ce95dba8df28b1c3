#pragma once
// HighScore: a small view with the stored best score of one song or one week ("Highscore: "
// and the score with thousands grouping). It hides itself while that best score is 0. The song
// entries refresh it with a song's id, the week selector with "week-" and the week number.
//
// The label is the first text label on the view's object or its active children (the object
// first, then the children depth first); with none there, as when the view is hidden, the label
// on the view's own object. Main thread only.
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Text;
}

class HighScore : public engine::Component {
 public:
  /* FIELDS (set by the scene; replaced by each refresh) */
  std::string id;  ///< key of the best score shown: a song id, or "week-" + week number

  // Stores `newId`, writes the label with its best score and shows the view only when that
  // score is above 0. A view whose label cannot be found still shows or hides.
  void RefreshInfo(const std::string& newId);

 protected:
  void on_start() override { RefreshInfo(id); }

 private:
  engine::Text* FindLabel() const;
};
