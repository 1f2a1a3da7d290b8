#include "sound/alsa_pcm.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "sound/mixer.h"
#include "sound/underrun_watch.h"

namespace clangor {

namespace {

constexpr double NsPerFrame = 1e9 / Mixer::OutputRate;

// A PCM that takes whatever it is given at once and says it holds nothing
// (ALSA's "null") has no clock of its own: it is given the steady clock's,
// as if it played each frame in its time, so that the loop fills it at the
// real pace instead of rendering as fast as the machine can.
class SteadyPace {
 public:
  bool on() const { return on_; }
  bool decided() const { return decided_; }
  // Told once, after the first write: whether the PCM still held it.
  void decide(bool heldNothing) { on_ = heldNothing, decided_ = true; }
  void restart() { endNs_ = 0; }
  void wrote(long frames) { endNs_ = std::max<double>(endNs_, SteadyNs()) + frames * NsPerFrame; }
  long queued() const { return std::max(0L, static_cast<long>((endNs_ - SteadyNs()) / NsPerFrame)); }
  // Sleeps until there is `wakeRoom` (a period) of room in `buffer`; the room.
  long room(long wakeRoom, long buffer) const {
    const long full = queued() - (buffer - wakeRoom);
    if (full > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<std::int64_t>(full * NsPerFrame)));
    return buffer - queued();
  }

 private:
  bool on_ = false, decided_ = false;
  double endNs_ = 0;
};

class AlsaPcm final : public PcmPort {
 public:
  AlsaPcm(snd_pcm_t* pcm, std::string name) : pcm_(pcm), name_(std::move(name)) {}
  ~AlsaPcm() override {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
  AlsaPcm(const AlsaPcm&) = delete;
  AlsaPcm& operator=(const AlsaPcm&) = delete;

  int configure(Layout asked, Layout& taken) override {
    snd_pcm_drop(pcm_);
    int error = setHardware(asked, taken);
    if (error >= 0) buffer_ = taken.buffer;
    if (error >= 0) error = setSoftware(taken);
    if (error >= 0) error = snd_pcm_prepare(pcm_);
    pace_.restart();
    return error;
  }

  // Woken when a period has room; started once the buffer is full.
  int setSoftware(Layout taken) {
    const long wakeRoom = taken.period;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    int error = snd_pcm_sw_params_current(pcm_, sw);
    if (error >= 0) error = snd_pcm_sw_params_set_avail_min(pcm_, sw, static_cast<snd_pcm_uframes_t>(wakeRoom));
    if (error >= 0)
      error = snd_pcm_sw_params_set_start_threshold(pcm_, sw, static_cast<snd_pcm_uframes_t>(taken.buffer));
    if (error >= 0) error = snd_pcm_sw_params(pcm_, sw);
    if (error >= 0) wakeRoom_ = wakeRoom;
    return error;
  }

  long room(int timeoutMs) override {
    if (pace_.on()) return pace_.room(wakeRoom_, buffer_);
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    if (avail < 0 || avail >= wakeRoom_) return avail;
    const int ready = snd_pcm_wait(pcm_, timeoutMs);
    if (ready <= 0) return ready;
    return snd_pcm_avail_update(pcm_);
  }

  long write(const std::int16_t* data, long frames) override {
    const long written = snd_pcm_writei(pcm_, data, static_cast<snd_pcm_uframes_t>(frames));
    if (snd_pcm_sframes_t delay = -1; !pace_.decided() && written > 0 && snd_pcm_delay(pcm_, &delay) == 0)
      pace_.decide(delay == 0);
    if (pace_.on()) pace_.wrote(std::max(written, 0L));
    return written;
  }

  int recover(int error) override { return snd_pcm_recover(pcm_, error, 1); }

  // Measured as it is asked: a plugin's own timestamps may be stale.
  bool queued(long& frames, std::int64_t& atNs) override {
    if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING) return false;
    snd_pcm_sframes_t delay = 0;
    if (!pace_.on() && snd_pcm_delay(pcm_, &delay) < 0) return false;
    atNs = SteadyNs();
    frames = pace_.on() ? pace_.queued() : delay;
    return true;
  }

  std::string name() const override { return name_; }

 private:
  int setHardware(Layout asked, Layout& taken) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = Mixer::OutputRate;
    snd_pcm_uframes_t period = static_cast<snd_pcm_uframes_t>(asked.period);
    snd_pcm_uframes_t buffer = static_cast<snd_pcm_uframes_t>(asked.buffer);
    int error = snd_pcm_hw_params_any(pcm_, hw);
    if (error >= 0) error = snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (error >= 0) error = snd_pcm_hw_params_set_format(pcm_, hw, SND_PCM_FORMAT_S16);
    if (error >= 0) error = snd_pcm_hw_params_set_channels(pcm_, hw, Mixer::OutputChannels);
    if (error >= 0) error = snd_pcm_hw_params_set_rate_resample(pcm_, hw, 1);
    if (error >= 0) error = snd_pcm_hw_params_set_rate_near(pcm_, hw, &rate, nullptr);
    // The mixer's frames are the output's frames: blows are placed by them.
    if (error >= 0 && rate != Mixer::OutputRate) error = -EINVAL;
    if (error >= 0) error = snd_pcm_hw_params_set_period_size_near(pcm_, hw, &period, nullptr);
    if (error >= 0) error = snd_pcm_hw_params_set_buffer_size_near(pcm_, hw, &buffer);
    if (error >= 0) error = snd_pcm_hw_params(pcm_, hw);
    if (error < 0) return error;
    snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &buffer);
    taken = {static_cast<int>(period), static_cast<int>(buffer)};
    return 0;
  }

  snd_pcm_t* pcm_;
  std::string name_;
  long buffer_ = 1, wakeRoom_ = 1;
  SteadyPace pace_;
};

// alsa-lib's own account of why a PCM would not open (a machine without a
// card says so at length); the caller reports the failure in its own words.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<PcmPort> OpenAlsaPcm(const std::string& name) {
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting for a card another program holds; written to
  // with waiting.
  snd_lib_error_set_handler(Quiet);
  const int opened = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  snd_lib_error_set_handler(nullptr);
  if (opened < 0) return nullptr;
  snd_pcm_nonblock(pcm, 0);
  return std::make_unique<AlsaPcm>(pcm, name);
}

std::string AlsaLibVersion() { return snd_asoundlib_version(); }

}  // namespace clangor
