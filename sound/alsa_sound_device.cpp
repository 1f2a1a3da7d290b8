/*
 * Plays the mixer's sound through an ALSA PCM as a SoundDevice, fed by a thread of its own. open()
 * starts that thread, which asks for real-time scheduling, opens the PCM, builds an AlsaPlayback
 * and starts it. It reports through a promise whether the PCM plays, and then runs turns until
 * told to stop or the PCM fails for good. The readers all go through playback_, which the thread
 * sets before it answers the promise. The destructor sets stop_ and joins, so the loop ends within
 * about one WaitMs wait.
 */
#include "sound/alsa_sound_device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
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

// Frames to milliseconds at the output rate: 128 frames give 128 * 1000 / 44100 ≈ 2.9 ms.
double Ms(int frames) { return frames * 1000.0 / Mixer::OutputRate; }

std::string ChosenPcm() {
  const char* name = std::getenv("CLANGOR_ALSA_DEVICE");
  // An empty value counts as unset, so "default" is used.
  return name && *name ? name : "default";
}

class AlsaSoundDevice final : public SoundDevice {
 public:
  explicit AlsaSoundDevice(Mixer& mixer) : mixer_(mixer) {}
  ~AlsaSoundDevice() override {
    stop_ = true;
    if (filler_.joinable()) filler_.join();
  }
  AlsaSoundDevice(const AlsaSoundDevice&) = delete;
  AlsaSoundDevice& operator=(const AlsaSoundDevice&) = delete;

  // The PCM is opened on the filling thread once that has asked for
  // real-time scheduling: threads a plugin starts for it (the pulse
  // plugin's) take that scheduling too.
  bool open(const std::string& pcmName) {
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    // `opened` is captured by reference: the thread sets it once, before its loop, while open()
    // still waits on `result`.
    filler_ = std::thread([this, &opened, pcmName] {
      AskForRealTimeSound();
      pcm_ = OpenAlsaPcm(pcmName);
      if (pcm_) playback_ = std::make_unique<AlsaPlayback>(*pcm_, mixer_, FixedSoundPeriod());
      const bool playing = playback_ && playback_->start();
      opened.set_value(playing);
      // Ends when stop_ is set, seen after each turn of at most WaitMs of waiting, or when turn()
      // reports a failure for good.
      while (playing && !stop_ && playback_->turn(WaitMs)) {
      }
    });
    if (result.get()) return true;
    // On failure `playing` was false, so the thread skipped its loop and the join returns at once.
    filler_.join();
    return false;
  }

  std::uint32_t sampleRate() const override { return Mixer::OutputRate; }
  int framesPerPeriod() const override { return playback_->period(); }
  std::string name() const override { return "alsa"; }
  std::uint64_t frameForInstant(std::int64_t steadyNs) const override {
    return playback_->clock().frameForInstant(steadyNs);
  }
  double playedFrameAt(std::int64_t steadyNs) const override { return playback_->clock().playedFrameAt(steadyNs); }
  double latencyMs() const override { return playback_->clock().latencyMs(); }
  std::uint64_t underruns() const override { return playback_->underruns(); }
  std::string description() const override {
    const int period = playback_->period();
    const int buffer = playback_->bufferFrames();
    char text[384];
    std::snprintf(text, sizeof text,
                  "driver alsa (alsa-lib %s), device %s, period %d frames (%.1f ms%s), buffer %d frames (%.1f ms), "
                  "latency %.1f ms",
                  AlsaLibVersion().c_str(), pcm_->name().c_str(), period, Ms(period),
                  playback_->fixed() ? ", fixed" : "", buffer, Ms(buffer), latencyMs());
    return text;
  }

 private:
  Mixer& mixer_;
  std::unique_ptr<PcmPort> pcm_;
  std::unique_ptr<AlsaPlayback> playback_;
  std::atomic<bool> stop_{false};
  std::thread filler_;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenAlsaSoundDevice(Mixer& mixer, std::int32_t& result) {
  // Stays SoundNoDriver whatever made open() fail.
  result = SoundNoDriver;
  auto device = std::make_unique<AlsaSoundDevice>(mixer);
  if (!device->open(ChosenPcm())) return nullptr;
  result = SoundOk;
  return device;
}

}  // namespace clangor
