/*
 * Works as a chain driven by answers: Next() requests the file at step_, the callback stores the
 * answer, raises step_ and calls Next() again, and with no file left PlaceTracks() checks and
 * renames the tracks. on_update() runs beside the chain, watching the deadline and reporting
 * progress. Success, failure and cancel all meet in End(), which sets finished_, cancels the open
 * request and hands over the result. An answer may still come in after that, so the request
 * callbacks test finished_ first.
 */
#include "remote/SongDownloader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/MusicFiles.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "engine/scene/node.h"
#include "remote/GSHelper.h"
#include "remote/GSRestAPI.h"

namespace {

constexpr const char* TAG = "SongDownloader";

std::string trackFile(const std::string& track) { return "MusicData/" + track + ".mp3"; }

// Why a transfer failed, in words a player can follow.
std::string transferReason(const engine::WebResponse& response) {
  switch (response.error) {
    case engine::WebError::NONE:
      return "the server answered " + std::to_string(response.status);
    case engine::WebError::TIMEOUT:
      return "the server took too long";
    case engine::WebError::BODY_TOO_LARGE:
      return "it is too large";
    case engine::WebError::CONNECT:
      return "the server cannot be reached";
    case engine::WebError::TRANSFER:
      return "the transfer broke off";
    default:
      return "the transfer failed";
  }
}

}  // namespace

SongDownloader* SongDownloader::Start(SongFetchPlan plan, ProgressCallback onProgress, DoneCallback onDone) {
  engine::Engine* running = engine::Engine::current();
  if (!running) {
    engine::log_error(TAG, "a song download needs a running engine");
    return nullptr;
  }
  engine::Node* holder = engine::create_node("SongDownloader");
  holder->keep_across_loads();
  auto* downloader = holder->add_component<SongDownloader>();
  downloader->plan_ = std::move(plan);
  downloader->onProgress_ = std::move(onProgress);
  downloader->onDone_ = std::move(onDone);
  // Set before Next(), since FetchTrack() takes its request timeout from the deadline.
  downloader->deadline_ = running->clock().unscaled_time_precise() + TIME_LIMIT_SECONDS;
  engine::log_info(TAG, "Downloading song " + downloader->plan_.songId + ": " +
                            (downloader->plan_.noteFile ? "note file, " : "") +
                            std::to_string(downloader->plan_.tracks.size()) + " audio track(s)");
  // This first step can already fail, for example with no backend address, so the returned
  // downloader may be finished, with its callback queued but not yet run.
  downloader->Next();
  return downloader;
}

std::string SongDownloader::Name() const { return plan_.songName.empty() ? plan_.songId : plan_.songName; }

// Seconds left, negative once the deadline has passed. With no engine it gives 0, which
// on_update() treats as time run out.
double SongDownloader::Remaining() const {
  engine::Engine* running = engine::Engine::current();
  return running ? deadline_ - running->clock().unscaled_time_precise() : 0.0;
}

float SongDownloader::Progress() const { return progress_; }

void SongDownloader::on_update() {
  if (finished_) return;
  if (Remaining() <= 0) {
    Fail("Download failed: " + Name() + " took too long",
         "the download of " + plan_.songId + " passed its limit of " + std::to_string(TIME_LIMIT_SECONDS) + " s");
    return;
  }
  const std::size_t files = (plan_.noteFile ? 1 : 0) + plan_.tracks.size();
  // Stays 0 while no length is announced, so the bar then rests on whole files. With three files,
  // one done and the second half received, the fraction is (1 + 0.5) / 3 = 0.5.
  float current = 0;
  if (request_ != 0)
    if (const auto progress = engine::Engine::current()->web().progress(request_))
      if (progress->announced > 0)
        current = std::min(1.0f, static_cast<float>(progress->received) / static_cast<float>(progress->announced));
  const float fraction = files == 0 ? 1.0f : std::min(1.0f, (static_cast<float>(step_) + current) / files);
  // The bar never goes back, even when a later answer announces its length late.
  progress_ = std::max(progress_, fraction);
  if (onProgress_) onProgress_(progress_);
}

// Maps step_ to a file. With a note file and two tracks, step 0 is the note file, 1 and 2 are
// tracks[0] and tracks[1], and 3 leads to PlaceTracks(); without a note file the tracks start at
// step 0.
void SongDownloader::Next() {
  if (finished_) return;
  // The previous request has been answered, so on_update() must not ask for its progress nor End()
  // cancel it.
  request_ = 0;
  const std::size_t notes = plan_.noteFile ? 1 : 0;
  if (step_ < notes) return FetchNoteFile();
  if (step_ < notes + plan_.tracks.size()) return FetchTrack(plan_.tracks[step_ - notes]);
  PlaceTracks();
}

void SongDownloader::FetchNoteFile() {
  GSRestAPI* client = GSRestAPI::Instance();
  if (!client) client = GSRestAPI::Create();
  if (!client) return Fail("Download failed: no backend for " + Name(), "no backend client could be made");
  auto request = GSHelper::GetRequestBaseData();
  request["get_song_data"] = true;
  request["song_id"] = plan_.songId;
  // The callbacks hold a handle instead of `this`, because the component may be gone when the
  // answer comes; get() is then null and nothing is touched.
  const engine::Handle<SongDownloader> self(this);
  const std::string id = plan_.songId;
  request_ = client->GetRequest(
      request.dump(),
      [self, id](const std::string& answer) {
        SongDownloader* me = self.get();
        if (!me || me->finished_) return;
        // GetRequest() is given no size cap, so the total is tested once the answer is here,
        // before it is stored.
        me->received_ += answer.size();
        if (me->received_ > MAX_BYTES)
          return me->Fail("Download failed: " + me->Name() + " is too large",
                          "the download of " + id + " passed the cap of " + std::to_string(MAX_BYTES) + " bytes");
        // Checked and written in place by the one-song update, which keeps the old file otherwise.
        if (!GSHelper::StoreSongData(id, answer))
          return me->Fail("Download failed: the notes of " + me->Name() + " cannot be played",
                          "the note file of " + id + " was refused");
        ++me->step_;
        me->Next();
      },
      [self, id] {
        if (SongDownloader* me = self.get(); me && !me->finished_)
          me->Fail("Download failed: the notes of " + me->Name() + " did not arrive",
                   "the one-song request for " + id + " failed");
      });
  // A client without a backend address answers through the fail action on a later frame.
}

void SongDownloader::FetchTrack(const std::string& track) {
  engine::Engine* running = engine::Engine::current();
  GSRestAPI* client = GSRestAPI::Instance();
  if (!client) client = GSRestAPI::Create();
  const std::string base = client ? client->BaseUrl() : std::string();
  if (!running || base.empty())
    return Fail("Download failed: no server for the audio of " + Name(), "no backend address is set");
  // The name comes from the record, which the server sent: it must stay one file name.
  if (!engine::is_safe_file_name(engine::Files::download_name(track + ".mp3")))
    return Fail("Download failed: the audio of " + Name() + " has a name that is refused",
                "refused track name " + engine::quote_for_log(track));
  // What the earlier answers left of the cap: after a 4 MiB note file, 60 of the 64 MiB. The
  // comparison keeps the unsigned subtraction from wrapping, and the request asks for at least 1
  // byte even when nothing is left.
  const std::size_t left = MAX_BYTES > received_ ? MAX_BYTES - received_ : 0;
  // The timeout is floored at 1 ms because the deadline may have passed since on_update() last
  // looked.
  engine::WebRequest request{.url = base + "/songs/" + track + ".mp3",
                             .timeout_seconds = std::max(0.001, Remaining()),
                             .max_body_bytes = std::max<std::size_t>(left, 1),
                             .log_name = "song audio " + track};
  const engine::Handle<SongDownloader> self(this);
  // `track` refers into plan_, which goes with the component, so the callback keeps a copy for its
  // messages and file name.
  request_ = running->web().get(request, [self, track](const engine::WebResponse& response) {
    SongDownloader* me = self.get();
    if (!me || me->finished_) return;
    if (!response.ok())
      return me->Fail(
          "Download failed: the audio of " + me->Name() + " did not arrive (" + transferReason(response) + ")",
          "the audio track " + track + " failed: " +
              (response.error == engine::WebError::NONE ? "status " + std::to_string(response.status)
                                                        : std::string(web_error_name(response.error))));
    me->received_ += response.body.size();
    const std::string temporary = engine::Files::download_name(trackFile(track));
    if (!engine::files().write_bytes(temporary, response.bytes()))
      return me->Fail("Download failed: the audio of " + me->Name() + " could not be saved",
                      "cannot write " + temporary);
    // Added in request order, so temporary_[i] belongs to plan_.tracks[i]; PlaceTracks() relies on
    // that.
    me->temporary_.push_back(temporary);
    ++me->step_;
    me->Next();
  });
}

void SongDownloader::PlaceTracks() {
  // Every track is in; each must be audio of the right length before any takes its place.
  std::vector<double> lengths;
  const std::size_t notes = plan_.noteFile ? 1 : 0;
  for (std::size_t i = 0; i < temporary_.size(); ++i) {
    const std::string& track = plan_.tracks[i];
    const auto path = engine::files().data_path(temporary_[i]);
    // A temporary file without a path is given the NOT_AUDIO fault, so it takes the same refusal
    // as damaged audio.
    const TrackCheck check = path ? CheckTrackFile(*path, plan_.timeStart, plan_.timeEnd)
                                  : TrackCheck{TrackFault::NOT_AUDIO, 0, "it has no path"};
    if (check.fault == TrackFault::NOT_AUDIO)
      return Fail("Download failed: the audio of " + Name() + " is damaged",
                  "the audio track " + track + " is refused: " + check.why);
    if (check.fault == TrackFault::CUT_SHORT)
      return Fail("Download failed: the audio of " + Name() + " is cut short",
                  "the audio track " + track + " is refused: " + check.why);
    lengths.push_back(check.seconds);
  }
  if (const std::string why = TrackLengthsDisagree(lengths); !why.empty())
    return Fail("Download failed: the audio of " + Name() + " is cut short", why + " (" + plan_.songId + ")");
  for (std::size_t i = 0; i < temporary_.size(); ++i)
    if (!engine::files().rename(temporary_[i], trackFile(plan_.tracks[i])))
      return Fail("Download failed: the audio of " + Name() + " could not be saved",
                  "cannot put " + temporary_[i] + " in place");
  // The files now bear their final names; emptying the list leaves End() nothing to remove.
  temporary_.clear();
  step_ = notes + plan_.tracks.size();
  Succeed();
}

void SongDownloader::Cancel() {
  if (finished_) return;
  engine::log_info(TAG, "the download of " + plan_.songId + " was cancelled");
  End(TEXT_CANCELLED);
}

// `failure` goes to the player through the done callback, `logged` to the log. Once the download
// has ended a later failure is dropped, so the first reason stands.
void SongDownloader::Fail(const std::string& failure, const std::string& logged) {
  if (finished_) return;
  engine::log_error(TAG, logged + "; nothing of it is kept");
  End(failure);
}

void SongDownloader::Succeed() {
  engine::log_info(TAG, "Downloaded song " + plan_.songId);
  // on_update() stops reporting once finished_ is set, so the full bar is sent here, before End()
  // drops the callback.
  progress_ = 1.0f;
  if (onProgress_) onProgress_(progress_);
  End("");
}

void SongDownloader::End(const std::string& failure) {
  // Set first, so that an answer or a Cancel() arriving from here on returns without effect.
  finished_ = true;
  if (request_ != 0)
    if (engine::Engine* running = engine::Engine::current()) running->web().cancel(request_);
  request_ = 0;
  RemoveTemporaryFiles();
  // Members are still used below, so this relies on destroy() leaving the component alive until
  // the call has returned.
  engine::destroy(node());
  // Called last and from a copy: the callback may start another download at once.
  DoneCallback done = std::move(onDone_);
  onDone_ = nullptr;
  onProgress_ = nullptr;
  if (done) {
    // With an engine the callback waits in the main queue, so Start() and Cancel() return before
    // it runs. Without one it is called right here.
    if (engine::Engine* running = engine::Engine::current())
      running->main_queue().post([done = std::move(done), failure] { done(failure); });
    else done(failure);
  }
}

void SongDownloader::RemoveTemporaryFiles() {
  for (const std::string& file : temporary_) engine::files().remove(file);
  temporary_.clear();
}
