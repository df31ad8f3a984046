/*
 * Builds the two table models over the cue state; each column pairs a header function with a
 * function that gives a row's text. The cue list puts its path and source-list columns ahead of
 * the library's song columns, whose title header comes from the list.
 */
#include "cue/view/CueModels.h"

#include "library/view/SongColumns.h"

namespace corvala::cue {

namespace {

using ui::fieldText;
using Entry = CueEntry;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::function<QString()> fixed(const char* header) {
    return [header] { return QString::fromLatin1(header); };
}

const std::string& itself(const std::string& name) {
    return name;
}

} // namespace

CueListModel* makeCueListModel(CueList& list, QObject* parent) {
    std::vector<CueListModel::Column> columns = {
        {fixed("Path of titles"), fieldText<&Entry::path, Entry>},
        {fixed("From List"), fieldText<&Entry::fromList, Entry>},
    };
    for (auto& column : library::songColumns<Entry>(list.titleHeader))
        columns.push_back(std::move(column));
    return new CueListModel(list.entries, std::move(columns), parent);
}

CueNamesModel* makeCueNamesModel(CueCatalog& catalog, QObject* parent) {
    std::vector<CueNamesModel::Column> columns = {
        {[&catalog] { return text(catalog.header); }, itself},
    };
    return new CueNamesModel(catalog.names, std::move(columns), parent);
}

} // namespace corvala::cue
