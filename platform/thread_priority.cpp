/*
 * Chooses and applies a scheduling that helps the calling thread keep time. ReadPriorityLimits
 * gathers root status, the RTPRIO and NICE soft limits, the thread's current nice value and the
 * environment switch. The Choose functions decide from those figures alone, without touching the
 * thread. RaiseCallingThreadToKeepTime applies the choice and returns what the thread really has.
 */
#include "platform/thread_priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace clangor {

namespace {

constexpr int LowestNice = -20;
constexpr const char* TurnOffVariable = "CLANGOR_WORKER_PRIORITY";

// A limit that cannot be read counts as 0, which allows nothing. An unlimited one counts as 1000,
// above any level asked for here.
long SoftLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return 1000;
  return static_cast<long>(limit.rlim_cur);
}

// getpriority may return -1 as a real nice value, so errno is cleared first to tell that apart
// from a failure; a failure reads as 0.
int CallingThreadNice() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return errno == 0 ? nice : 0;
}

}  // namespace

ThreadPriority ChooseKeepTimePriority(const PriorityLimits& limits) {
  if (limits.turnedOff) return {};
  if (limits.privileged || limits.realTimeCeiling >= KeepTimeRealTimePriority)
    return {ThreadPriority::Kind::RealTime, KeepTimeRealTimePriority};
  return ChooseNicePriority(limits);
}

ThreadPriority ChooseNicePriority(const PriorityLimits& limits) {
  if (limits.turnedOff) return {};
  // The nice limit maps to a nice value as 20 minus the limit: a limit of 25 allows nice -5.
  const long lowest = limits.privileged ? LowestNice : 20 - limits.niceCeiling;
  const int level = static_cast<int>(std::clamp<long>(lowest, KeepTimeNice, 19));
  // A thread already as high as this keeps what it has.
  if (level >= limits.currentNice) return {};
  return {ThreadPriority::Kind::Nice, level};
}

PriorityLimits ReadPriorityLimits() {
  PriorityLimits limits;
  limits.privileged = geteuid() == 0;
  limits.realTimeCeiling = SoftLimit(RLIMIT_RTPRIO);
  limits.niceCeiling = SoftLimit(RLIMIT_NICE);
  limits.currentNice = CallingThreadNice();
  const char* setting = std::getenv(TurnOffVariable);
  limits.turnedOff = setting != nullptr && std::strcmp(setting, "normal") == 0;
  return limits;
}

ThreadPriority CallingThreadPriority() {
  // The reset-on-fork flag this file sets is masked off, or a FIFO thread would not be recognised.
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  if (policy == SCHED_FIFO || policy == SCHED_RR) {
    sched_param param{};
    sched_getparam(0, &param);
    return {ThreadPriority::Kind::RealTime, param.sched_priority};
  }
  const int nice = CallingThreadNice();
  if (nice == 0) return {};
  return {ThreadPriority::Kind::Nice, nice};
}

// Threads started later (by libraries, while the loop runs) must not inherit
// a real-time policy or a raised nice value: hence the reset on fork.
bool SetCallingThreadPriority(const ThreadPriority& priority) {
  const pid_t thread = gettid();
  sched_param param{};
  if (priority.kind == ThreadPriority::Kind::RealTime) {
    param.sched_priority = priority.level;
    return sched_setscheduler(thread, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
  }
  // The thread leaves any real-time policy before its nice value is set; SCHED_OTHER takes
  // priority 0.
  if (sched_setscheduler(thread, SCHED_OTHER | SCHED_RESET_ON_FORK, &param) != 0) return false;
  return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), priority.level) == 0;
}

ThreadPriority RaiseCallingThreadToKeepTime() {
  const PriorityLimits limits = ReadPriorityLimits();
  ThreadPriority wanted = ChooseKeepTimePriority(limits);
  if (wanted.kind == ThreadPriority::Kind::RealTime && !SetCallingThreadPriority(wanted))
    wanted = ChooseNicePriority(limits);  // the limits allowed it, the system did not
  if (wanted.kind == ThreadPriority::Kind::Nice) SetCallingThreadPriority(wanted);
  // The thread's priority is read back rather than assumed, so a nice change the system refused
  // shows as normal.
  return CallingThreadPriority();
}

std::string DescribePriority(const ThreadPriority& priority) {
  switch (priority.kind) {
    case ThreadPriority::Kind::RealTime:
      return "real-time priority " + std::to_string(priority.level);
    case ThreadPriority::Kind::Nice:
      return "nice " + std::to_string(priority.level);
    case ThreadPriority::Kind::Normal:
      break;
  }
  return "normal";
}

}  // namespace clangor
