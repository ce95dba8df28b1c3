#include "app/song_data_rebuild.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "catalogue/SongDataAsset.h"
#include "catalogue/SongDataRebuild.h"
#include "core/SongData.h"
#include "engine/fs/files.h"
#include "menus/ListSongController.h"

namespace tapfall_app {

int rebuild_song_data(const std::string& out_path) {
  std::shared_ptr<SongData> asset = SongDataAsset::load();
  if (!asset) {
    // Logged by the loader; the rebuild still stands, with a new record's defaults everywhere.
    std::printf("tapfall: no catalogue asset to keep the hand-written fields of\n");
    asset = std::make_shared<SongData>();
  }
  SongData rebuilt;
  if (!ListSongController::UpdateNewSongData(rebuilt)) {
    std::printf("tapfall: a chart could not be read (see the log); %s is not written\n", out_path.c_str());
    return 1;
  }
  const auto differences = SongDataRebuild::Differences(*asset, rebuilt);
  for (const std::string& line : differences) std::printf("tapfall: catalogue differs: %s\n", line.c_str());
  for (const std::string& id : SongDataRebuild::KeepAuthoredFields(rebuilt, *asset))
    std::printf("tapfall: new song %s: week, speeds, tracks and pictures take a new record's defaults\n", id.c_str());

  // The file goes through the engine's atomic write: its folder as the data folder of the write.
  const std::filesystem::path target = std::filesystem::absolute(out_path);
  const engine::Files folder(target.parent_path().string(), "");
  if (!folder.write_text(target.filename().string(), SongDataAsset::write(rebuilt))) {
    std::printf("tapfall: cannot write %s (see the log)\n", out_path.c_str());
    return 1;
  }
  std::printf("tapfall: wrote %zu songs to %s, %zu differences from the catalogue asset\n", rebuilt.listSong.size(),
              out_path.c_str(), differences.size());
  return 0;
}

}  // namespace tapfall_app
