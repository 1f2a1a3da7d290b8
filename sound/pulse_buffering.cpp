#include "sound/pulse_buffering.h"

#include <algorithm>

namespace clangor {

PulseBuffering::Request PulseBuffering::request(int frameBytes) const {
  const auto bytes = [frameBytes](int frames) { return static_cast<std::uint32_t>(frames * frameBytes); };
  // The server plays again as soon as one period is in: it waits no longer
  // than it must after running dry.
  return {bytes(bufferFrames()), bytes(period()), bytes(period())};
}

bool PulseBuffering::ranDry(bool heard, std::uint64_t renderedFrames) {
  if (!heard && ++silentGaps_ <= FreeSilentGaps) return false;
  if (renderedFrames < settledAt_ || choice_.period() >= LargestPeriod || !choice_.grow()) return false;
  // Filled once up to the new buffering, and played through once more.
  settledAt_ = renderedFrames + 2 * static_cast<std::uint64_t>(bufferFrames());
  return true;
}

bool PulseBuffering::handedOverLate(int lateFrames) {
  // Later than the largest room would have caught: the loop stalled.
  if (handOver_ >= LargestHandOverFrames || handOver_ + lateFrames > LargestHandOverFrames) return false;
  handOver_ = std::min(handOver_ * 2, LargestHandOverFrames);
  return true;
}

}  // namespace clangor
