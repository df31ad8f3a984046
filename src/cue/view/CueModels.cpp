#include "cue/view/CueModels.h"

namespace corvala::cue {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }
QString fixed(const char* header) { return QString::fromLatin1(header); }

} // namespace

CueListModel* makeCueListModel(CueList& list, QObject* parent)
{
    using E = CueEntry;
    std::vector<CueListModel::Column> columns = {
        {[] { return fixed("Path of titles"); }, [](const E& e) -> auto& { return e.path; }},
        {[] { return fixed("From List"); }, [](const E& e) -> auto& { return e.fromList; }},
        {[&list] { return text(list.titleHeader); }, [](const E& e) -> auto& { return e.title; }},
        {[] { return fixed("Artist"); }, [](const E& e) -> auto& { return e.artist; }},
        {[] { return fixed("Album"); }, [](const E& e) -> auto& { return e.album; }},
        {[] { return fixed("Duration"); }, [](const E& e) -> auto& { return e.duration; }},
        {[] { return fixed("Genre"); }, [](const E& e) -> auto& { return e.genre; }},
        {[] { return fixed("Year"); }, [](const E& e) -> auto& { return e.year; }},
        {[] { return fixed("BPM"); }, [](const E& e) -> auto& { return e.bpm; }},
        {[] { return fixed("Comment"); }, [](const E& e) -> auto& { return e.comment; }},
    };
    return new CueListModel(list.entries, std::move(columns), parent);
}

CueNamesModel* makeCueNamesModel(CueCatalog& catalog, QObject* parent)
{
    std::vector<CueNamesModel::Column> columns = {
        {[&catalog] { return text(catalog.header); },
         [](const std::string& name) -> auto& { return name; }},
    };
    return new CueNamesModel(catalog.names, std::move(columns), parent);
}

} // namespace corvala::cue
