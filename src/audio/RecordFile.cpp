#include "audio/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

namespace corvala::audio {

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kFrameBytes = 4; // 16-bit stereo
constexpr std::int64_t kHeaderBytes = 44;
constexpr std::int64_t kHeaderEveryBytes = kRate * kFrameBytes; // one second of audio
// A RIFF header counts at most 4 GiB: a recording stops there, after six and a half hours.
constexpr std::int64_t kMaxDataBytes = (0xFFFFFFFFll - kHeaderBytes) / kFrameBytes * kFrameBytes;

using Header = std::array<unsigned char, kHeaderBytes>;

void put(Header& header, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        header[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

Header headerFor(std::uint32_t dataBytes) {
    Header header{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put(header, 4, dataBytes + kHeaderBytes - 8, 4);
    put(header, 16, 16, 4); // the format chunk's size
    put(header, 20, 1, 2);  // PCM
    put(header, 22, 2, 2);
    put(header, 24, kRate, 4);
    put(header, 28, kRate * kFrameBytes, 4);
    put(header, 32, kFrameBytes, 2);
    put(header, 34, 16, 2);
    const unsigned char data[] = {'d', 'a', 't', 'a'};
    std::copy(std::begin(data), std::end(data), header.begin() + 36);
    put(header, 40, dataBytes, 4);
    return header;
}

// All of `bytes` from `at`, through short writes; the bytes written before an error.
std::int64_t writeAll(int fd, const unsigned char* bytes, std::int64_t size, off_t at) {
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::pwrite(fd, bytes + done, std::size_t(size - done), at + done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += wrote;
    }
    return done;
}

} // namespace

std::unique_ptr<RecordFile> RecordFile::create(const std::string& path, EngineError& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const Header header = headerFor(0);
    if (fd < 0 || writeAll(fd, header.data(), kHeaderBytes, 0) != kHeaderBytes) {
        if (fd >= 0) ::close(fd);
        error = EngineError::Write;
        return nullptr;
    }
    error = EngineError::Ok;
    return std::unique_ptr<RecordFile>(new RecordFile(fd));
}

RecordFile::~RecordFile() {
    finish();
}

bool RecordFile::write(const std::int16_t* samples, int frames) {
    if (failed_ || fd_ < 0) return false;
    const std::int64_t wanted = std::int64_t(frames) * kFrameBytes;
    const std::int64_t size = std::min(wanted, kMaxDataBytes - dataBytes_);
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    const std::int64_t done = writeAll(fd_, bytes, size, off_t(kHeaderBytes + dataBytes_));
    dataBytes_ += done;
    failed_ = done != wanted;
    if (!failed_ && dataBytes_ - headerCounts_ >= kHeaderEveryBytes) failed_ = !updateHeader();
    return !failed_;
}

// Synced to the disk as well, about once a second of wall time, so that what the header counts
// survives a power cut as it survives a killed process (which the header alone takes care of).
// Live that is every header; the manual clock records hundreds of seconds a second and would
// spend its time waiting for the disk.
bool RecordFile::updateHeader() {
    const Header header = headerFor(std::uint32_t(dataBytes_));
    if (writeAll(fd_, header.data(), kHeaderBytes, 0) != kHeaderBytes) return false;
    headerCounts_ = dataBytes_;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSync_ < kSyncEvery) return true;
    lastSync_ = now;
    return ::fdatasync(fd_) == 0 || errno == EINVAL; // some file systems cannot sync
}

EngineError RecordFile::finish() {
    if (fd_ < 0) return failed_ ? EngineError::Write : EngineError::Ok;
    // A failed write can leave part of a frame, which the header does not count.
    dataBytes_ -= dataBytes_ % kFrameBytes;
    const Header header = headerFor(std::uint32_t(dataBytes_));
    const bool complete = ::ftruncate(fd_, off_t(kHeaderBytes + dataBytes_)) == 0 &&
                          writeAll(fd_, header.data(), kHeaderBytes, 0) == kHeaderBytes;
    failed_ = ::close(fd_) != 0 || !complete || failed_;
    fd_ = -1;
    return failed_ ? EngineError::Write : EngineError::Ok;
}

} // namespace corvala::audio
