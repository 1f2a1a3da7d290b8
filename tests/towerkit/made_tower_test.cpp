// A small tower made by the kit in a temporary data folder: its files load
// with the simulator's Tower and Bell, and its solved table makes each blow
// fall where the striking schedule puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/ringing_clock.h"
#include "engine/ringing_state.h"
#include "ringing/change_generator.h"
#include "ringing/event_log.h"
#include "ringing/memory_settings.h"
#include "ringing/method.h"
#include "shell/settings_store.h"
#include "tools/towerkit/build_tower.h"
#include "tools/towerkit/control_solver.h"
#include "tools/towerkit/solve_towers.h"
#include "tools/towerkit/tower_definition.h"
#include "tower/bell.h"
#include "tower/control_table.h"
#include "tower/tower.h"

namespace clangor::towerkit {
namespace {

namespace fs = std::filesystem;

constexpr const char* Definition = R"(# three bells
[Tower]
TenorKey = C
PealMins = 190
SoundsFile = Room
HandStrike = 15000
BackStrike = -15000
Stay = 18500
Tiers = 1

[Rings]
Three = UUU
Back two = -UU

[Other Rings]
Front two = UU-

[Sound Sets]
Dry = Test Dry, dry
Room = Test Room, room

[Bells]
1 = Treble, E, 1318.51, 4, 1.6, 0.58, 45
2 = Second, D, 1174.66, 5, 1.64, 0.6, 42
3 = Tenor, C, 1046.5, 7, 1.7, 0.64, 38
)";

// The kit's files and table are made once for the whole suite: solving
// takes a little while.
class MadeTowerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("clangor_towerkit_made_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    setenv("CLANGOR_COMMON_APPDATA", root_.c_str(), 1);
    setenv("CLANGOR_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    std::ofstream(root_ / "tower.def") << Definition;
    definition_ = ReadTowerDefinition((root_ / "tower.def").string(), "Test");
    const fs::path data = root_ / "Orvanta" / "Clangor";
    WriteTowerFiles(definition_, data);
    report_ = SolveTower(definition_, data);
    WriteRecordings(definition_, data);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  void SetUp() override {
    setenv("CLANGOR_COMMON_APPDATA", root_.c_str(), 1);
    setenv("CLANGOR_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    Ringing().Reset();
    settings_ = std::make_unique<SettingsStore>();
    tower_ = std::make_unique<Tower>("Test", *settings_);
    for (int b = 0; b < tower_->bellCount(); ++b) {
      bells_.push_back(std::make_unique<Bell>(b, false));
      bells_.back()->load(*tower_);
    }
  }
  void TearDown() override {
    Ringing().currentTouch = nullptr;
    bells_.clear();
    tower_.reset();
    settings_.reset();
    Ringing().Reset();
  }

  // The first k bells start one blow interval apart, less the time each
  // needs before its first blow.
  void StartAsTheRingingLoopDoes(int k) {
    double a = 0, lowest = 0;
    std::vector<double> offset;
    for (int i = 0; i < k; ++i) {
      bells_[static_cast<std::size_t>(i)]->start(i);
      offset.push_back(a - bells_[static_cast<std::size_t>(i)]->rowValue(54));
      lowest = std::min(lowest, offset.back());
      a += Ringing().blowInterval;
    }
    for (int i = 0; i < k; ++i)
      bells_[static_cast<std::size_t>(i)]->state().time = offset[static_cast<std::size_t>(i)] - lowest;
  }

  static fs::path root_;
  static TowerDefinition definition_;
  static SolveReport report_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Tower> tower_;
  std::vector<std::unique_ptr<Bell>> bells_;
};

fs::path MadeTowerTest::root_;
TowerDefinition MadeTowerTest::definition_;
SolveReport MadeTowerTest::report_;

TEST_F(MadeTowerTest, TheLoaderReadsWhatTheKitWrote) {
  const Tower& t = *tower_;
  EXPECT_EQ(t.bellCount(), 3);
  EXPECT_EQ(t.controlVersion(), 1);
  EXPECT_EQ(t.pealMins(), 190);
  EXPECT_EQ(t.tenorKey(), "C");
  EXPECT_EQ(t.imagesTower(), "Test");
  EXPECT_GT(t.ram(), 0);
  ASSERT_EQ(t.rings().size(), 2u);
  EXPECT_EQ(t.rings()[1], (RingEntry{"Back two", "-UU"}));
  ASSERT_EQ(t.otherRings().size(), 1u);
  EXPECT_EQ(t.otherRings()[0], (RingEntry{"Front two", "UU-"}));
  EXPECT_EQ(t.soundSets().size(), 2u);
  EXPECT_EQ(t.recordingSource(), "Test Room");  // the default set, SoundsFile
  EXPECT_TRUE(t.hasMuffledSounds());
  EXPECT_GT(t.baseWidth(), 0);
  EXPECT_GT(t.minHeight(), 0);
  EXPECT_GT(t.surpriseW(), 0);
  EXPECT_EQ(t.bellProperty(2, "Name"), "Tenor");
  EXPECT_EQ(t.bellProperty(0, "SetDelay"), "0");
}

TEST_F(MadeTowerTest, EveryBellSwingsWithItsPicturesAndRecordings) {
  const fs::path data = root_ / "Orvanta" / "Clangor";
  for (const auto& bell : bells_) {
    const BellData& d = bell->data();
    SCOPED_TRACE(d.index);
    EXPECT_TRUE(d.canSwing);
    EXPECT_EQ(d.imageCount, 75);  // every 5 degrees, and each stay
    EXPECT_EQ(d.acwSequence.size(), 75u);
    EXPECT_EQ(d.cwSequence.front(), 74);
    EXPECT_EQ(d.imageAngle[static_cast<std::size_t>(d.acwSequence[static_cast<std::size_t>(d.downIndex)])], 0);
    EXPECT_EQ(bell->setAngle(), -18500);
    EXPECT_EQ(bell->otherStayAngle(), 18500);
    EXPECT_NEAR(d.pendulumLength, definition_.bells[static_cast<std::size_t>(d.index)].period *
                                      definition_.bells[static_cast<std::size_t>(d.index)].period * 0.24849, 1e-9);
    EXPECT_TRUE(fs::exists(data / "Recordings" / tower_->recordingSource() / d.openFile)) << d.openFile;
    EXPECT_TRUE(fs::exists(data / "Recordings" / tower_->recordingSource() / d.mutedFile)) << d.mutedFile;
    EXPECT_NE(d.openFile, d.mutedFile);
    EXPECT_EQ(bell->timingLevel(190), 3);
  }
}

// The kit solves a tower's bells in processes side by side and puts the
// table together from their rows: the same bytes as solving it in one.
TEST_F(MadeTowerTest, SolvedBellByBellInSeveralProcessesTheTableHasTheSameBytes) {
  const auto bytes = [](const fs::path& root) {
    std::ifstream in(TowerFolder(root / "Orvanta" / "Clangor", "Test") / "control.cld", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const fs::path apart = root_ / "apart";
  setenv("CLANGOR_COMMON_APPDATA", apart.c_str(), 1);
  SolveTowers({definition_}, apart / "Orvanta" / "Clangor", root_ / "scratch", 2);
  setenv("CLANGOR_COMMON_APPDATA", root_.c_str(), 1);
  const std::string whole = bytes(root_);
  ASSERT_EQ(whole.size(), 8u + 3 * 3 * ControlBlock * 8);
  EXPECT_TRUE(whole == bytes(apart));
}

TEST_F(MadeTowerTest, EverySwingTimeWithinReachIsSolvedClosely) {
  EXPECT_GT(report_.swingsSolved, 1000);
  EXPECT_LT(report_.worstTimeError, 1e-6);
  // The light bells of a three make the time of every swing with three in
  // play at the middle speeds (the tenor's quickest only by pulling harder);
  // two in play asks swings no bell can make.
  bool someBeyondReach = false;
  for (const Shortfall& s : report_.shortfalls) {
    someBeyondReach = someBeyondReach || (s.bellsInPlay == 2 && !s.timeMet);
    if (s.bellsInPlay == 3 && s.pealSpeed >= 180 && s.pealSpeed <= 220 && !s.timeMet) {
      ADD_FAILURE() << "bell " << s.bell << " at " << s.pealSpeed << " class " << s.timingClass;
    }
  }
  EXPECT_TRUE(someBeyondReach);
}

// A bell just struck on `side` at the speed its row gives for the
// transition (prev, next): its next blow must come (k - 1 + next) blow
// intervals later.
struct SwingCase {
  int bell, inPlay, speed, side, prev, next;
};

TEST_F(MadeTowerTest, TheNextBlowFallsWhereTheScheduleSaysAfterEveryTransition) {
  // The gap follows a backstroke (side 0): classes 1 to 3 after it.
  const SwingCase cases[] = {
      {0, 3, 180, 0, 1, 2}, {2, 3, 180, 1, 2, 1}, {2, 3, 200, 1, 3, 0}, {1, 3, 220, 0, 0, 3},
      {2, 3, 190, 0, 2, 1}, {0, 2, 200, 1, 1, 1}, {1, 3, 240, 1, 1, 2}, {2, 3, 190, 1, 3, 2},
  };
  for (const SwingCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bell " << c.bell << " k " << c.inPlay << " speed " << c.speed << " side "
                                      << c.side << " " << c.prev << "->" << c.next);
    RingingState& r = Ringing();
    r.Reset();
    r.bellsInPlay = c.inPlay;
    SetPealSpeed(c.speed);
    Bell& bell = *bells_[static_cast<std::size_t>(c.bell)];
    bell.start(0);
    const int at = TransitionPosition(c.side, c.prev, c.next);
    ASSERT_GE(at, 0);
    SwingState& s = bell.state();
    s.firstSwing = false;
    s.angle = c.side == 1 ? bell.data().handStrike : bell.data().backStrike;
    s.turningClockwise = c.side == 0;
    s.handstrokeNext = c.side == 0;
    s.prevGravity = 9.81 * std::sin(std::abs(s.angle) * 3.141592653589793 / 18000.0);
    s.speed = bell.rowValue(at);
    s.transition = at;
    s.prevTiming = c.prev;
    s.nextTiming = c.next;
    s.time = 10.0;
    int flags = 0;
    while (!(flags & Bell::Struck) && !s.stood && s.time < 30) flags = bell.advanceTo(30);
    ASSERT_TRUE(flags & Bell::Struck);
    const double wanted = (c.inPlay - 1 + c.next) * BlowIntervalFor(c.speed, c.inPlay);
    EXPECT_NEAR(s.strikeTime - 10.0, wanted, 1e-6);
    bell.stand();
  }
}

TEST_F(MadeTowerTest, RoundsStartedAsTheRingingLoopStartsThemStrikeEvenly) {
  RingingState& r = Ringing();
  const int k = 3;
  r.bellsInPlay = k;
  SetPealSpeed(200);
  MemorySettings settings;
  EventLog log(true);
  ChangeGenerator rounds(k, &log, &settings);
  r.currentTouch = &rounds;
  StartAsTheRingingLoopDoes(k);

  std::vector<std::pair<double, int>> blows;
  for (double t = 0.1; t < 60; t += 0.1) {
    for (int i = 0; i < k; ++i) {
      Bell& bell = *bells_[static_cast<std::size_t>(i)];
      ASSERT_FALSE(bell.state().stood);
      if (bell.advanceTo(t) & Bell::Struck) blows.emplace_back(bell.state().strikeTime, i);
    }
  }
  std::sort(blows.begin(), blows.end());
  ASSERT_GT(blows.size(), 40u);
  const double interval = BlowIntervalFor(200, k);
  // Rows of three, one interval apart; the first blows come at the
  // handstroke angle, and the open gap falls before every handstroke row
  // after the first.
  for (std::size_t n = 1; n < blows.size(); ++n) {
    EXPECT_EQ(blows[n].second, static_cast<int>(n % k));
    const bool gap = n % (2 * k) == 0;
    EXPECT_NEAR(blows[n].first - blows[n - 1].first, gap ? 2 * interval : interval, 1e-6) << "blow " << n;
  }
}

// By ear the open gap comes before each handstroke: the bells pull off at
// handstroke, the row after every gap is struck at the handstroke angle (so
// half-muffled ringing leaves it open), a method's first change comes right
// after a gap, and each whole pull is a handstroke and its backstroke.
TEST_F(MadeTowerTest, TheRowAfterEachGapIsAHandstroke) {
  RingingState& r = Ringing();
  const int k = 3;
  r.bellsInPlay = k;
  SetPealSpeed(200);
  MemorySettings settings;
  settings.SetTowerInt(tower_setting::WholePullChanges, 1);
  settings.SetInt(setting::ActionAtRounds, 0);
  EventLog log(true);
  ChangeGenerator touch(k, &log, &settings);
  const Method method{3, "Test", "3.1"};
  touch.SetMethod(&method);
  r.currentTouch = &touch;
  StartAsTheRingingLoopDoes(k);

  struct Blow {
    double time;
    int bell;
    bool handstroke;  // struck at the handstroke angle
    bool operator<(const Blow& o) const { return time < o.time; }
  };
  std::vector<Blow> blows;
  for (double t = 0.1; t < 60; t += 0.1) {
    for (int i = 0; i < k; ++i) {
      Bell& bell = *bells_[static_cast<std::size_t>(i)];
      ASSERT_FALSE(bell.state().stood);
      if (bell.advanceTo(t) & Bell::Struck) blows.push_back({bell.state().strikeTime, i, !bell.state().handstrokeNext});
    }
  }
  std::sort(blows.begin(), blows.end());
  const double interval = BlowIntervalFor(200, k);
  std::vector<std::string> rows;
  std::size_t firstChange = 0;
  for (std::size_t row = 0; (row + 1) * k <= blows.size(); ++row) {
    const std::size_t first = row * k;
    std::string text;
    for (std::size_t n = first; n < first + k; ++n) {
      text += static_cast<char>('1' + blows[n].bell);
      EXPECT_EQ(blows[n].handstroke, row % 2 == 0) << "row " << row;
    }
    rows.push_back(text);
    if (firstChange == 0 && text != "123") firstChange = row;
    if (row == 0) continue;
    const bool gap = blows[first].time - blows[first - 1].time > 1.5 * interval;
    EXPECT_EQ(gap, row % 2 == 0) << "before row " << row;
    if (row % 2 == 1) {
      EXPECT_EQ(text, rows[row - 1]) << "a whole pull split at row " << row;
    }
  }
  ASSERT_GT(rows.size(), 10u);
  EXPECT_GT(firstChange, 0u);
  EXPECT_EQ(firstChange % 2, 0u) << "the first change came before a gap";
}

}  // namespace
}  // namespace clangor::towerkit
