#pragma once
// AppDescription: who the running program is. The engine knows no program of its own: the app
// describes itself at start-up, before the first window, data folder or application id is asked
// for, and the engine uses the description for the window's title, the application id it
// reports and the name of the data folder under the user's data home. Main thread only.
#include <string>

namespace engine {

struct AppDescription {
  std::string title = "Untitled";           ///< the window's title
  std::string id = "org.example.untitled";  ///< reverse-domain application id, as a store lists it
  std::string data_folder = "untitled";     ///< the data folder's name: one safe file name
};

// Replaces the description. A data folder name that is not one safe file name (engine/fs/files.h)
// is refused with a logged error, and the previous name is kept.
void set_app_description(AppDescription description);
// The description in use (the defaults above until the app sets one).
const AppDescription& app_description();

}  // namespace engine
