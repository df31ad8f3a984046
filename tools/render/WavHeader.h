#pragma once
// The last touch on a rendered WAV file once libsndfile has closed it.

#include <cstdint>
#include <string>

namespace corvala::render {

// The writer asks libsndfile for RF64 with auto-downgrade, so a mix over 4 GiB stays readable.
// Below that size libsndfile writes a RIFF file, but with an extensible format chunk; this turns
// it back into the plain 16-bit stereo PCM WAV the renderer has always written, and sets its
// sizes to the whole frames of `frames` that are on disk (a failed write can leave part of a
// frame). An RF64 file is left as it is. Empty on success, else why the file could not be fixed.
std::string finishRiffHeader(const std::string& path, std::int64_t frames);

} // namespace corvala::render
