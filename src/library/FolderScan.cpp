#include "library/FolderScan.h"

#include "text/ListFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace corvala::library {

namespace fs = std::filesystem;

namespace {

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string folded(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), upper);
    return key;
}

// Case-insensitive order as a file dialog shows it; names differing only in case keep a
// stable order between them.
bool nameLess(const std::string& a, const std::string& b) {
    return std::pair(folded(a), a) < std::pair(folded(b), b);
}

bool hasParent(const std::string& folder) {
    return fs::path(folder).has_relative_path();
}

struct Names {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// Errors end the reading quietly: an unreadable folder simply lists less.
Names readNames(const std::string& folder, bool& readable) {
    Names names;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    readable = !error;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code statError;
        if (it->is_directory(statError))
            names.folders.push_back(std::move(name));
        else
            names.files.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::vector<FolderItem> listFolderItems(const std::string& folder) {
    bool readable = false;
    Names names = readNames(folder, readable);
    std::vector<FolderItem> items;
    if (!readable) return items;
    std::sort(names.folders.begin(), names.folders.end(), nameLess);
    std::sort(names.files.begin(), names.files.end(), nameLess);
    if (hasParent(folder)) items.push_back({"[..]", true});
    for (const auto& name : names.folders)
        items.push_back({"[" + name + "]", true});
    for (const auto& name : names.files)
        items.push_back({name, false});
    return items;
}

bool endsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - ending.size(),
                      [](char a, char b) { return upper(a) == upper(b); });
}

namespace {

// What the engine decodes (libsndfile, libmpg123, libopenmpt, FFmpeg) and CD tracks, which fail to
// open here and are reported as such. A deck plays a FLAC or Opus file; a folder of them that
// gave no list looked like an empty folder.
constexpr std::array<std::string_view, 23> kEndings = {
    "MP3", "MP2", "MP1", "MO3",  "XM",   "MOD",  "S3M",  "IT",  "MTM", "UMX", "OGG", "WAV",
    "CDA", "MP",  "OGA", "FLAC", "OPUS", "AIFF", "AIFC", "AIF", "M4A", "AAC", "WMA"};

} // namespace

bool hasAudioEnding(std::string_view name) {
    return std::any_of(kEndings.begin(), kEndings.end(),
                       [&](std::string_view ending) { return endsWithNoCase(name, ending); });
}

std::string playableFormatsText() {
    return "Can play: mp3, mp2, mp1, mo3, xm, mod, s3m, it, mtm,  umx, ogg, opus, flac, aiff, "
           "m4a, aac, wma and wav files...";
}

std::string folderNameOf(const FolderItem& item) {
    const std::string_view text = item.text;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string lastPathComponent(std::string_view folder) {
    const auto slash = folder.rfind('/');
    return std::string(slash == std::string_view::npos ? folder : folder.substr(slash + 1));
}

std::string proposedListName(std::string_view folder) {
    std::string name = lastPathComponent(folder);
    return characterCount(text::trimmed(name)) < 2 ? "New" : name;
}

} // namespace corvala::library
