#pragma once
// SongDataRebuild: what rebuilding the built-in catalogue from its charts (the built-in ids, each
// chart's "songName" and "singer") changes in the catalogue asset. A rebuild writes the order, the
// ids, the file names, the names and singers, and its fixed flags (locked by its own flag, not
// online, with a chart); everything else in the asset is authored by hand and is carried over.
#include <string>
#include <vector>

#include "core/SongData.h"

class SongDataRebuild {
 public:
  // One line per disagreement between the asset and a rebuild on the fields a rebuild writes,
  // naming the song and the field with both values; empty when they agree.
  static std::vector<std::string> Differences(const SongData& asset, const SongData& rebuilt);
  // Gives each rebuilt song the authored fields (week, speeds, whether it has a vocal track,
  // excerpt, cost, pictures) of the asset's song with the same id. Returns the ids the asset does
  // not hold: those keep a new record's defaults.
  static std::vector<std::string> KeepAuthoredFields(SongData& rebuilt, const SongData& asset);
};
