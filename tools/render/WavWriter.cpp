/*
 * Wraps one libsndfile handle: open creates the file and resets the count, write appends frames up
 * to the limit and keeps the first failure, and close passes the count to finishRiffHeader.
 */
#include "render/WavWriter.h"

#include "render/WavHeader.h"

#include <sndfile.h>

#include <algorithm>

namespace corvala::render {

WavWriter::~WavWriter() {
    close();
}

std::string WavWriter::open(const std::string& path) {
    close();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return sf_strerror(nullptr);
    // A render of about seven hours passes 4 GiB; shorter ones stay RIFF, which every reader
    // knows.
    sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    file_ = file;
    path_ = path;
    written_ = 0;
    failure_.clear();
    return {};
}

bool WavWriter::write(const std::int16_t* samples, int frames) {
    if (!failure_.empty()) return false;
    // With limit 100, 90 written and 1024 offered, 10 are written; past the limit none are, yet
    // true keeps recording going.
    const std::int64_t wanted = std::min<std::int64_t>(frames, limit_ - written_);
    if (!file_ || wanted <= 0) return true;
    SNDFILE* file = static_cast<SNDFILE*>(file_);
    const sf_count_t done = sf_writef_short(file, samples, wanted);
    written_ += done;
    if (done != wanted) failure_ = sf_strerror(file);
    return done == wanted;
}

std::string WavWriter::close() {
    if (!file_) return {};
    const int closed = sf_close(static_cast<SNDFILE*>(file_));
    file_ = nullptr;
    const std::string header = finishRiffHeader(path_, written_);
    // The header is fixed either way, but a close error is reported ahead of a header error.
    return closed != SF_ERR_NO_ERROR ? sf_error_number(closed) : header;
}

} // namespace corvala::render
