#include "sound/alsa_playback.h"

#include <algorithm>
#include <cerrno>

#include "sound/mixer.h"

namespace clangor {

namespace {

// Where the sound stands is noted this often: the line through the notes
// needs no more, and each note costs a fit.
constexpr std::int64_t NoteEveryNs = 20'000'000;

}  // namespace

AlsaPlayback::AlsaPlayback(PcmPort& pcm, Mixer& mixer, int fixedPeriod)
    : pcm_(pcm),
      mixer_(mixer),
      buffering_(fixedPeriod),
      clock_(Mixer::OutputRate, buffering_.latencyFrames()) {}

bool AlsaPlayback::start() {
  lateStartsSeen_ = mixer_.lateStarts();
  return configure();
}

// Sets the PCM up holding what the buffering says. Blows go the new latency
// after their instants from then on; the line through the notes stays.
bool AlsaPlayback::configure() {
  PcmPort::Layout taken;
  if (pcm_.configure({buffering_.period(), buffering_.bufferFrames()}, taken) < 0 || taken.period <= 0 ||
      taken.buffer < taken.period)
    return false;
  period_ = taken.period;
  buffer_ = taken.buffer;
  samples_.assign(static_cast<std::size_t>(taken.buffer) * Mixer::OutputChannels, 0);
  restartWatch();
  clock_.setLatency(latencyFrames());
  return true;
}

bool AlsaPlayback::turn(int timeoutMs) {
  if (mixer_.lateStarts() != lateStartsSeen_) handedOverLate();
  const long room = pcm_.room(timeoutMs);
  if (room < 0) return recoverFrom(room);
  if (room == 0) return true;
  // Everything written had been played before the loop woke: a gap the PCM
  // may not have reported. Set up anew, it is filled on the next turn.
  if (seenPlaying_ && room >= buffer_.load() && ranDry()) return configure();
  return fill(std::min<long>(room, buffer_.load()));
}

bool AlsaPlayback::recoverFrom(long error) {
  if (error == -EPIPE && ranDry()) return configure();
  restartWatch();
  return pcm_.recover(static_cast<int>(error)) >= 0;
}

// Counts the gap; true when the buffering grew and the PCM is to be set up
// anew (it holds nothing then: setting it up loses no sound).
bool AlsaPlayback::ranDry() {
  underruns_.fetch_add(1);
  restartWatch();
  return buffering_.ranDry(mixer_.lastRenderSounded(), mixer_.framesRendered());
}

bool AlsaPlayback::fill(long room) {
  mixer_.render(samples_.data(), static_cast<int>(room));
  for (long done = 0; done < room;) {
    const long written = pcm_.write(samples_.data() + done * Mixer::OutputChannels, room - done);
    if (written < 0) return recoverFrom(written);
    if (written == 0) break;
    done += written;
  }
  notePosition();
  return true;
}

// The frame playing now is the last one rendered less those the PCM still
// holds. A PCM set up anew is judged once that has moved on: a sound server
// may take a second or more to start playing a new stream.
void AlsaPlayback::notePosition() {
  long frames = 0;
  std::int64_t at = 0;
  if (!pcm_.queued(frames, at)) return;
  const double played = static_cast<double>(mixer_.framesRendered()) - static_cast<double>(frames);
  if (firstPlayed_ < 0) firstPlayed_ = played;
  seenPlaying_ = seenPlaying_ || played >= firstPlayed_ + period_.load();
  // What the PCM holds past its buffer (a sound server's own, behind ALSA's
  // plugin) is heard later still: blows go that much later, never less.
  if (seenPlaying_ && frames - buffer_.load() > heldBeyond_) {
    heldBeyond_ = static_cast<int>(frames) - buffer_.load();
    clock_.setLatency(latencyFrames());
  }
  if (at - lastReportNs_ < NoteEveryNs) return;
  lastReportNs_ = at;
  clock_.positionAt(played, at);
}

// Judged again once seen playing.
void AlsaPlayback::restartWatch() {
  firstPlayed_ = -1;
  seenPlaying_ = false;
}

// Blows reached the mixer after their first sample had gone: more room for
// the hand-over from now on, unless the loop stalled for longer than any
// room is kept for; never less again.
void AlsaPlayback::handedOverLate() {
  lateStartsSeen_ = mixer_.lateStarts();
  const auto late = static_cast<int>(std::min<std::uint64_t>(mixer_.takeLongestLateness(), 1u << 30));
  if (buffering_.handedOverLate(late)) clock_.setLatency(latencyFrames());
}

}  // namespace clangor
