#include "sound/alsa_sound_device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "sound/alsa_playback.h"
#include "sound/mixer.h"
#include "sound/sound_result.h"
#include "sound/underrun_watch.h"

namespace clangor {

namespace {

// How long the thread waits for room before it looks whether to stop.
constexpr int WaitMs = 100;

double Ms(int frames) { return frames * 1000.0 / Mixer::OutputRate; }

std::string ChosenPcm() {
  const char* name = std::getenv("CLANGOR_ALSA_DEVICE");
  return name && *name ? name : "default";
}

class AlsaSoundDevice final : public SoundDevice {
 public:
  AlsaSoundDevice(std::unique_ptr<PcmPort> pcm, Mixer& mixer)
      : pcm_(std::move(pcm)), playback_(*pcm_, mixer, FixedSoundPeriod()) {}
  ~AlsaSoundDevice() override {
    stop_ = true;
    if (filler_.joinable()) filler_.join();
  }
  AlsaSoundDevice(const AlsaSoundDevice&) = delete;
  AlsaSoundDevice& operator=(const AlsaSoundDevice&) = delete;

  bool open() {
    if (!playback_.start()) return false;
    filler_ = std::thread([this] { fillUntilStopped(); });
    return true;
  }

  std::uint32_t sampleRate() const override { return Mixer::OutputRate; }
  int framesPerPeriod() const override { return playback_.period(); }
  std::string name() const override { return "alsa"; }
  std::uint64_t frameForInstant(std::int64_t steadyNs) const override {
    return playback_.clock().frameForInstant(steadyNs);
  }
  double playedFrameAt(std::int64_t steadyNs) const override { return playback_.clock().playedFrameAt(steadyNs); }
  double latencyMs() const override { return playback_.clock().latencyMs(); }
  std::uint64_t underruns() const override { return playback_.underruns(); }
  std::string description() const override {
    const int period = playback_.period();
    const int buffer = playback_.bufferFrames();
    char text[384];
    std::snprintf(text, sizeof text,
                  "driver alsa (alsa-lib %s), device %s, period %d frames (%.1f ms%s), buffer %d frames (%.1f ms), "
                  "latency %.1f ms",
                  AlsaLibVersion().c_str(), pcm_->name().c_str(), period, Ms(period),
                  playback_.fixed() ? ", fixed" : "", buffer, Ms(buffer), latencyMs());
    return text;
  }

 private:
  void fillUntilStopped() {
    AskForRealTimeSound();
    while (!stop_ && playback_.turn(WaitMs)) {
    }
  }

  std::unique_ptr<PcmPort> pcm_;
  AlsaPlayback playback_;
  std::atomic<bool> stop_{false};
  std::thread filler_;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenAlsaSoundDevice(Mixer& mixer, std::int32_t& result) {
  result = SoundNoDriver;
  std::unique_ptr<PcmPort> pcm = OpenAlsaPcm(ChosenPcm());
  if (!pcm) return nullptr;
  auto device = std::make_unique<AlsaSoundDevice>(std::move(pcm), mixer);
  if (!device->open()) return nullptr;
  result = SoundOk;
  return device;
}

}  // namespace clangor
