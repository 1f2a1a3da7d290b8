// What a sound server is asked to hold for the bells, and how that answers
// the stream running dry: the period the server asks for at a time, four of
// them held, and room for the ringing loop to hand a blow over after its
// instant. A blow starts the whole of that after its instant, whatever the
// buffering, so the latency is constant until the buffering grows.
//
// The period starts at twice the smallest: a server's sink renders in blocks
// that the smallest buffering rarely outlasts, and a growth in the touch
// would move every later blow. The stream ran dry while it sounded: the
// period doubles, up to 1024 frames (93 ms held), and never shrinks again.
// Beyond that a busy machine's gaps come from the server's side, not from the
// stream running short: more buffering only delays every blow.
//
// A stream that ran dry in silence (before the first blow, while the tower
// loads and the engine starts) played its gap unheard: the first few such
// gaps leave the buffering, and the latency with it, as they are; a stream
// that keeps running dry in silence does not hold, and grows as for a gap
// heard, before a touch, where a growth moves no blow. A report that comes
// while the stream fills up to a buffering just grown costs nothing either:
// the sink took the larger blocks before the stream held them, and that gap
// is the growth's own.
//
// A blow handed over after its first sample had gone (a busy machine kept the
// loop waiting) doubles the room, one step at a time up to the largest; a
// blow later than the largest room could have covered came after a stall no
// buffering is kept for, and costs no growth: the latency stays bounded. A
// period the user fixed stays as it is. No server needed: the device asks the
// server for what this says.
#pragma once

#include <cstdint>

#include "sound/underrun_watch.h"

namespace clangor {

// Periods the server is asked to hold.
constexpr int PulsePeriodsHeld = 4;

class PulseBuffering {
 public:
  static constexpr int HandOverFrames = 136;
  // Eight times the first room: 24.7 ms.
  static constexpr int LargestHandOverFrames = 8 * HandOverFrames;

  static constexpr int StartPeriod = 2 * BufferingChoice::SmallestPeriod;
  static constexpr int LargestPeriod = 1024;
  // Gaps in silence that cost no growth.
  static constexpr int FreeSilentGaps = 2;

  // `fixedPeriod` > 0: the user's period, kept whatever happens.
  explicit PulseBuffering(int fixedPeriod = 0) : choice_(fixedPeriod, StartPeriod) {}

  // What the server is asked for, in bytes of `frameBytes` a frame.
  struct Request {
    std::uint32_t target = 0;    // held in all
    std::uint32_t request = 0;   // asked for at a time
    std::uint32_t startAt = 0;   // held before it plays (again)
  };
  Request request(int frameBytes) const;

  int period() const { return choice_.period(); }
  bool fixed() const { return choice_.fixed(); }
  int bufferFrames() const { return choice_.period() * PulsePeriodsHeld; }
  int handOverFrames() const { return handOver_; }
  // From a blow's instant to its first sample.
  int latencyFrames() const { return bufferFrames() + handOver_; }

  // The server reported that the stream ran dry after `renderedFrames` had
  // been written to it; `heard`: the stream was sounding where it stopped.
  // True when the buffering grew: the server is to be asked for request()
  // again.
  bool ranDry(bool heard, std::uint64_t renderedFrames);
  // A blow reached the mixer `lateFrames` after its first sample had gone.
  // True when the room grew.
  bool handedOverLate(int lateFrames);

 private:
  BufferingChoice choice_;
  int handOver_ = HandOverFrames;
  // Reports before the stream has been written this far come while it fills
  // up to the buffering last grown.
  std::uint64_t settledAt_ = 0;
  int silentGaps_ = 0;
};

}  // namespace clangor
