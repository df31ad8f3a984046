#pragma once
// The models of the cue side's two grids: the cue list and the names of the cue lists.

#include "cue/CueModel.h"
#include "ui/TextRowsModel.h"

namespace corvala::cue {

using CueListModel = ui::TextRowsModel<CueEntry>;
using CueNamesModel = ui::TextRowsModel<std::string>;

// The cue list's columns in display order; the path is kept, hidden, as the first one.
enum CueColumn {
    kCuePathColumn,
    kFromListColumn,
    kCueTitleColumn,
    kCueArtistColumn,
    kCueAlbumColumn,
    kCueDurationColumn,
    kCueGenreColumn,
    kCueYearColumn,
    kCueBpmColumn,
    kCueCommentColumn
};

// The title column's header is the cue list's title header.
CueListModel* makeCueListModel(CueList& list, QObject* parent);
// One column under the catalog's header, "Cue list".
CueNamesModel* makeCueNamesModel(CueCatalog& catalog, QObject* parent);

} // namespace corvala::cue
