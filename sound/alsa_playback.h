// The ALSA device's filling loop, one turn at a time: waits until the PCM has
// room for a period, fills the room with the mixer's sound and notes where
// the sound stands (the frames written less those the PCM still holds, as it
// is asked) for the blows to be placed by.
//
// The PCM holds four periods (PulseBuffering's rules, as a sound server is
// asked to). It ran dry when it says so (-EPIPE), or when the loop woke only
// after everything written had been played (a period written late, which a
// plugin may not report; judged once the PCM is seen playing after it was
// set up): the period then doubles and the PCM, empty then, is set up anew
// with it, never going back below what held. (Holding less than a larger
// buffer, to grow without setting up anew, misleads ALSA's pulse plugin: the
// server is asked to hold the whole buffer and the PCM seems to run dry.) A blow handed to the mixer after its
// first sample had gone doubles the room for the hand-over. A blow is heard
// the buffer, the hand-over room and whatever the PCM was seen to hold past
// its buffer after its instant. A period the user fixed stays.
//
// Threads: start and turn on the device's thread, one at a time; the readers
// from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "sound/alsa_pcm.h"
#include "sound/played_position_clock.h"
#include "sound/pulse_buffering.h"

namespace clangor {

class Mixer;

class AlsaPlayback {
 public:
  AlsaPlayback(PcmPort& pcm, Mixer& mixer, int fixedPeriod);

  // Sets the PCM up at the first period; false when it will not play.
  bool start();
  // One turn: waits up to `timeoutMs` for room and fills it. False when the
  // PCM failed for good.
  bool turn(int timeoutMs);

  int period() const { return period_.load(); }
  int bufferFrames() const { return buffer_.load(); }
  bool fixed() const { return buffering_.fixed(); }
  std::uint64_t underruns() const { return underruns_.load(); }
  const PlayedPositionClock& clock() const { return clock_; }

 private:
  bool configure();
  bool recoverFrom(long error);
  bool ranDry();
  void restartWatch();
  bool fill(long room);
  void notePosition();
  void handedOverLate();
  int latencyFrames() const { return buffer_.load() + heldBeyond_ + buffering_.handOverFrames(); }

  PcmPort& pcm_;
  Mixer& mixer_;
  PulseBuffering buffering_;
  PlayedPositionClock clock_;
  std::vector<std::int16_t> samples_;
  std::atomic<int> period_{0};
  std::atomic<int> buffer_{0};
  std::atomic<std::uint64_t> underruns_{0};
  std::uint64_t lateStartsSeen_ = 0;
  std::int64_t lastReportNs_ = 0;
  // The frame first noted playing since the PCM was set up (-1 before), and
  // whether it has moved on since: only then are wake-ups judged.
  double firstPlayed_ = -1;
  bool seenPlaying_ = false;
  // The most the PCM was seen to hold past its buffer.
  int heldBeyond_ = 0;
};

}  // namespace clangor
