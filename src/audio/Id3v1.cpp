/*
 * Returns the fixed-size block at the very end of the file when it begins with "TAG" in any letter
 * case; a file that cannot be opened, is shorter than the block, or fails to read gives nothing.
 */
#include "audio/Source.h"

#include <cctype>
#include <fstream>

namespace corvala::audio {

std::optional<Id3v1Block> readId3v1Block(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A stream that failed to open gets size -1, which the length check below then rejects.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < static_cast<std::streamoff>(sizeof(Id3v1Block))) {
        return std::nullopt;
    }
    Id3v1Block block{};
    in.seekg(size - static_cast<std::streamoff>(block.size()));
    if (!in.read(reinterpret_cast<char*>(block.data()),
                 static_cast<std::streamsize>(block.size()))) {
        return std::nullopt;
    }
    const bool tagged = std::toupper(block[0]) == 'T' && std::toupper(block[1]) == 'A' &&
                        std::toupper(block[2]) == 'G';
    if (!tagged) {
        return std::nullopt;
    }
    return block;
}

} // namespace corvala::audio
