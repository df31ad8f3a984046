/*
 * Finds recordings in the record folder that a crash or a full disk left cut short or unlisted,
 * mends their WAV headers and adds them to the Record list. repairRecordingHeader compares the
 * header's RIFF and data sizes with the file's size and rewrites them in place. unlistedRecordings
 * keeps the files written after the Record list's (or the catalog's) last save that the list does
 * not hold. listCutRecordings merges both sets and passes each file to addToRecordList, one save
 * per file.
 */
#include "record/RecordRepair.h"

#include "library/LibraryModel.h"
#include "record/RecordList.h"
#include "record/RecordName.h"
#include "text/ListFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace corvala::record {

namespace fs = std::filesystem;

namespace {

// A 44-byte PCM header holds the RIFF chunk header, a 16-byte fmt chunk and the data chunk header,
// so the audio starts at byte 44.
constexpr std::uint64_t kHeaderBytes = 44;
constexpr std::uint64_t kFrameBytes = 4; // 16-bit stereo
// The most data a RIFF size can count, in whole frames.
constexpr std::uint64_t kMostDataBytes =
    (0xFFFFFFFFull - (kHeaderBytes - 8)) / kFrameBytes * kFrameBytes;

using Header = std::array<unsigned char, kHeaderBytes>;

// Reads `bytes` little-endian bytes from `at`, highest first, so each shift moves earlier bytes
// up: bytes 44 AC 00 00 give 44100.
std::uint32_t le(const Header& header, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | header[at + static_cast<std::size_t>(i)];
    return value;
}

// Writes the low byte first, which is the order RIFF sizes use.
void putLe32(Header& header, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        header[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

bool tagAt(const Header& header, std::size_t at, const char* tag) {
    return std::memcmp(header.data() + at, tag, 4) == 0;
}

// The header the recorder writes: 16-bit stereo PCM at 44 100 Hz, the data right after it.
bool recorderFormat(const Header& h) {
    // Checks the fields the sizes depend on: a 16-byte fmt chunk, PCM format 1, 2 channels, 44100
    // Hz, 4-byte block align, 16 bits, and "data" at byte 36. The byte rate at 28 is not checked.
    return tagAt(h, 0, "RIFF") && tagAt(h, 8, "WAVE") && tagAt(h, 12, "fmt ") &&
           le(h, 16, 4) == 16 && le(h, 20, 2) == 1 && le(h, 22, 2) == 2 && le(h, 24, 4) == 44100 &&
           le(h, 32, 2) == kFrameBytes && le(h, 34, 2) == 16 && tagAt(h, 36, "data");
}

bool readHeader(const fs::path& path, Header& header) {
    std::ifstream in(path, std::ios::binary);
    // A file shorter than 44 bytes, or one that cannot be opened, gives a short count and so
    // false.
    return in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes).gcount() ==
           static_cast<std::streamsize>(kHeaderBytes);
}

bool isRecordingName(const fs::path& path) {
    const std::string name = path.filename().string();
    // Only the prefix and the .wav extension are checked.
    return name.starts_with("cVa_") && path.extension() == ".wav";
}

std::vector<std::string> recordingsIn(const std::string& recordFolder) {
    std::vector<std::string> files;
    std::error_code error;
    // An error ends the iteration without a report, so a missing folder gives an empty list.
    for (const auto& item : fs::directory_iterator(recordFolder, error))
        if (item.is_regular_file(error) && isRecordingName(item.path()))
            files.push_back(item.path().string());
    // Names made by recordFilePath carry a zero-padded start time, so name order is also time
    // order.
    std::sort(files.begin(), files.end());
    return files;
}

// The file whose last save a recording must predate to have been listed: the Record list, or
// the catalog when there is no Record list (it was removed, or never written). When neither
// exists nothing tells a recording left out from one the DJ removed, so none is listed.
std::optional<fs::file_time_type> lastListSave(const fs::path& listFolder) {
    std::error_code error;
    // The Record list's time is tried first, and the catalog's only when the list's cannot be
    // read.
    for (const fs::path& file :
         {listFolder / (std::string(kRecordListName) + ".ldj"), listFolder / "titlename.ndj"})
        if (const auto saved = fs::last_write_time(file, error); !error) return saved;
    return std::nullopt;
}

std::set<std::string> listedPaths(const fs::path& listFolder) {
    std::vector<std::string> lines;
    library::LibraryList list;
    // A missing or unreadable list leaves the set empty, so no file counts as listed.
    if (text::readLines((listFolder / (std::string(kRecordListName) + ".ldj")).string(), lines))
        library::listFromLines(lines, list);
    std::set<std::string> paths;
    for (const library::LibraryEntry& entry : list.entries)
        paths.insert(entry.path);
    return paths;
}

} // namespace

bool repairRecordingHeader(const std::string& path) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(path, error);
    Header header{};
    if (error || size < kHeaderBytes || !readHeader(path, header) || !recorderFormat(header))
        return false;
    // Only whole frames count: 44 + 10 bytes gives 8 data bytes, and the 2 trailing bytes are cut
    // off below.
    const std::uint64_t frames = (size - kHeaderBytes) / kFrameBytes * kFrameBytes;
    // Beyond what a header can count the audio stays; the header counts what it can.
    const bool counted = frames <= kMostDataBytes;
    // Above the limit, the header counts kMostDataBytes and the file keeps its full size.
    const std::uint64_t data = std::min(frames, kMostDataBytes);
    const bool headerRight =
        le(header, 40, 4) == data && le(header, 4, 4) == data + kHeaderBytes - 8;
    // Nothing is done when both sizes already match and the file ends on a whole frame; for an
    // over-long file only the header has to match.
    if (headerRight && (!counted || size == kHeaderBytes + data)) return false;
    // Truncates a partial trailing frame, such as the 2 bytes in the example above.
    if (counted && size != kHeaderBytes + data) fs::resize_file(path, kHeaderBytes + data, error);
    if (error) return false;
    // The RIFF size counts everything after its own 8-byte chunk header, which is data + 36.
    putLe32(header, 4, static_cast<std::uint32_t>(data + kHeaderBytes - 8));
    putLe32(header, 40, static_cast<std::uint32_t>(data));
    // Opened for both input and output, so the header is overwritten in place without truncating
    // the audio.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(header.data()), kHeaderBytes);
    out.flush();
    return static_cast<bool>(out);
}

std::vector<std::string> repairCutRecordings(const std::string& recordFolder) {
    std::vector<std::string> files = recordingsIn(recordFolder);
    // The filter itself does the mending; files whose header was already right or could not be
    // read drop out.
    std::erase_if(files, [](const std::string& file) { return !repairRecordingHeader(file); });
    return files;
}

std::vector<std::string> unlistedRecordings(const std::string& recordFolder,
                                            const std::string& listFolder) {
    std::vector<std::string> files = recordingsIn(recordFolder);
    const auto saved = lastListSave(listFolder);
    const std::set<std::string> listed = listedPaths(listFolder);
    std::erase_if(files, [&](const std::string& file) {
        std::error_code error;
        const auto written = fs::last_write_time(file, error);
        // A file stays only if its time reads, a save time exists, it is not listed and it was
        // written after that save; without a save time every file drops.
        return error || !saved || listed.contains(file) || written <= *saved;
    });
    return files;
}

void listCutRecordings(RecordDesk desk) {
    const std::string recordFolder = desk.app.dataPath("record");
    std::vector<std::string> files = repairCutRecordings(recordFolder);
    // Unlisted files not already mended are added, then everything is sorted again so the list
    // receives them in name order.
    for (std::string& file : unlistedRecordings(recordFolder, desk.app.dataPath("list")))
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // The year the recording was made, from its name: cVa_yyyy_...
        const std::string year = recordTitle(file).substr(4, 4);
        std::string error;
        // The info bar is empty because the mix the file came from is unknown. Each failed save
        // warns on its own, and the next file is still tried.
        if (!addToRecordList(desk.app.engine, desk.app.dataPath("list"), desk.library,
                             {file, "", year}, error))
            desk.app.warn(error);
    }
}

} // namespace corvala::record
