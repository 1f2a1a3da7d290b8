// What the ALSA device's filling loop asks of a PCM, behind a small
// interface: alsa-lib's own PCM in the program, a PCM that runs late or runs
// dry on cue in the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace clangor {

class PcmPort {
 public:
  // Frames the PCM asks for at a time, and frames it holds in all.
  struct Layout {
    int period = 0;
    int buffer = 0;
  };

  virtual ~PcmPort() = default;
  // Stops whatever plays and sets the PCM up anew at the mixer's format with
  // the period and buffer nearest to `asked`; it starts playing once its
  // buffer is full. What it took goes to `taken`.
  // Negative (an error code) when it will not take the format.
  virtual int configure(Layout asked, Layout& taken) = 0;
  // Waits up to `timeoutMs` until there is room for a period. The frames of
  // room (0 when the wait ran out), or a negative error code: -EPIPE when it
  // ran dry, -ESTRPIPE when the system suspended it.
  virtual long room(int timeoutMs) = 0;
  // Writes `frames` interleaved stereo frames. The frames written, or a
  // negative error code as room() gives.
  virtual long write(const std::int16_t* data, long frames) = 0;
  // After an error from room() or write(): ready to play again. Negative
  // when it cannot be.
  virtual int recover(int error) = 0;
  // The frames written but not yet heard, and the steady instant at which
  // the PCM measured them. False while it is not playing.
  virtual bool queued(long& frames, std::int64_t& atNs) = 0;
  // The PCM's name, as it was opened.
  virtual std::string name() const = 0;
};

// Opens the playback PCM of that name ("default", "null", "hw:0", a name
// from the user's asoundrc). Nothing when alsa-lib cannot open it.
std::unique_ptr<PcmPort> OpenAlsaPcm(const std::string& name);

// The version of alsa-lib in use ("1.2.8").
std::string AlsaLibVersion();

}  // namespace clangor
