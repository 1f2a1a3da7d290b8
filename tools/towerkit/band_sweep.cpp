#include "tools/towerkit/band_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace clangor::towerkit {

namespace {

constexpr double EdgeTolerance = 1e-13;  // in r
constexpr double TimeTolerance = 1e-10;  // seconds
constexpr double Inside = 4e-13;         // how far inside an edge the ends are taken

}  // namespace

BandSweep::BandSweep(std::function<int(double)> turn, std::function<double(double)> time, double limit)
    : turn_(std::move(turn)), time_(std::move(time)), limit_(limit) {
  // The lowest band ends at the strongest check.
  Band band;
  band.high = limit_;
  bands_.push_back(band);
  // Its lower edge is found as every other band's is.
  bands_.pop_back();
  NextBand();
}

bool BandSweep::NextBand() {
  if (top_) return false;
  const double high = bands_.empty() ? limit_ : bands_.back().low - 2 * Inside;
  if (high <= -limit_) {
    top_ = true;
    return false;
  }
  const int angle = turn_(high);
  // The band's lower edge: below it the bell turns higher (or goes over).
  double a = -limit_, b = high;
  if (turn_(a) <= angle) {
    a = -limit_;  // one band reaches the weakest check
  } else {
    while (b - a > EdgeTolerance) {
      const double mid = 0.5 * (a + b);
      if (mid <= a || mid >= b) break;
      (turn_(mid) > angle ? a : b) = mid;
    }
  }
  Band band;
  band.low = std::min(b + Inside, high);
  band.high = high;
  band.timeLow = time_(band.low);
  band.timeHigh = time_(band.high);
  bands_.push_back(band);
  if (a <= -limit_ || band.timeLow >= 1e8) top_ = true;
  return true;
}

BandSweep::Answer BandSweep::Root(const Band& band, double wanted) {
  // The band's ends were timed when it was found: each swing is run once.
  double a = band.low, b = band.high;
  double fa = band.timeLow - wanted, fb = band.timeHigh - wanted;
  // The roots already found in the band close the bracket in, and the line
  // through the last two is the first guess: the times asked come in small
  // steps, so a secant step or two finds the next root.
  for (const Answer& root : found_) {
    const double f = root.time - wanted;
    if (!(root.r > std::min(a, b) && root.r < std::max(a, b))) continue;
    if ((f > 0) == (fb > 0)) {
      b = root.r;
      fb = f;
    } else {
      a = root.r;
      fa = f;
    }
  }
  double x0 = a, f0 = fa, x1 = b, f1 = fb;
  if (found_.size() == 2) {
    x0 = found_[0].r;
    f0 = found_[0].time - wanted;
    x1 = found_[1].r;
    f1 = found_[1].time - wanted;
  }
  int lastSide = 0;
  for (int i = 0; i < 100; ++i) {
    double c = std::numeric_limits<double>::quiet_NaN();
    if (std::abs(f0) < 1e8 && std::abs(f1) < 1e8 && f1 != f0) c = x1 - f1 * (x1 - x0) / (f1 - f0);
    if (!(c > std::min(a, b) && c < std::max(a, b))) {
      // The secant left the bracket: a step of the Illinois method within it.
      if (std::abs(fa) >= 1e8 || std::abs(fb) >= 1e8) {
        c = 0.5 * (a + b);
      } else {
        c = b - fb * (b - a) / (fb - fa);
        if (!(c > std::min(a, b) && c < std::max(a, b))) c = 0.5 * (a + b);
      }
    }
    const double tc = time_(c), fc = tc - wanted;
    if (std::abs(fc) < TimeTolerance || std::abs(b - a) < EdgeTolerance) return {c, tc, false};
    if ((fc > 0) == (fb > 0)) {
      b = c;
      fb = fc;
      if (lastSide == -1 && std::abs(fa) < 1e8) fa *= 0.5;
      lastSide = -1;
    } else {
      a = c;
      fa = fc;
      if (lastSide == 1 && std::abs(fb) < 1e8) fb *= 0.5;
      lastSide = 1;
    }
    x0 = x1;
    f0 = f1;
    x1 = c;
    f1 = fc;
  }
  const double c = 0.5 * (a + b);
  return {c, time_(c), false};
}

BandSweep::Answer BandSweep::Solve(double wanted) {
  // The nearest band end, for a time that falls between two bands.
  double nearestR = 0, nearestTime = 0, nearestMiss = 1e300;
  const auto consider = [&](double r, double time) {
    if (time < 1e8 && std::abs(time - wanted) < nearestMiss) {
      nearestMiss = std::abs(time - wanted);
      nearestR = r;
      nearestTime = time;
    }
  };
  for (std::size_t i = current_;; ++i) {
    while (i >= bands_.size()) {
      if (!NextBand()) return {nearestR, nearestTime, false};
    }
    const Band& band = bands_[i];
    if ((band.timeLow - wanted) * (band.timeHigh - wanted) <= 0) {
      if (i != current_) found_.clear();
      current_ = i;
      Answer answer = Root(band, wanted);
      answer.within = std::abs(answer.time - wanted) < 1e-6;
      if (answer.within) {
        if (found_.size() == 2) found_.erase(found_.begin());
        found_.push_back(answer);
      }
      return answer;
    }
    consider(band.low, band.timeLow);
    consider(band.high, band.timeHigh);
    // Bands further on only take longer.
    if (std::min(band.timeLow, band.timeHigh) > wanted + 0.05) return {nearestR, nearestTime, false};
  }
}

}  // namespace clangor::towerkit
