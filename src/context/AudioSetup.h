#pragma once
// The sound setup the user chose: the device buffer in frames, which sets how long a control
// waits before it is heard, and the rate the sound card runs at. Kept in a file of its own next
// to the settings ("512;48000;"), read before the first device opens and written as soon as it
// changes.

#include <string>

namespace corvala::context {

// Where the setup is kept, under the data folder.
inline constexpr const char* kAudioSetupFile = "list/audio.ini";

struct AudioSetup {
    static constexpr int kBufferChoices[] = {128, 256, 512, 1024, 2048, 4096};
    int bufferFrames = 512; // about 12 ms: quick knobs, and safe on a busy desktop
    int outputRate = 44100; // one of audio::kOutputRates; the mix's own needs no conversion

    bool operator==(const AudioSetup&) const = default;
};

// The defaults for a missing or damaged file, or for a value that is not one of the choices.
AudioSetup readAudioSetup(const std::string& path);
// Replaces the file atomically; false on failure.
bool writeAudioSetup(const std::string& path, const AudioSetup& setup);
// The text a setup shows for a choice: "512 frames (11.6 ms)", the latency the buffer adds at
// the card's rate.
std::string bufferText(int frames, int rate);
// "48 kHz", "44.1 kHz".
std::string rateText(int rate);

} // namespace corvala::context
