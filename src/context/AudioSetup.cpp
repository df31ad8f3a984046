/*
 * Reads and writes the buffer and rate choice as one "frames;rate;" line and formats both for
 * display; a value read from the file is kept only when it is among the allowed choices.
 */
#include "context/AudioSetup.h"

#include "audio/EngineTypes.h"
#include "text/ListFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace corvala::context {

namespace {
template <std::size_t N> bool isChoice(const int (&choices)[N], int value) {
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices);
}
} // namespace

AudioSetup readAudioSetup(const std::string& path) {
    AudioSetup setup;
    std::ifstream in(path, std::ios::binary);
    int buffer = 0, rate = 0;
    char separator = 0;
    // Without a readable first number the whole default setup comes back.
    if (!(in >> buffer)) return setup;
    if (isChoice(AudioSetup::kBufferChoices, buffer)) setup.bufferFrames = buffer;
    // A file from before the rate was a choice holds the buffer alone.
    if (in >> separator >> rate && separator == ';' && isChoice(audio::kOutputRates, rate))
        setup.outputRate = rate;
    return setup;
}

bool writeAudioSetup(const std::string& path, const AudioSetup& setup) {
    std::error_code ignored; // a first choice may come before anything made the list folder
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ostringstream out;
    // Written as "512;44100;" with a CRLF ending, the form readAudioSetup parses.
    out << setup.bufferFrames << ';' << setup.outputRate << ";\r\n";
    return text::writeFileAtomically(path, out.str());
}

std::string bufferText(int frames, int rate) {
    char text[48];
    // One buffer's latency: 512 frames at 44100 Hz gives 1000 × 512 / 44100 ≈ 11.6 ms.
    std::snprintf(text, sizeof text, "%d frames (%.1f ms)", frames, 1000.0 * frames / rate);
    return text;
}

std::string rateText(int rate) {
    char text[24];
    // Whole kilohertz drop the decimal: 48000 gives "48 kHz", 44100 gives "44.1 kHz".
    std::snprintf(text, sizeof text, rate % 1000 ? "%.1f kHz" : "%.0f kHz", rate / 1000.0);
    return text;
}

} // namespace corvala::context
