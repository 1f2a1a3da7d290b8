// The sound card through ALSA, spoken to directly: for a desktop without a
// sound server, or a PCM the user names. 44100 Hz, 16-bit stereo.
//
// A thread of its own opens and fills the PCM (AlsaPlayback), asking for
// real-time scheduling as the server's device does; the buffering starts at
// four 128-frame periods and grows by itself when the PCM runs dry.
// CLANGOR_ALSA_DEVICE names the PCM ("default" without it: "null" plays
// nowhere, "hw:0" the first card, or any name from the user's asoundrc);
// CLANGOR_SOUND_PERIOD (frames) fixes the period.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/sound_device.h"

namespace clangor {

class Mixer;

// On failure returns nothing and sets `result` (SoundNoDriver).
std::unique_ptr<SoundDevice> OpenAlsaSoundDevice(Mixer& mixer, std::int32_t& result);

}  // namespace clangor
