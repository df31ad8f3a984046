#pragma once
// The song columns that the library grid and the cue grid share, in display order: the title
// (headed by the list's title header), artist, album, duration, genre, year, BPM and comment.
// Each grid adds its own columns around them.

#include "library/LibraryModel.h"
#include "ui/TextRowsModel.h"

#include <string>
#include <vector>

namespace corvala::library {

// `Entry` is LibraryEntry or a type built on it; `titleHeader` must outlive the model.
template <typename Entry>
std::vector<typename ui::TextRowsModel<Entry>::Column> songColumns(const std::string& titleHeader) {
    using ui::fieldText;
    auto fixed = [](const char* header) {
        return [header] { return QString::fromLatin1(header); };
    };
    return {
        {[&titleHeader] { return QString::fromStdString(titleHeader); },
         fieldText<&Entry::title, Entry>},
        {fixed("Artist"), fieldText<&Entry::artist, Entry>},
        {fixed("Album"), fieldText<&Entry::album, Entry>},
        {fixed("Duration"), fieldText<&Entry::duration, Entry>},
        {fixed("Genre"), fieldText<&Entry::genre, Entry>},
        {fixed("Year"), fieldText<&Entry::year, Entry>},
        {fixed("BPM"), fieldText<&Entry::bpm, Entry>},
        {fixed("Comment"), fieldText<&Entry::comment, Entry>},
    };
}

} // namespace corvala::library
