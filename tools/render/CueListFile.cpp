#include "render/CueListFile.h"

#include "render/Printable.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>

namespace corvala::render {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderStart = "Path of titles;";

// Every cue list the program writes starts with its header line; anything else (a WAV named
// .cdj, random bytes) would otherwise be read as lines of nonsense paths. An empty file is an
// empty list.
bool startsAsCueList(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string start(256, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    start.resize(std::size_t(in.gcount()));
    const std::size_t text = start.find_first_not_of(" \t\r\n");
    return text == std::string::npos ||
           std::string_view(start).substr(text).starts_with(kHeaderStart);
}

bool refuse(std::ostream& err, const std::string& path, const std::string& why) {
    err << "corvala-render: " << printable(path) << why << "\n";
    return false;
}

} // namespace

bool readCueList(const std::string& path, cue::CueList& list, std::ostream& err) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        err << "corvala-render: no cue list at " << printable(path) << "\n";
        return false;
    }
    const fs::path file(path);
    if (file.extension() != ".cdj") return refuse(err, path, " is not a cue list (.cdj)");
    if (!startsAsCueList(file))
        return refuse(err, path, " is not a cue list: it does not start with its header line");
    cue::CueCatalog catalog;
    catalog.names = {file.stem().string()};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (cue::openCueList(folder, catalog, 1, list) != cue::CueOpen::Opened) {
        err << "corvala-render: Cue list is corrupt...\n";
        return false;
    }
    return true;
}

} // namespace corvala::render
