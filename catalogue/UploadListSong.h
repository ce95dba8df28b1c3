#pragma once
// UploadListSong: a scene object's handle on a catalogue (the song list a tool or a screen of the
// scene works from). It does nothing when the game runs; the catalogue screen places one on the
// catalogue in use.
#include <memory>

#include "core/SongData.h"
#include "engine/scene/component.h"

class UploadListSong : public engine::Component {
 public:
  std::shared_ptr<SongData> allSong;  ///< shared with the hub; may be null
};
