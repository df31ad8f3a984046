#include "library/view/LibraryModels.h"

namespace corvala::library {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QString fixed(const char* header)
{
    return QString::fromLatin1(header);
}

// Before the first save the totals are empty: the plain column names stand in.
QString totalOr(const std::string& total, const char* name)
{
    return total.empty() ? fixed(name) : text(total);
}

} // namespace

LibraryListModel* makeLibraryListModel(LibraryList& list, QObject* parent)
{
    using E = LibraryEntry;
    std::vector<LibraryListModel::Column> columns = {
        {[&list] { return text(list.titleHeader); }, [](const E& e) -> auto& { return e.title; }},
        {[] { return fixed("Artist"); }, [](const E& e) -> auto& { return e.artist; }},
        {[] { return fixed("Album"); }, [](const E& e) -> auto& { return e.album; }},
        {[] { return fixed("Duration"); }, [](const E& e) -> auto& { return e.duration; }},
        {[] { return fixed("Genre"); }, [](const E& e) -> auto& { return e.genre; }},
        {[] { return fixed("Year"); }, [](const E& e) -> auto& { return e.year; }},
        {[] { return fixed("BPM"); }, [](const E& e) -> auto& { return e.bpm; }},
        {[] { return fixed("Comment"); }, [](const E& e) -> auto& { return e.comment; }},
        {[] { return fixed("Path of titles"); }, [](const E& e) -> auto& { return e.path; }},
    };
    return new LibraryListModel(list.entries, std::move(columns), parent);
}

CatalogModel* makeCatalogModel(ListCatalog& catalog, QObject* parent)
{
    using E = ListCatalogEntry;
    const ListCatalogEntry& header = catalog.header;
    std::vector<CatalogModel::Column> columns = {
        {[&header] { return totalOr(header.name, "Library list"); },
         [](const E& e) -> auto& { return e.name; }},
        {[&header] { return totalOr(header.titleCount, "Sum titles"); },
         [](const E& e) -> auto& { return e.titleCount; }},
        {[&header] { return totalOr(header.timeText, "Sum time"); },
         [](const E& e) -> auto& { return e.timeText; }},
        {[] { return fixed("Extension"); }, [](const E& e) -> auto& { return e.extension; }},
        {[&header] { return text(header.seconds); },
         [](const E& e) -> auto& { return e.seconds; }},
    };
    return new CatalogModel(catalog.entries, std::move(columns), parent);
}

} // namespace corvala::library
