// The scheduling a time-keeping thread asks for, so that a busy machine
// cannot keep it from its instants: real-time where that is permitted, a
// raised nice value where only that is, else as it was. It stays below the
// sound's own filling thread, which asks for real-time priority 3.
#pragma once

#include <string>

namespace clangor {

struct ThreadPriority {
  enum class Kind { Normal, RealTime, Nice };
  Kind kind = Kind::Normal;
  int level = 0;  // the real-time priority, or the nice value (negative: raised)

  bool operator==(const ThreadPriority&) const = default;
};

// What this process may ask for, as the system reckons it.
struct PriorityLimits {
  bool privileged = false;   // root: may ask for anything
  long realTimeCeiling = 0;  // RLIMIT_RTPRIO: the highest real-time priority allowed
  long niceCeiling = 0;      // RLIMIT_NICE: the lowest nice value allowed is 20 less this
  int currentNice = 0;       // the thread's nice value now
  bool turnedOff = false;    // CLANGOR_WORKER_PRIORITY=normal
};

constexpr int KeepTimeRealTimePriority = 2;
constexpr int KeepTimeNice = -10;

// The best of real-time priority 2, then nice -10 (or as near to it as the
// limit allows, when that is better than the nice value now), then normal.
ThreadPriority ChooseKeepTimePriority(const PriorityLimits& limits);
// The same, with real-time out of reach: what to try when the system
// refused real-time priority the limits seemed to allow.
ThreadPriority ChooseNicePriority(const PriorityLimits& limits);

// The limits of this process and its environment, for the calling thread.
PriorityLimits ReadPriorityLimits();

// The calling thread's scheduling now (normal: time-shared at nice 0).
ThreadPriority CallingThreadPriority();

// Gives the calling thread `priority` (normal and nice are time-shared);
// false when the system refuses it. Threads it starts afterwards begin
// time-shared.
bool SetCallingThreadPriority(const ThreadPriority& priority);

// Gives the calling thread the best priority it is permitted and returns the
// one it got; silent when refused.
ThreadPriority RaiseCallingThreadToKeepTime();

// "real-time priority 2", "nice -10", "normal".
std::string DescribePriority(const ThreadPriority& priority);

}  // namespace clangor
