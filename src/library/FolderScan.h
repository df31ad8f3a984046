#pragma once
// The add panel's file list: what a folder holds, as the adder walks it one item per tick.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::library {

struct FolderItem {
    std::string text; // a file name, or a folder name in brackets ("[..]" is the parent)
    bool isFolder = false;
    bool selected = false; // chosen in the panel, for "add selected"
};

// The parent "[..]" (unless `folder` is the root), the sub-folders in brackets, then the files,
// each group sorted by name; hidden (dot) names are left out. A folder that cannot be read
// lists nothing. Only this one level is read, so links that loop cannot hold it up.
std::vector<FolderItem> listFolderItems(const std::string& folder);

bool endsWithNoCase(std::string_view text, std::string_view ending); // ASCII letters only

// The name endings the adder takes (compared without regard to case): every format the decks
// play. These are endings, not extensions: "song.bmp" ends with "MP" and is tried; it then
// fails to open and is dropped.
bool hasAudioEnding(std::string_view name);

// The add panel's line naming those formats ("Can play: mp3, ... files...").
std::string playableFormatsText();

// The name inside a folder item's brackets.
std::string folderNameOf(const FolderItem& item);

// Characters, not bytes, of UTF-8 text.
std::size_t characterCount(std::string_view text);

// The text after the last "/" of a folder path.
std::string lastPathComponent(std::string_view folder);

// The name a new list proposes for `folder`: its last component, or "New" when that is
// shorter than 2 characters (a root folder).
std::string proposedListName(std::string_view folder);

} // namespace corvala::library
