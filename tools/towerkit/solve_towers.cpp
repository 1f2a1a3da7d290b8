#include "tools/towerkit/solve_towers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

#include "tools/towerkit/build_tower.h"
#include "tools/towerkit/solved_rows.h"
#include "tower/control_table.h"

namespace clangor::towerkit {

namespace {

namespace fs = std::filesystem;

void PrintReport(const std::string& name, const SolveReport& report, double seconds, double processor) {
  std::printf(
      "towerkit: %s: %d swing times solved in %.1f s (processor %.1f s); worst time error %.2g s, worst arrival "
      "error %.2g m/s\n",
      name.c_str(), report.swingsSolved, seconds, processor, report.worstTimeError, report.worstArrivalError);
  // Where the bells cannot make the time, or make it only by arriving at
  // the next blow faster or slower than the next swing starts: how many
  // swings, and for the heaviest bell by number in play and speeds.
  // In detail for the heaviest bell; the lighter ones are counted.
  int heaviest = 0;
  int beyond = 0, uneven = 0;
  for (const Shortfall& s : report.shortfalls) {
    heaviest = std::max(heaviest, s.bell);
    (s.timeMet ? uneven : beyond) += 1;
  }
  std::printf("towerkit: %s: %d swings beyond the bells' reach, %d on time only with an uneven arrival\n",
              name.c_str(), beyond, uneven);
  for (const bool timeMet : {false, true}) {
    std::map<std::pair<int, int>, std::tuple<int, int, int>> gaps;
    for (const Shortfall& s : report.shortfalls) {
      if (s.timeMet != timeMet || s.bell != heaviest) continue;
      auto [it, fresh] = gaps.try_emplace({s.bell, s.bellsInPlay}, 0, s.pealSpeed, s.pealSpeed);
      auto& [n, low, high] = it->second;
      ++n;
      low = std::min(low, s.pealSpeed);
      high = std::max(high, s.pealSpeed);
    }
    for (const auto& [key, value] : gaps) {
      std::printf("towerkit: %s: bell %d, %d in play: %d swings %s, at %d to %d min\n", name.c_str(), key.first,
                  key.second, std::get<0>(value),
                  timeMet ? "on time only with an uneven arrival" : "beyond its reach", std::get<1>(value),
                  std::get<2>(value));
    }
  }
  std::printf("towerkit: %s: Stand: worst time of the last blow %.2f ms from its place\n", name.c_str(),
              report.worstSettingError * 1000);
  for (const int bell : report.settingShortfalls) {
    std::printf("towerkit: %s: bell %d does not always come to rest on its stay when set\n", name.c_str(), bell);
  }
}

// One bell of one tower, solved in a process of its own.
struct BellJob {
  std::size_t tower = 0;
  int bell = 0;
};

// Each bell's rows are solved in a process of their own, side by side on the
// machine's cores (a bell's swing step shares the process-wide ringing state,
// so a process solves one bell at a time), and handed back through a file.
// When a tower's last bell is done its table is put together in bell order
// and written: the same bytes however many processes solved it.
class SideBySide {
 public:
  SideBySide(const std::vector<TowerDefinition>& towers, const fs::path& data, const fs::path& scratch)
      : towers_(towers), data_(data), scratch_(scratch), progress_(towers.size()) {}

  void Solve(std::size_t processes) {
    fs::create_directories(scratch_);
    for (const TowerDefinition& tower : towers_) WriteEmptyControlFile(tower, data_);
    const std::vector<BellJob> jobs = Jobs();
    for (const BellJob& job : jobs) ++progress_[job.tower].left;
    for (const BellJob& job : jobs) {
      while (running_.size() >= processes) Reap();
      Start(job);
    }
    while (!running_.empty()) Reap();
    if (failed_) throw std::runtime_error("a tower's control table could not be solved");
  }

 private:
  struct Progress {
    int left = 0;  // bells still being solved
    bool started = false, failed = false;
    std::chrono::steady_clock::time_point began;
    double processor = 0;  // seconds, over the processes of its bells
  };

  // The largest towers first, each from its tenor to its treble (the
  // heavier bells take longer): the small ones then fill the cores as the
  // large ones finish, and the last table is done soonest.
  std::vector<BellJob> Jobs() const {
    std::vector<std::size_t> order(towers_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return towers_[a].bells.size() > towers_[b].bells.size(); });
    std::vector<BellJob> jobs;
    for (const std::size_t i : order) {
      for (int b = static_cast<int>(towers_[i].bells.size()) - 1; b >= 0; --b) jobs.push_back({i, b});
    }
    return jobs;
  }

  fs::path RowsFile(const BellJob& job) const {
    return scratch_ / ("rows-" + std::to_string(job.tower) + "-" + std::to_string(job.bell));
  }

  void Start(const BellJob& job) {
    Progress& progress = progress_[job.tower];
    if (!progress.started) {
      progress.started = true;
      progress.began = std::chrono::steady_clock::now();
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a process to solve a bell");
    if (pid == 0) std::_Exit(SolveInChild(job));
    running_[pid] = job;
  }

  int SolveInChild(const BellJob& job) const {
    const TowerDefinition& tower = towers_[job.tower];
    try {
      const std::string name = std::to_string(job.tower) + "-" + std::to_string(job.bell);
      setenv("CLANGOR_REGISTRY_DIR", (scratch_ / ("registry-" + name)).c_str(), 1);
      std::vector<double> rows;
      const SolveReport report = SolveTowerBell(tower, job.bell, rows);
      WriteSolvedRows(RowsFile(job), rows, report);
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "clangor-towerkit: %s, bell %d: %s\n", tower.name.c_str(), job.bell + 1, e.what());
      std::fflush(stderr);
      return 1;
    }
  }

  void Reap() {
    int status = 0;
    rusage usage{};
    const pid_t pid = wait4(-1, &status, 0, &usage);
    if (pid < 0) {
      if (errno == EINTR) return;
      throw std::runtime_error("lost the processes solving the bells");
    }
    const auto it = running_.find(pid);
    if (it == running_.end()) return;
    const BellJob job = it->second;
    running_.erase(it);
    Progress& progress = progress_[job.tower];
    progress.processor += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) progress.failed = failed_ = true;
    if (--progress.left > 0 || progress.failed) return;
    try {
      WriteTable(job.tower);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "clangor-towerkit: %s: %s\n", towers_[job.tower].name.c_str(), e.what());
      failed_ = true;
    }
  }

  void WriteTable(std::size_t index) {
    const TowerDefinition& tower = towers_[index];
    const int count = static_cast<int>(tower.bells.size());
    std::vector<double> values(static_cast<std::size_t>(count) * count * ControlBlock, 0.0);
    SolveReport report;
    for (int b = 0; b < count; ++b) {
      const fs::path file = RowsFile({index, b});
      SolveReport bell;
      const std::vector<double> rows = ReadSolvedRows(file, bell);
      if (rows.size() != BellRowsSize(count)) throw std::runtime_error("solved rows of the wrong size: " + file.string());
      std::copy(rows.begin(), rows.end(), values.begin() + static_cast<std::ptrdiff_t>(BellRowsOffset(count, b)));
      AddBellReport(report, bell);
      fs::remove(file);
    }
    WriteSolvedControlFile(tower, data_, values);
    const Progress& progress = progress_[index];
    PrintReport(tower.name, report,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.began).count(),
                progress.processor);
  }

  static double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

  const std::vector<TowerDefinition>& towers_;
  fs::path data_, scratch_;
  std::vector<Progress> progress_;
  std::map<pid_t, BellJob> running_;
  bool failed_ = false;
};

}  // namespace

std::vector<TowerDefinition> ReadTowerDefinitions(const fs::path& source) {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(source / "towers")) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  std::vector<TowerDefinition> towers;
  for (const fs::path& folder : folders) {
    towers.push_back(ReadTowerDefinition((folder / "tower.def").string(), folder.filename().string()));
  }
  return towers;
}

void SolveTowers(const std::vector<TowerDefinition>& towers, const fs::path& data, const fs::path& scratch,
                 int processes) {
  for (const TowerDefinition& tower : towers) WriteTowerFiles(tower, data);
  const auto began = std::chrono::steady_clock::now();
  const unsigned cores = std::thread::hardware_concurrency();
  SideBySide(towers, data, scratch).Solve(processes > 0 ? static_cast<std::size_t>(processes) : std::max(1u, cores));
  std::printf("towerkit: every control table solved in %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
}

}  // namespace clangor::towerkit
