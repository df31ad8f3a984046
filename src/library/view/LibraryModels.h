#pragma once
// The models of the library's two grids: the list of names with its totals, and the open list.

#include "library/LibraryModel.h"
#include "ui/TextRowsModel.h"

#include <set>
#include <string>

namespace corvala::library {

using LibraryListModel = ui::TextRowsModel<LibraryEntry>;
using CatalogModel = ui::TextRowsModel<ListCatalogEntry>;

// The library list's columns in display order; the path is kept, hidden, as the last one.
enum LibraryColumn {
    kTitleColumn,
    kArtistColumn,
    kAlbumColumn,
    kDurationColumn,
    kGenreColumn,
    kYearColumn,
    kBpmColumn,
    kCommentColumn,
    kPathColumn
};

// The names grid: name, count and time show; the extension and the seconds are hidden.
enum CatalogColumn { kNameColumn, kCountColumn, kTimeColumn, kExtensionColumn, kSecondsColumn };

// The title column's header is the list's title header. Rows whose path is in `missing` are
// marked (a copy into the cue list found them missing or unplayable).
LibraryListModel* makeLibraryListModel(LibraryList& list, QObject* parent,
                                       const std::set<std::string>* missing = nullptr);

// The header row holds the catalog's totals once a save has computed them.
CatalogModel* makeCatalogModel(ListCatalog& catalog, QObject* parent);

} // namespace corvala::library
