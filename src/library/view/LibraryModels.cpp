/*
 * Builds the two table models from column lists, each column pairing a header function with a
 * field-to-text function. Headers are computed each time they are asked for, so they follow the
 * live state they refer to. The open list's model adds the path to the shared song columns, and
 * the names grid's headers show the catalog totals.
 */
#include "library/view/LibraryModels.h"

#include "library/view/SongColumns.h"

namespace corvala::library {

namespace {

using ui::fieldText;
using Entry = LibraryEntry;
using Row = ListCatalogEntry;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// A header whose text never changes.
std::function<QString()> fixed(const char* header) {
    return [header] { return QString::fromLatin1(header); };
}

// Before the first save the totals are empty: the plain column names stand in.
std::function<QString()> totalOr(const std::string& total, const char* name) {
    // total is captured by reference: the header reads the catalog's current value each time, so
    // the catalog must outlive the model.
    return [&total, name] { return total.empty() ? QString::fromLatin1(name) : text(total); };
}

} // namespace

LibraryListModel* makeLibraryListModel(LibraryList& list, QObject* parent,
                                       const std::set<std::string>* missing) {
    std::vector<LibraryListModel::Column> columns = songColumns<Entry>(list.titleHeader);
    // Appended last, matching kPathColumn after the song columns.
    columns.push_back({fixed("Path of titles"), fieldText<&Entry::path, Entry>});
    auto* model = new LibraryListModel(list.entries, std::move(columns), parent);
    if (missing) {
        // The mark is empty unless the entry's path is in the set. The set is read on each call,
        // so a change to it appears once the model repaints its marks.
        model->markOf = [missing](const Entry& entry) {
            return missing->contains(entry.path)
                       ? "Missing or not playable, not copied: " + text(entry.path)
                       : QString();
        };
    }
    return model;
}

CatalogModel* makeCatalogModel(ListCatalog& catalog, QObject* parent) {
    const ListCatalogEntry& header = catalog.header;
    std::vector<CatalogModel::Column> columns = {
        {totalOr(header.name, "Library list"), fieldText<&Row::name, Row>},
        {totalOr(header.titleCount, "Sum titles"), fieldText<&Row::titleCount, Row>},
        {totalOr(header.timeText, "Sum time"), fieldText<&Row::timeText, Row>},
        {fixed("Extension"), fieldText<&Row::extension, Row>},
        {[&header] { return text(header.seconds); }, fieldText<&Row::seconds, Row>},
    };
    return new CatalogModel(catalog.entries, std::move(columns), parent);
}

} // namespace corvala::library
