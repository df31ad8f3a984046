// An ID3v1 tag block from any bytes: the entry it gives survives a list line unchanged.
#include "FuzzCheck.h"
#include "library/Id3v1.h"
#include "library/TrackFacts.h"
#include "text/ListFile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    // Empty input leaves no block. Otherwise the first bytes of the input, cut at the block's
    // size, fill the start of the block.
    std::optional<audio::Id3v1Block> block;
    if (size > 0) {
        block.emplace();
        std::copy_n(data, std::min(size, block->size()), block->begin());
    }
    // Fixed path, title and duration give applyTag a plain entry to work on.
    library::LibraryEntry entry;
    entry.path = "/music/song.mp3";
    entry.title = "song.mp3";
    entry.duration = "00:01.000";
    library::applyTag(entry, library::readId3v1(block));

    // The tagged entry goes through a one-title list file and back. It must come back as exactly
    // one entry with the same line.
    library::LibraryList written;
    written.titleHeader = "1 titles in Tags";
    written.entries = {entry};
    library::LibraryList read;
    library::listFromLines(text::splitLines(library::listFileText(written)), read);
    fuzz::require(read.entries.size() == 1, "a tagged song is never dropped by its list");
    fuzz::require(library::lineOf(read.entries[0]) == library::lineOf(entry),
                  "a tagged song reads back as written");
    return 0;
}
