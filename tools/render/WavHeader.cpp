/*
 * Rewrites in place the header libsndfile left on a RIFF WAVE file: dataChunkAt finds where the
 * data chunk starts, plainHeader builds a plain PCM header ending exactly there, and
 * finishRiffHeader writes it over the old one, then truncates the file to whole frames. Samples
 * never move.
 */
#include "render/WavHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace corvala::render {

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kFrameBytes = 4; // 16-bit stereo
// Where the fmt chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16 of PCM format body.
constexpr std::int64_t kFmtEnd = 12 + 8 + 16;
constexpr std::int64_t kLongestHeader = 4096;

void put16(std::string& bytes, std::uint32_t value) {
    bytes += char(value & 0xff);
    bytes += char((value >> 8) & 0xff);
}

void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

std::uint32_t get32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Where the "data" chunk starts, or 0 when this is no RIFF WAVE file (an RF64 one).
std::int64_t dataChunkAt(std::istream& in) {
    char head[12];
    if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return 0;
    for (std::int64_t at = 12; at < kLongestHeader;) {
        char chunk[8];
        if (!in.seekg(at).read(chunk, 8)) return 0;
        if (std::memcmp(chunk, "data", 4) == 0) return at;
        const std::uint32_t size = get32(chunk + 4);
        // Chunk bodies are padded to an even length: a 17-byte chunk at 12 puts the next one at 12
        // + 8 + 18 = 38.
        at += 8 + size + (size & 1);
    }
    return 0;
}

// RIFF, a plain PCM format chunk, a JUNK chunk filling the room up to "data", and "data".
std::string plainHeader(std::int64_t dataAt, std::uint32_t dataBytes) {
    std::string bytes = "RIFF";
    put32(bytes, std::uint32_t(dataAt) + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 2);
    put32(bytes, kRate);
    put32(bytes, kRate * kFrameBytes);
    put16(bytes, kFrameBytes);
    put16(bytes, 16);
    bytes += "JUNK";
    // The JUNK body fills the gap up to dataAt; with dataAt 72 it holds 72 - 36 - 8 = 28 zero
    // bytes.
    put32(bytes, std::uint32_t(dataAt - kFmtEnd - 8));
    bytes.resize(std::size_t(dataAt), '\0');
    bytes += "data";
    put32(bytes, dataBytes);
    return bytes;
}

} // namespace

std::string finishRiffHeader(const std::string& path, std::int64_t frames) {
    std::error_code error;
    const auto fileBytes = std::int64_t(std::filesystem::file_size(path, error));
    if (error) return error.message();
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file) return std::strerror(errno);
    const std::int64_t dataAt = dataChunkAt(file);
    // RF64, an unrecognised file, or a data chunk too early to leave room for fmt and a JUNK
    // header, is left untouched.
    if (dataAt < kFmtEnd + 8) return {};
    // Counts the whole frames on disk: 10 bytes after the data header give 2 frames, and
    // resize_file below cuts off the 2 stray bytes.
    const std::int64_t onDisk = std::max<std::int64_t>(fileBytes - dataAt - 8, 0) / kFrameBytes;
    const auto dataBytes = std::uint32_t(std::clamp<std::int64_t>(frames, 0, onDisk) * kFrameBytes);
    // The reads in dataChunkAt may have set fail or eof, which would block the write.
    file.clear();
    file.seekp(0).write(plainHeader(dataAt, dataBytes).data(), dataAt + 8);
    file.close();
    if (!file) return "the header could not be written";
    std::filesystem::resize_file(path, std::uint64_t(dataAt + 8 + dataBytes), error);
    return error ? error.message() : std::string();
}

} // namespace corvala::render
