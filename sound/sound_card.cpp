/*
 * Picks the sound device from SDL_AUDIODRIVER: unset tries the server, then ALSA, then SDL;
 * "pulse" or "alsa" tries only that one; any other name goes straight to SDL.
 */
#include "sound/sound_card.h"

#include <cstdlib>
#include <string>

#include "sound/alsa_sound_device.h"
#include "sound/pulse_sound_device.h"
#include "sound/sdl_sound_device.h"

namespace clangor {

std::unique_ptr<SoundDevice> OpenSoundCard(Mixer& mixer, std::int32_t& result) {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  const std::string driver = chosen ? chosen : "";
  if (driver.empty() || driver == "pulse") {
    if (auto device = OpenPulseSoundDevice(mixer, result)) return device;
    // A driver named outright that fails gives nothing; `result` keeps what its opener set.
    if (!driver.empty()) return nullptr;
  }
  if (driver.empty() || driver == "alsa") {
    if (auto device = OpenAlsaSoundDevice(mixer, result)) return device;
    if (!driver.empty()) return nullptr;
  }
  // Reached when both direct devices failed with the variable unset, or for any other name.
  return OpenSdlSoundDevice(mixer, result);
}

}  // namespace clangor
