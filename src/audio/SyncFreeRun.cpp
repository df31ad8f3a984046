#include "audio/SyncFreeRun.h"

#include <cstring>
#include <vector>

namespace corvala::audio::detail {

namespace {

// 0xFF and the 3 set bits that follow it in every frame header; a 0xFF at the very end of a
// read counts too, as its next byte is not known.
bool possibleSync(const unsigned char* bytes, std::size_t at, std::size_t size) {
    return at + 1 >= size || (bytes[at + 1] & 0xe0) == 0xe0;
}

} // namespace

void SyncFreeRun::take(std::int64_t at, const unsigned char* bytes, std::size_t size) {
    const unsigned char* cursor = bytes;
    const unsigned char* const stop = bytes + size;
    while (!end_ && cursor <= stop) {
        const auto* sync = static_cast<const unsigned char*>(
            std::memchr(cursor, 0xff, std::size_t(stop - cursor)));
        const std::int64_t next = at + (sync ? std::int64_t(sync - bytes) : std::int64_t(size));
        // Every frame begins at a possible header, so none begins after the last one.
        if (next - lastSync_ > kLongestRun) end_ = lastSync_ + kLongestFrame;
        if (!sync) break;
        if (possibleSync(bytes, std::size_t(sync - bytes), size)) lastSync_ = next;
        cursor = sync + 1;
    }
}

std::optional<std::int64_t> findAudioEnd(std::FILE* file) {
    std::vector<unsigned char> block(64 * 1024);
    std::size_t got = std::fread(block.data(), 1, block.size(), file);
    SyncFreeRun run(audioStart(block.data(), got));
    for (std::int64_t at = 0; got > 0 && !run.end();
         got = std::fread(block.data(), 1, block.size(), file)) {
        run.take(at, block.data(), got);
        at += std::int64_t(got);
    }
    std::rewind(file);
    return run.end();
}

std::int64_t audioStart(const unsigned char* head, std::size_t size) {
    if (size < 10 || std::memcmp(head, "ID3", 3) != 0) return 0;
    std::int64_t tag = 0;
    for (std::size_t i = 6; i < 10; ++i)
        tag = (tag << 7) | (head[i] & 0x7f);
    const bool footer = (head[5] & 0x10) != 0;
    return 10 + tag + (footer ? 10 : 0);
}

} // namespace corvala::audio::detail
