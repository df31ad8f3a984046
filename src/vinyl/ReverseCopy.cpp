/*
 * Writes a reversed WAV of a track without holding the whole track in memory. The track is decoded
 * in 1 MiB chunks; each chunk's frames are reversed and written at the place they take counting
 * back from the end of the track's declared length, so the file fills from back to front. A blank
 * header goes first and the header with the real data size last; if decoding stops early, closeGap
 * moves the written frames up behind the header and truncates the file. Everything goes into
 * "<target>.part", which replaces the target only on success. ReverseJob runs this on a Jobs
 * thread, sharing the cancel, done and percentage atomics with the thread that polls it.
 */
#include "vinyl/ReverseCopy.h"

#include "audio/AudioEngine.h"
#include "library/DecodeStream.h"
#include "tempo/TempWav.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace corvala::vinyl {

namespace {

// 1 MiB, i.e. 262144 frames of 4 bytes per chunk.
constexpr std::int64_t kChunkBytes = 1 << 20;

// The frames of one chunk last first, each frame's bytes kept in order.
void reverseFrames(const char* in, char* out, std::int64_t frames, int frameBytes) {
    // Frames A B C come out as C B A; a 4-byte frame is copied with a constant size, any other
    // size by the general loop.
    if (frameBytes == 4) {
        for (std::int64_t i = 0; i < frames; ++i)
            std::memcpy(out + (frames - 1 - i) * 4, in + i * 4, 4);
        return;
    }
    for (std::int64_t i = 0; i < frames; ++i)
        std::memcpy(out + (frames - 1 - i) * frameBytes, in + i * frameBytes, frameBytes);
}

// Owns one descriptor opened read-write, created or truncated with mode 0644. The first error is
// kept, and once there is one every later call does nothing and returns false.
class CopyFile {
  public:
    explicit CopyFile(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {
        if (fd_ < 0) error_ = std::strerror(errno);
    }
    ~CopyFile() { close(); }
    CopyFile(const CopyFile&) = delete;
    CopyFile& operator=(const CopyFile&) = delete;

    bool ok() const { return error_.empty(); }
    std::string failure() const { return "Cannot write " + path_ + ": " + error_; }

    bool writeAt(const char* bytes, std::int64_t size, std::int64_t offset) {
        while (ok() && size > 0) {
            // pwrite may write fewer bytes than asked, so the loop goes on from where it stopped;
            // a return of 0 is recorded as ENOSPC.
            const ssize_t done = ::pwrite(fd_, bytes, static_cast<std::size_t>(size), offset);
            if (done <= 0) {
                error_ = std::strerror(done < 0 ? errno : ENOSPC);
                break;
            }
            bytes += done;
            size -= done;
            offset += done;
        }
        return ok();
    }
    bool readAt(char* bytes, std::int64_t size, std::int64_t offset) {
        // A read shorter than asked counts as an error.
        if (ok() && ::pread(fd_, bytes, static_cast<std::size_t>(size), offset) != size)
            error_ = "short read";
        return ok();
    }
    bool truncate(std::int64_t size) {
        if (ok() && ::ftruncate(fd_, size) != 0) error_ = std::strerror(errno);
        return ok();
    }
    bool close() {
        // A close error is recorded only if there was none before; the descriptor is set to −1 so
        // the destructor's close does nothing more.
        if (fd_ >= 0 && ::close(fd_) != 0 && ok()) error_ = std::strerror(errno);
        fd_ = -1;
        return ok();
    }

  private:
    std::string path_;
    int fd_;
    std::string error_;
};

struct Layout {
    int frameBytes = 4;
    std::int64_t trackFrames = 0;
    std::int64_t dataOffset(std::int64_t frame) const {
        // With the 44-byte header and 4-byte frames, frame 10 starts at byte 84.
        return tempo::kHeaderBytes + frame * frameBytes;
    }
};

// Decodes the track from its start and writes each chunk reversed where it belongs, counted
// from the end of the track's length; returns the frames read (fewer when the track cannot be
// decoded to its end), or -1 when cancelled or the file cannot be written.
std::int64_t writeMirrored(audio::AudioEngine& engine, audio::Handle stream, const Layout& layout,
                           CopyFile& file, const std::atomic<bool>& cancel,
                           std::atomic<int>& donePercent) {
    const std::int64_t chunkFrames = kChunkBytes / layout.frameBytes;
    std::vector<char> decoded(static_cast<std::size_t>(chunkFrames * layout.frameBytes));
    std::vector<char> reversed(decoded.size());
    std::int64_t read = 0;
    while (read < layout.trackFrames) {
        if (cancel.load(std::memory_order_relaxed)) return -1;
        const std::int64_t want = std::min(chunkFrames, layout.trackFrames - read);
        const std::int64_t got = engine.getData(
            stream, decoded.data(), static_cast<std::uint32_t>(want * layout.frameBytes));
        const std::int64_t frames = got / layout.frameBytes;
        // A decode that returns less than one frame ends the loop, leaving `read` short of
        // trackFrames.
        if (frames <= 0) break;
        reverseFrames(decoded.data(), reversed.data(), frames, layout.frameBytes);
        // With 1000 frames and 300-frame chunks, frames 0 … 299 land reversed at 700 … 999 of the
        // copy, the next 300 at 400 … 699.
        const std::int64_t at = layout.dataOffset(layout.trackFrames - read - frames);
        if (!file.writeAt(reversed.data(), frames * layout.frameBytes, at)) return -1;
        read += frames;
        // The percentage is taken against the declared length, so a short track never reaches 100.
        donePercent.store(static_cast<int>(read * 100 / layout.trackFrames),
                          std::memory_order_relaxed);
    }
    return read;
}

// A track that ended early left its reversed frames at the end of the space its length
// reserved: they move up behind the header.
bool closeGap(CopyFile& file, const Layout& layout, std::int64_t frames) {
    std::vector<char> buffer(static_cast<std::size_t>(kChunkBytes));
    // With 1000 declared and 600 read, the data sits at frames 400 … 999 and moves 400 frames
    // forward; copying front to back never overwrites bytes still to be read, since each
    // destination lies before its source.
    const std::int64_t gap = (layout.trackFrames - frames) * layout.frameBytes;
    const std::int64_t bytes = frames * layout.frameBytes;
    for (std::int64_t done = 0; done < bytes; done += kChunkBytes) {
        const std::int64_t size = std::min(kChunkBytes, bytes - done);
        if (!file.readAt(buffer.data(), size, layout.dataOffset(0) + gap + done) ||
            !file.writeAt(buffer.data(), size, layout.dataOffset(0) + done))
            return false;
    }
    return file.truncate(layout.dataOffset(frames));
}

ReverseOutcome writeInto(audio::AudioEngine& engine, const ReverseRequest& request,
                         const std::string& partPath, const std::atomic<bool>& cancel,
                         std::atomic<int>& donePercent) {
    // With `mono`, the track is decoded to one channel.
    const library::DecodeStream stream(engine, request.source,
                                       request.mono ? audio::kSampleMono : 0);
    if (stream.handle() == 0) return {.error = "Cannot open " + request.source};
    const tempo::WavFormat format = tempo::wavFormatOf(engine, stream.handle());
    Layout layout{format.channels * format.bitsPerSample / 8, 0};
    // A negative length counts as 0 and ends in "Cannot read".
    layout.trackFrames =
        std::max<std::int64_t>(0, engine.length(stream.handle())) / layout.frameBytes;
    if (layout.trackFrames == 0) return {.error = "Cannot read " + request.source};

    CopyFile file(partPath);
    // The blank header with size 0 reserves its bytes; the real size is written only after the
    // data.
    const auto blank = tempo::wavHeader(format, 0);
    if (!file.writeAt(blank.data(), blank.size(), 0)) return {.error = file.failure()};
    const std::int64_t frames =
        writeMirrored(engine, stream.handle(), layout, file, cancel, donePercent);
    // −1 means either a cancel or a failed write; the cancel flag tells which.
    if (frames < 0) return {.error = cancel.load() ? std::string("Cancelled") : file.failure()};
    if (frames == 0) return {.error = "Cannot read " + request.source};
    if (frames < layout.trackFrames && !closeGap(file, layout, frames))
        return {.error = file.failure()};
    const auto header =
        tempo::wavHeader(format, static_cast<std::uint32_t>(frames * layout.frameBytes));
    if (!file.writeAt(header.data(), header.size(), 0) || !file.close())
        return {.error = file.failure()};
    return {.ok = true, .error = {}, .frames = frames, .trackFrames = layout.trackFrames};
}

} // namespace

ReverseOutcome writeReversedCopy(audio::AudioEngine& engine, const ReverseRequest& request,
                                 const std::atomic<bool>& cancel, std::atomic<int>& donePercent) {
    namespace fs = std::filesystem;
    const std::string partPath = request.target + ".part";
    std::error_code ignored;
    // The old copy goes first, so a failed write leaves no earlier track's copy under the name.
    fs::remove(request.target, ignored);
    ReverseOutcome outcome = writeInto(engine, request, partPath, cancel, donePercent);
    if (outcome.ok) {
        std::error_code error;
        fs::rename(partPath, request.target, error);
        if (error) outcome = {.error = "Cannot write " + request.target + ": " + error.message()};
    }
    // Any failure removes the part file, including a failed rename.
    if (!outcome.ok) fs::remove(partPath, ignored);
    return outcome;
}

ReverseJob::ReverseJob(audio::AudioEngine& engine, context::Jobs& jobs, ReverseRequest request)
    : job_(jobs.start("reverse-copy", [this, &engine, request = std::move(request)] {
          outcome_ = writeReversedCopy(engine, request, cancel_, percent_);
          done_.store(true, std::memory_order_release);
      })) {}

ReverseJob::~ReverseJob() {
    // writeMirrored sees the cancel before its next chunk, so the join waits at most for the chunk
    // in progress, or for the gap closing and header writing if the loop has already ended.
    cancel_.store(true);
    job_.join();
}

} // namespace corvala::vinyl
