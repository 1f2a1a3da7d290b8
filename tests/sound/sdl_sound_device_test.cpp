#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sound/mixer.h"
#include "sound/sdl_sound_device.h"
#include "sound/sound_card.h"
#include "sound/sound_result.h"

namespace clangor {
namespace {

// The device without a sound card: SDL's dummy driver pulls periods at the
// real pace. Only what opening promises is checked, nothing timed.
TEST(SdlSoundDevice, OpensAtTheMixersFormatAndCloses) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  std::int32_t result = -1;
  auto device = OpenSdlSoundDevice(mixer, result);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(result, SoundOk);
  EXPECT_EQ(device->sampleRate(), 44100u);
  EXPECT_GT(device->framesPerPeriod(), 0);
  EXPECT_LE(device->framesPerPeriod(), Mixer::MaxFramesPerPeriod);
  // A buffer made and released while the device may be pulling.
  const Mixer::BufferId id = mixer.createBuffer(MonoBuffer16(44100, std::vector<std::int16_t>(5000, 100)));
  mixer.playFromStart(id);
  mixer.releaseBuffer(id);
  device.reset();
  // Opening again after closing works as the first time.
  device = OpenSdlSoundDevice(mixer, result);
  EXPECT_NE(device, nullptr);
}

// What the ringer prints: the driver, the period chosen (the smallest, or
// the one the user fixed) and the blows' latency.
TEST(SdlSoundDevice, ReportsItsDriverPeriodAndLatency) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  std::int32_t result = -1;
  auto device = OpenSdlSoundDevice(mixer, result);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->framesPerPeriod(), 128);
  EXPECT_EQ(device->description(), "driver dummy, device default, period 128 frames (2.9 ms), latency 6.0 ms");
  EXPECT_DOUBLE_EQ(device->latencyMs(), BlowLatencyFrames(128) * 1000.0 / 44100);
  device.reset();
  setenv("CLANGOR_SOUND_PERIOD", "512", 1);
  device = OpenSdlSoundDevice(mixer, result);
  unsetenv("CLANGOR_SOUND_PERIOD");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->framesPerPeriod(), 512);
  EXPECT_EQ(device->description(), "driver dummy, device default, period 512 frames (11.6 ms, fixed), latency 14.7 ms");
}

TEST(SdlSoundDevice, WithoutADriverReportsNoDriver) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Mixer mixer;
  std::int32_t result = SoundOk;
  EXPECT_EQ(OpenSdlSoundDevice(mixer, result), nullptr);
  EXPECT_EQ(result, SoundNoDriver);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// SDL_AUDIODRIVER chooses what plays the bells: SDL's driver of that name,
// or "pulse" (the sound server) or "alsa" (ALSA), spoken to directly, each of
// which fails plainly where it cannot open (the server is never started)
// instead of taking another.
TEST(SoundCard, TheChosenDriverIsTheOneOpenedAndReported) {
  struct Case {
    const char* driver;
    const char* variable;  // set for the case, then unset
    const char* value;
    const char* reported;  // how the description starts; nothing opened when null
  };
  const Case cases[] = {
      {"dummy", nullptr, nullptr, "driver dummy, "},
      {"pulse", "PULSE_SERVER", "unix:/nonexistent/clangor-test/native", nullptr},
      {"alsa", "CLANGOR_ALSA_DEVICE", "clangor-test-no-such-pcm", nullptr},
      {"alsa", "CLANGOR_ALSA_DEVICE", "null", "driver alsa (alsa-lib "},
  };
  Mixer mixer;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + (c.value ? c.value : ""));
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.variable) setenv(c.variable, c.value, 1);
    std::int32_t result = c.reported ? -1 : SoundOk;
    auto device = OpenSoundCard(mixer, result);
    if (c.variable) unsetenv(c.variable);
    if (c.reported) {
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(result, SoundOk);
      EXPECT_EQ(device->description().rfind(c.reported, 0), 0u) << device->description();
    } else {
      EXPECT_EQ(device, nullptr);
      EXPECT_EQ(result, SoundNoDriver);
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace clangor
