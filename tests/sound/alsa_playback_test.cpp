// The ALSA device's filling loop against a PCM that runs dry or is woken late
// on cue: the buffering grows at each gap, the PCM set up anew with it, and
// never comes back down; a fixed period stays; a suspended PCM is only
// brought back. Then the device itself through ALSA's "null" PCM.
#include "sound/alsa_playback.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "sound/alsa_pcm.h"
#include "sound/mixer.h"
#include "sound/sample_buffer.h"
#include "sound/sound_card.h"
#include "sound/sound_result.h"

namespace clangor {
namespace {

constexpr std::int64_t NsPerFrame = 1'000'000'000 / 44100;

// Takes the layout it is asked for and holds a full buffer after each fill,
// measured at the test's own clock; each turn's failure is set beforehand.
class FakePcm final : public PcmPort {
 public:
  std::int64_t nowNs = 1'000'000'000;
  long roomError = 0;   // room() gives it once, when set
  long writeError = 0;  // write() gives it once, when set
  std::vector<Layout> asked;
  int recovered = 0;
  long framesWritten = 0;
  long serverHolds = 0;
  bool playedAll = false;  // before the next wake-up, without saying it ran dry  // held past the buffer, as a sound server behind a plugin does

  int configure(Layout wanted, Layout& taken) override {
    asked.push_back(wanted);
    taken = layout_ = wanted;
    queued_ = 0;
    return 0;
  }
  long room(int) override {
    if (roomError != 0) return std::exchange(roomError, 0);
    if (std::exchange(playedAll, false)) queued_ = 0;
    return queued_ == 0 ? layout_.buffer : layout_.period;
  }
  long write(const std::int16_t*, long frames) override {
    if (writeError != 0) return std::exchange(writeError, 0);
    framesWritten += frames;
    queued_ = layout_.buffer;
    return frames;
  }
  int recover(int) override {
    ++recovered;
    queued_ = 0;
    return 0;
  }
  bool queued(long& frames, std::int64_t& atNs) override {
    frames = queued_ + serverHolds;
    atNs = nowNs;
    return queued_ > 0;
  }
  std::string name() const override { return "fake"; }

 private:
  Layout layout_;
  long queued_ = 0;
};

enum class Turn { InTime, WokeLate, DryOnWait, DryOnWrite, Suspended };

struct Step {
  Turn turn;
  int period;      // after it
  int configured;  // times the PCM was set up, after it
  std::uint64_t underruns;
};

struct Rig {
  FakePcm pcm;
  Mixer mixer;
  AlsaPlayback playback;
  explicit Rig(int fixedPeriod) : playback(pcm, mixer, fixedPeriod) {}
  // A bell sounding through every turn: each gap is heard.
  void sound() {
    const Mixer::BufferId drone =
        mixer.createBuffer(MonoBuffer16(44100, std::vector<std::int16_t>(30 * 44100, 3000)));
    mixer.playFromStart(drone);
  }
};

// Turns in time until the PCM, set up or brought back, is judged again.
void Settle(Rig& rig) {
  for (int i = 0; i < 2; ++i) {
    rig.pcm.nowNs += rig.playback.period() * NsPerFrame;
    ASSERT_TRUE(rig.playback.turn(100));
  }
}

void Play(Rig& rig, const std::vector<Step>& steps) {
  ASSERT_TRUE(rig.playback.start());
  // The first fill finds the PCM empty, and a stream just set up may stand
  // a second before it plays: no gap.
  ASSERT_TRUE(rig.playback.turn(100));
  rig.pcm.nowNs += 1'500'000'000;
  Settle(rig);
  ASSERT_EQ(rig.playback.underruns(), 0u);
  int latency = rig.playback.clock().latencyFrames();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    const int period = rig.playback.period();
    const int buffer = rig.playback.bufferFrames();
    switch (s.turn) {
      case Turn::InTime: rig.pcm.nowNs += period * NsPerFrame; break;
      // Everything written had been played before the loop woke.
      case Turn::WokeLate:
        rig.pcm.nowNs += buffer * NsPerFrame + 2'000'000;
        rig.pcm.playedAll = true;
        break;
      case Turn::DryOnWait: rig.pcm.roomError = -EPIPE; break;
      case Turn::DryOnWrite: rig.pcm.writeError = -EPIPE; break;
      case Turn::Suspended: rig.pcm.roomError = -ESTRPIPE; break;
    }
    EXPECT_TRUE(rig.playback.turn(100));
    Settle(rig);  // plays on after it
    EXPECT_EQ(rig.playback.period(), s.period);
    EXPECT_EQ(rig.playback.bufferFrames(), s.period * PulsePeriodsHeld);
    EXPECT_EQ(static_cast<int>(rig.pcm.asked.size()), s.configured);
    EXPECT_EQ(rig.pcm.asked.back().period, s.period);
    EXPECT_EQ(rig.pcm.asked.back().buffer, s.period * PulsePeriodsHeld);
    EXPECT_EQ(rig.playback.underruns(), s.underruns);
    EXPECT_GE(rig.playback.clock().latencyFrames(), latency);
    latency = rig.playback.clock().latencyFrames();
  }
}

// Each turn here plays on long enough after it for the buffering just grown
// to have filled: every gap heard counts.
TEST(AlsaPlayback, RunningDryGrowsTheBufferingAndItNeverComesBack) {
  Rig rig(0);
  rig.sound();
  Play(rig, {{Turn::InTime, 256, 1, 0},
             {Turn::DryOnWait, 512, 2, 1},
             {Turn::InTime, 512, 2, 1},
             {Turn::DryOnWrite, 1024, 3, 2},
             {Turn::InTime, 1024, 3, 2},
             {Turn::Suspended, 1024, 3, 2},
             {Turn::InTime, 1024, 3, 2},
             {Turn::WokeLate, 1024, 3, 3},
             {Turn::DryOnWait, 1024, 3, 4},
             {Turn::InTime, 1024, 3, 4}});
  EXPECT_EQ(rig.pcm.recovered, 2);  // suspended; dry at the largest
  EXPECT_GT(rig.pcm.framesWritten, 0);
}

// Before the touch the gaps go unheard: the first few cost nothing, a PCM
// that keeps running dry grows all the same.
TEST(AlsaPlayback, AFewGapsInSilenceCostNoGrowth) {
  Rig rig(0);
  Play(rig, {{Turn::DryOnWait, 256, 1, 1}, {Turn::DryOnWrite, 256, 1, 2}, {Turn::DryOnWait, 512, 2, 3}});
  EXPECT_EQ(rig.pcm.recovered, 2);
}

TEST(AlsaPlayback, AFixedPeriodStaysThoughThePcmRunsDry) {
  Rig rig(192);
  EXPECT_TRUE(rig.playback.fixed());
  Play(rig, {{Turn::DryOnWait, 192, 1, 1}, {Turn::WokeLate, 192, 1, 2}, {Turn::DryOnWrite, 192, 1, 3}});
  EXPECT_EQ(rig.pcm.recovered, 2);  // the two the PCM reported
}

// Where the sound stands: the last frame rendered less what the PCM holds,
// so a blow goes the buffer, what a server behind the PCM holds past it and
// the hand-over room after its instant.
TEST(AlsaPlayback, PlacesABlowTheLatencyAfterItsInstant) {
  Rig rig(0);
  rig.pcm.serverHolds = 300;
  ASSERT_TRUE(rig.playback.start());
  for (int i = 0; i < 60; ++i) {
    rig.pcm.nowNs += rig.playback.period() * NsPerFrame;
    ASSERT_TRUE(rig.playback.turn(100));
  }
  EXPECT_EQ(rig.playback.underruns(), 0u);
  const double played = rig.playback.clock().playedFrameAt(rig.pcm.nowNs);
  const int buffer = rig.playback.bufferFrames();
  EXPECT_NEAR(played, static_cast<double>(rig.mixer.framesRendered()) - buffer - 300, 0.5);
  EXPECT_EQ(rig.playback.clock().latencyFrames(), buffer + 300 + PulseBuffering::HandOverFrames);
}

// The device through ALSA's "null" PCM, which plays nowhere: it opens at the
// mixer's format, fills at the real pace (null takes everything at once and
// has no clock of its own), plays a blow and says what it is.
class AlsaNullDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OpenAlsaPcm("null")) GTEST_SKIP() << "alsa-lib cannot open its null PCM here";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("CLANGOR_ALSA_DEVICE", "null", 1);
  }
  void TearDown() override {
    unsetenv("CLANGOR_ALSA_DEVICE");
    unsetenv("CLANGOR_SOUND_PERIOD");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  Mixer mixer;
};

TEST_F(AlsaNullDevice, PlaysABlowAndReportsItsDriverAndPeriod) {
  std::int32_t result = -1;
  auto device = OpenSoundCard(mixer, result);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(result, SoundOk);
  EXPECT_EQ(device->name(), "alsa");
  EXPECT_TRUE(std::regex_match(device->description(),
                               std::regex("driver alsa \\(alsa-lib [0-9.]+\\), device null, period (128|256|512|1024|"
                                          "2048|4096) frames \\([0-9.]+ ms\\), buffer [0-9]+ frames \\([0-9.]+ "
                                          "ms\\), latency [0-9.]+ ms")))
      << device->description();
  const Mixer::BufferId blow = mixer.createBuffer(MonoBuffer16(44100, std::vector<std::int16_t>(4410, 3000)));
  mixer.setVolume(blow, 0);
  mixer.playFromStart(blow);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(mixer.buffersStarted(), 1u);
  // At the real pace: far less than the 300 ms could render flat out.
  EXPECT_GE(mixer.framesRendered(), 512u);
  EXPECT_LT(mixer.framesRendered(), 44100u * 5);
  device.reset();
  mixer.releaseBuffer(blow);
}

TEST_F(AlsaNullDevice, AFixedPeriodIsTakenAndSaidSo) {
  setenv("CLANGOR_SOUND_PERIOD", "256", 1);
  std::int32_t result = -1;
  auto device = OpenSoundCard(mixer, result);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->framesPerPeriod(), 256);
  const std::string text = device->description();
  EXPECT_NE(text.find("device null, period 256 frames (5.8 ms, fixed), buffer 1024 frames (23.2 ms), latency 26.3 ms"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace clangor
