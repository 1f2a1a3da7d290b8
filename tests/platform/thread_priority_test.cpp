/*
 * Checks which thread priority is chosen under each set of limits: each row gives the limits, the
 * priority ChooseKeepTimePriority asks for first and the one ChooseNicePriority asks for when
 * real-time is refused. A default-constructed priority means nothing is asked for. A second test
 * checks DescribePriority's text.
 */
#include <gtest/gtest.h>

#include "platform/thread_priority.h"

namespace clangor {
namespace {

using Kind = ThreadPriority::Kind;

struct PriorityCase {
  const char* what;
  PriorityLimits limits;
  ThreadPriority best;      // what is asked for first
  ThreadPriority fallback;  // what is asked for when real-time is refused
};

// Worked rows: a nice limit of 25 reaches only nice -5, while 40 still stops at -10; starting at
// nice 10 with limit 20 reaches 0; real-time 2 is asked only when the real-time limit is at least
// 2.
const PriorityCase Cases[] = {
    {"root", {true, 0, 0, 0, false}, {Kind::RealTime, 2}, {Kind::Nice, -10}},
    {"root, turned off", {true, 99, 40, 0, true}, {}, {}},
    {"a real-time kit's limit", {false, 9, 0, 0, false}, {Kind::RealTime, 2}, {}},
    {"real-time limit below the loop's", {false, 1, 0, 0, false}, {}, {}},
    {"real-time limit exactly the loop's", {false, 2, 0, 0, false}, {Kind::RealTime, 2}, {}},
    {"nice limit to -20", {false, 0, 40, 0, false}, {Kind::Nice, -10}, {Kind::Nice, -10}},
    {"nice limit to -5 only", {false, 0, 25, 0, false}, {Kind::Nice, -5}, {Kind::Nice, -5}},
    {"nice limit no better than now", {false, 0, 20, 0, false}, {}, {}},
    {"started at nice 10, may reach 0", {false, 0, 20, 10, false}, {Kind::Nice, 0}, {Kind::Nice, 0}},
    {"already higher than asked for", {false, 0, 40, -15, false}, {}, {}},
    {"nothing permitted", {false, 0, 0, 0, false}, {}, {}},
    {"real-time kit's limit, turned off", {false, 9, 40, 0, true}, {}, {}},
};

TEST(ThreadPriority, AsksForTheBestThatIsPermitted) {
  for (const PriorityCase& c : Cases) {
    // One loop runs every row, so the trace names the failing one.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseKeepTimePriority(c.limits), c.best);
    EXPECT_EQ(ChooseNicePriority(c.limits), c.fallback);
  }
}

TEST(ThreadPriority, IsDescribedAsTheRingerPrintsIt) {
  EXPECT_EQ(DescribePriority({Kind::RealTime, 2}), "real-time priority 2");
  EXPECT_EQ(DescribePriority({Kind::Nice, -10}), "nice -10");
  EXPECT_EQ(DescribePriority({}), "normal");
}

}  // namespace
}  // namespace clangor
