// What the sound server is asked to hold as the stream runs dry and blows
// come late: the buffering grows at each report of a gap that was heard,
// without the stream being reopened, the latency with it, and neither ever
// comes back down; a gap in silence and a stall longer than any room cost no
// growth; a fixed period stays.
#include "sound/pulse_buffering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clangor {
namespace {

constexpr int FrameBytes = 4;

// What happened to the stream.
enum class Kind { RanDry, RanDryInSilence, Late };

struct Event {
  Kind kind;
  int period;      // frames, after it
  int handOver;    // frames, after it
  bool askAnew;    // the server is to be asked again
  int lateFrames = 1;  // of a blow handed over late
  int afterFrames = 1 << 20;  // written since the event before
};

constexpr Kind Dry = Kind::RanDry;
constexpr Kind Late = Kind::Late;
constexpr Kind Silent = Kind::RanDryInSilence;

bool Apply(PulseBuffering& buffering, const Event& e, std::uint64_t rendered) {
  switch (e.kind) {
    case Kind::RanDry: return buffering.ranDry(true, rendered);
    case Kind::RanDryInSilence: return buffering.ranDry(false, rendered);
    case Kind::Late: return buffering.handedOverLate(e.lateFrames);
  }
  return false;
}

void Check(PulseBuffering& buffering, const std::vector<Event>& events) {
  int latency = buffering.latencyFrames();
  std::uint64_t rendered = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    SCOPED_TRACE("event " + std::to_string(i));
    rendered += static_cast<std::uint64_t>(e.afterFrames);
    EXPECT_EQ(Apply(buffering, e, rendered), e.askAnew);
    EXPECT_EQ(buffering.period(), e.period);
    EXPECT_EQ(buffering.handOverFrames(), e.handOver);
    EXPECT_GE(buffering.latencyFrames(), latency);
    latency = buffering.latencyFrames();
    EXPECT_EQ(latency, e.period * PulsePeriodsHeld + e.handOver);
    const PulseBuffering::Request r = buffering.request(FrameBytes);
    EXPECT_EQ(r.target, std::uint32_t(e.period * PulsePeriodsHeld * FrameBytes));
    EXPECT_EQ(r.request, std::uint32_t(e.period * FrameBytes));
    EXPECT_EQ(r.startAt, std::uint32_t(e.period * FrameBytes));
  }
}

TEST(PulseBuffering, RunningDryGrowsTheBufferingToTheLargestAndNeverBack) {
  PulseBuffering buffering;
  EXPECT_EQ(buffering.latencyFrames(), 256 * PulsePeriodsHeld + PulseBuffering::HandOverFrames);
  Check(buffering, {{Dry, 512, 136, true},
                    {Late, 512, 272, true},
                    {Dry, 1024, 272, true},
                    {Dry, 1024, 272, false},
                    {Late, 1024, 544, true},
                    {Dry, 1024, 544, false},
                    {Late, 1024, 1088, true},
                    {Late, 1024, 1088, false},
                    {Dry, 1024, 1088, false}});
  EXPECT_EQ(buffering.period(), PulseBuffering::LargestPeriod);
}

TEST(PulseBuffering, AFixedPeriodStaysThoughTheStreamRunsDry) {
  PulseBuffering buffering(192);
  EXPECT_TRUE(buffering.fixed());
  Check(buffering, {{Dry, 192, 136, false}, {Late, 192, 272, true}, {Dry, 192, 272, false}});
}

// Before the first blow the tower loads and the engine starts: the stream
// may run dry then, unheard, and the touch keeps the latency it began with.
// A stream that keeps running dry in silence does not hold: it grows.
TEST(PulseBuffering, AFewGapsInSilenceCostNoGrowth) {
  PulseBuffering buffering;
  Check(buffering, {{Silent, 256, 136, false},
                    {Dry, 512, 136, true},
                    {Silent, 512, 136, false},
                    {Silent, 1024, 136, true},
                    {Silent, 1024, 136, false}});
}

// Grown, the server asks for more at once and its sink takes larger blocks
// before the stream holds them: a report of running dry while the stream
// fills and plays through the new buffering once is the growth's own, and
// costs no second step.
TEST(PulseBuffering, AGapWhileTheStreamFillsAGrownBufferingCostsNoFurtherGrowth) {
  PulseBuffering buffering;
  Check(buffering, {{Dry, 512, 136, true},
                    {Dry, 512, 136, false, 1, 100},
                    {Dry, 512, 136, false, 1, 2 * 512 * PulsePeriodsHeld - 101},
                    {Dry, 1024, 136, true, 1, 1}});
}

// A loop kept waiting a little grows the room a step at a time however late
// the blow; one kept waiting longer than the largest room could cover (the
// machine stalled it) leaves the room as it is: the latency stays bounded.
TEST(PulseBuffering, ALateHandOverGrowsTheRoomOneStepAndAStallNone) {
  PulseBuffering buffering;
  const int largest = PulseBuffering::LargestHandOverFrames;
  Check(buffering, {{Late, 256, 136, false, largest},
                    {Late, 256, 136, false, 20000},
                    {Late, 256, 272, true, 600},
                    {Late, 256, 544, true, 600},
                    {Late, 256, 544, false, 600},
                    {Late, 256, 1088, true, 500},
                    {Late, 256, 1088, false, 1}});
  EXPECT_LE(buffering.latencyFrames(), 256 * PulsePeriodsHeld + largest);
}

}  // namespace
}  // namespace clangor
