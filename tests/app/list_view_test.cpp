// The library side of the list view, driven as a DJ would: adding folders through the add
// panel with its questions and messages, the commands' guards, the list's keys, sorting by a
// header click, and the library opened at start-up.

#include "app/ListView.h"
#include "app/Startup.h"
#include "library/LibraryModel.h"
#include "library/view/LibraryCommands.h"
#include "library/view/LibraryGrid.h"
#include "library/view/LibraryPanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "text/TextSort.h"
#include "ui/NamesGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala;
using corvala::testing::AppHarness;
using corvala::testing::FixtureFormat;
using library::LibraryEntry;

constexpr const char* kReminder = "Dont forget to add some tunes in Cue-list (dbl click on some "
                                  "tunes in list or click on [all>cue]) !";

// Fixture that drives an app::ListView built on the harness's context. Each test gets a fresh
// view, a fresh temporary folder and a folder-dialog hook that never opens a real dialog.
class ListViewTest : public ::testing::Test, protected AppHarness {
  protected:
    // This runs before any fixture is constructed, so the QApplication exists before the view
    // member creates its widgets.
    static void SetUpTestSuite() { corvala::testing::ensureQApplication(); }

    ListViewTest() {
        // The view is shown so that header section positions and cell rectangles are real geometry
        // that the synthetic mouse events can hit.
        view.resize(1400, 500);
        view.show();
        // Replaces the panel's folder dialog: each call counts as one dialog and answers with
        // whatever folderToChoose holds at that moment.
        panel().chooseFolder = [this] {
            ++dialogs;
            return QString::fromStdString(folderToChoose);
        };
    }

    library::LibraryPanel& panel() { return view.libraryPanel(); }
    // The folder where addList saves lists and where the catalog file titlename.ndj is read back
    // from.
    fs::path listFolder() const { return dir.path() / "list"; }

    // A half-second tone at `relative` under the test's folder.
    void song(const std::string& relative) {
        // Parent folders are created first so that nested paths such as music/Home/one.wav can be
        // written. 22050 mono frames at 44100 Hz give the half second.
        fs::create_directories(fs::path(dir.file(relative)).parent_path());
        corvala::testing::writeSine(dir, relative, FixtureFormat::Wav16, 44100, 1, 22050);
    }

    // Saves a list of fake entries, each with path /m/<title>.mp3 and length 00:03.000. A matching
    // catalog row is appended first, with the song count as text. The index passed to saveList is
    // the catalog's new size, so it is 1-based: the second addList saves as list 2.
    void addList(const std::string& name, const std::vector<std::string>& titles) {
        library::LibraryList list{name, library::ListKind::Library, "", {}};
        for (const auto& title : titles)
            list.entries.push_back(
                {"/m/" + title + ".mp3", title, "", "", "", "", "", "00:03.000", "000.0"});
        auto& catalog = context.library.catalog;
        catalog.entries.push_back({name, ".ldj", std::to_string(titles.size()), "3", ""});
        // ASSERT_TRUE inside a void helper only returns from the helper; the calling test goes on
        // after a recorded failure.
        ASSERT_TRUE(
            saveList(listFolder(), list, catalog, static_cast<int>(catalog.entries.size())).ok);
    }

    void pressButton(const char* name) {
        // A missing button fails with its object name in the message, and the click is skipped.
        auto* button = view.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> titles;
        for (const auto& entry : context.library.list.entries)
            titles.push_back(entry.title);
        return titles;
    }
    std::vector<std::string> catalogNames() const {
        std::vector<std::string> names;
        for (const auto& entry : context.library.catalog.entries)
            names.push_back(entry.name);
        return names;
    }

    // Only a key press is sent, straight to the widget, so keyboard focus plays no part.
    void key(QWidget& widget, int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    void clickHeader(QTableView& grid, int column) {
        QHeaderView* header = grid.horizontalHeader();
        // The point is 10 pixels into the column's section and halfway down the header, so it
        // lands inside that section rather than on a border.
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press reports the left button as held and the release reports none, matching the
            // button state Qt gives a real click.
            QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &event);
        }
    }

    // Built from the harness's context. Members initialise in declaration order, so the
    // constructor body installs the hook after the view exists.
    app::ListView view{context};
    std::string folderToChoose;
    int dialogs = 0;
};

TEST_F(ListViewTest, AddingAFolderAsksTheClosingQuestionAndRemindsOfTheCueList) {
    const fs::path home = dir.path() / "music" / "Home";
    song("music/Home/one.wav");
    song("music/Home/two.wav");
    std::ofstream(home / "junk.mp3") << "not audio";
    // Whether this cue catalog file exists decides if the cue-list reminder follows a new list.
    // Only the last case creates it.
    const fs::path cueCatalog = listFolder() / "cuename.ndj";
    // The skip report for junk.mp3, the one file in Home that is not sound.
    const std::string unreadable =
        "1 file could not be opened (damaged, empty or not sound):\n    " +
        (home / "junk.mp3").string();

    // messages, lists and openTitles are the state after the case. dialogs counts folder-hook
    // calls within that case alone.
    struct Case {
        std::string name;
        std::string button; // "new" or "add"
        std::string folder;
        bool cueCatalogExists;
        bool answer;
        std::vector<std::string> messages;
        std::vector<std::string> lists;
        std::vector<std::string> openTitles;
        int dialogs;
    };
    // The cases run in order on shared state. "add before any list" fails because nothing exists
    // yet. The later cases rely on the Home list that the second case creates.
    const std::vector<Case> cases = {
        {"add before any list",
         "laddlist",
         home.string(),
         false,
         false,
         {"First create a list with the NEW button then add files into it..."},
         {},
         {},
         0},
        {"new list, no cue list yet",
         "lnewlist",
         home.string(),
         false,
         false,
         {"2 files added, 1 file skipped:\n" + unreadable, "Do you want to create a other list ?",
          kReminder},
         {"Home"},
         {"one.wav", "two.wav"},
         1},
        {"the same name again",
         "lnewlist",
         home.string(),
         false,
         false,
         {"List Home already exists..."},
         {"Home"},
         {"one.wav", "two.wav"},
         1},
        {"a folder gone since it was chosen",
         "lnewlist",
         (dir.path() / "music" / "Gone").string(),
         false,
         false,
         {"No MP3 to save in Gone..."},
         {"Home"},
         {"one.wav", "two.wav"},
         1},
        // The same folder again adds no song twice, and says so.
        {"into the open list, yes to more",
         "laddlist",
         home.string(),
         true,
         true,
         {"0 files added, 3 files skipped:\n2 files already in the list\n" + unreadable,
          "Do you want to add other files into the list ?"},
         {"Home"},
         {"one.wav", "two.wav"},
         2},
    };
    // Per-case state is reset, but the lists and files on disk carry over to the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        dialogs = 0;
        answer = c.answer;
        folderToChoose = c.folder;
        if (c.cueCatalogExists) std::ofstream(cueCatalog) << "Cue list\r\n";
        pressButton(c.button.c_str());
        // baddall is pressed only when the folder hook actually ran, i.e. when the command got as
        // far as choosing a folder.
        if (dialogs > 0) pressButton("baddall");
        // The virtual clock is advanced so the panel's timed steps finish before the results are
        // checked.
        clock.advance(1000);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(catalogNames(), c.lists);
        EXPECT_EQ(titles(), c.openTitles);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(panel().listGrid().model()->rowCount(), static_cast<int>(c.openTitles.size()));
        // A still-open add panel is cancelled so the next case starts from the list buttons.
        auto* cancel = view.findChild<QPushButton*>("bcanceladd");
        if (cancel) cancel->click();
    }
    EXPECT_EQ(context.windowCaption, "Checking done");
}

TEST_F(ListViewTest, CommandsWaitForTheWindowAndStandStillDuringAMix) {
    addList("House", {"A", "B"});
    addList("Techno", {"C"});
    context.library.selectedListRow = 1;
    // List 1 (House) is opened and selected, so ldellist would have a target if its guard let it
    // through.
    library::openLibraryList(context, 1);
    panel().reload();
    // Every question would be answered yes. An empty messages vector therefore proves that the
    // guard stopped each command before it asked anything.
    answer = true;
    // A byte-for-byte snapshot of the catalog file, compared at the end to prove nothing was
    // rewritten.
    const std::string catalogBefore = [&] {
        std::ifstream in(listFolder() / "titlename.ndj", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const char* commands[] = {"lsavelist", "ldellist", "ldelall", "linfos"};
    // The first pass is before start-up with no mix running; the second is after start-up with a
    // mix running. Both passes must block every command.
    for (bool mixing : {false, true}) {
        context.startupComplete = mixing;
        context.automix.mixInProgress = mixing;
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(command) + (mixing ? " during a mix" : " before start-up"));
            pressButton(command);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(catalogNames(), (std::vector<std::string>{"House", "Techno"}));
            EXPECT_TRUE(fs::exists(listFolder() / "House.ldj"));
        }
        // Searching for "A" would match song A in House, yet the same guards make the search
        // report no result.
        context.library.searchText = std::string(1, 'A');
        EXPECT_FALSE(library::searchLibraryLists(context));
    }
    std::ifstream in(listFolder() / "titlename.ndj", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), catalogBefore);

    // With both guards lifted, deleting the open list House asks first. The remaining list Techno
    // then becomes the open list.
    context.startupComplete = true;
    context.automix.mixInProgress = false;
    pressButton("ldellist");
    EXPECT_EQ(messages, (std::vector<std::string>{"Do you want to delete the list House ?"}));
    EXPECT_EQ(catalogNames(), (std::vector<std::string>{"Techno"}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"C"}));
}

TEST_F(ListViewTest, EnterCopiesTheSongUnderTheCursorAndDeleteRemovesItUnsaved) {
    addList("House", {"A", "B", "C"});
    library::openLibraryList(context, 1);
    panel().reload();
    std::vector<std::vector<std::string>> copied;
    panel().copyToCue = [&](const std::vector<LibraryEntry>& entries) {
        copied.emplace_back();
        for (const auto& entry : entries)
            copied.back().push_back(entry.title);
    };
    library::LibraryGrid& grid = panel().listGrid();
    // Model row 1 holds song B.
    grid.setCurrentIndex(grid.model()->index(1, 0));
    key(grid, Qt::Key_Return);
    EXPECT_EQ(copied, (std::vector<std::vector<std::string>>{{"B"}}));

    // Delete removes B only from the open list in memory; the header text follows the new count.
    key(grid, Qt::Key_Delete);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(context.library.list.titleHeader, "2 songs in House");
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "2 songs in House");
    library::LibraryList saved;
    // Reading list 1 back from disk still finds all three songs, because nothing was saved.
    library::openList(listFolder(), context.library.catalog, 1, saved);
    EXPECT_EQ(saved.entries.size(), 3u);
}

// The first press of a double click selects the clicked row alone; the double click still means
// the rows that were selected before it, as a Shift-drag of them would.
TEST_F(ListViewTest, ADoubleClickOnASelectionOfSeveralCopiesThemAll) {
    addList("House", {"A", "B", "C", "D"});
    library::openLibraryList(context, 1);
    panel().reload();
    std::vector<std::vector<std::string>> copied;
    panel().copyToCue = [&](const std::vector<LibraryEntry>& entries) {
        copied.emplace_back();
        for (const auto& entry : entries)
            copied.back().push_back(entry.title);
    };
    library::LibraryGrid& grid = panel().listGrid();
    auto doubleClick = [&](int row) {
        // Column 0's cell centre on the given row. The four events mirror what Qt delivers for a
        // real double click: press, release, double click, release.
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        const QPoint at = cell.center();
        const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
        for (QEvent::Type type : types) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid.viewport(), &event);
        }
    };
    // Model rows 1 to 3 are selected, i.e. songs B, C and D.
    grid.selectionModel()->select(
        QItemSelection(grid.model()->index(1, 0), grid.model()->index(3, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    doubleClick(2);
    EXPECT_EQ(copied, (std::vector<std::vector<std::string>>{{"B", "C", "D"}}));
    // Model rows 1 to 3 are reported as entry rows 2, 3 and 4.
    EXPECT_EQ(grid.selectedEntryRows(), (std::vector<int>{2, 3, 4})) << "the selection stays";

    // Outside the selection, the double click means the clicked row.
    doubleClick(0);
    EXPECT_EQ(copied.back(), (std::vector<std::string>{"A"}));
}

// "save" after a song was removed: the names grid counts what the file now holds.
TEST_F(ListViewTest, SaveShowsTheNewSongCountInTheNamesGrid) {
    addList("House", {"A", "B", "C"});
    // Start-up is marked complete so that lsavelist is not held back by its guard.
    context.startupComplete = true;
    library::openLibraryList(context, 1);
    panel().reload();
    library::LibraryGrid& grid = panel().listGrid();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // Song A is removed, so the saved file holds 2 songs.
    key(grid, Qt::Key_Delete);
    pressButton("lsavelist");
    QAbstractItemModel& names = *panel().namesGrid().model();
    EXPECT_EQ(names.index(0, 1).data().toString(), "2");
    EXPECT_EQ(names.headerData(1, Qt::Horizontal).toString(), "Sum titles: 2");
}

TEST_F(ListViewTest, HeaderClicksSortAscendingThenDescendingAndTheOpenListKeepsItsRow) {
    // The catalog order is beta, Alpha, gamma; list 1, beta, is opened.
    addList("beta", {"b", "C", "a"});
    addList("Alpha", {"x"});
    addList("gamma", {"y"});
    context.library.selectedListRow = 1;
    library::openLibraryList(context, 1);
    panel().reload();

    library::LibraryGrid& songs = panel().listGrid();
    clickHeader(songs, library::kTitleColumn);
    // The first click sorts ascending without regard to case; the second reverses it.
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b", "C"}));
    clickHeader(songs, library::kTitleColumn);
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "b", "a"}));
    EXPECT_EQ(songs.model()->index(0, 0).data().toString(), "C");

    ui::NamesGrid& names = panel().namesGrid();
    // Sorted by name, beta moves from catalog row 1 to row 2, and both the selected row and the
    // grid's current row follow it.
    clickHeader(names, library::kNameColumn);
    EXPECT_EQ(catalogNames(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(context.library.selectedListRow, 2);
    EXPECT_EQ(names.currentEntryRow(), 2);
    clickHeader(names, library::kNameColumn);
    // Descending puts beta at row 2 again, so its row is unchanged.
    EXPECT_EQ(catalogNames(), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(context.library.selectedListRow, 2);

    // Down moves from row 2 to row 3, which holds Alpha.
    key(names, Qt::Key_Down);
    EXPECT_EQ(context.library.selectedListRow, 3);
    // The list under the key is opened, so "save" can never write it over another list.
    EXPECT_EQ(context.library.list.name, "Alpha");
    EXPECT_EQ(titles(), (std::vector<std::string>{"x"}));
}

TEST_F(ListViewTest, StartUpOpensTheSavedListOrTheFirst) {
    addList("House", {"A"});
    addList("Techno", {"B", "C"});
    struct Case {
        int saved;
        int row;
        std::vector<std::string> titles;
    };
    // A saved row of 2 opens Techno. Rows 0 and 7, both outside the two-list catalog, fall back to
    // row 1, House.
    const Case cases[] = {{2, 2, {"B", "C"}}, {0, 1, {"A"}}, {7, 1, {"A"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // The catalog and the open list are emptied so each start-up has to read them from disk
        // again.
        context.library.catalog = {};
        context.library.list = {};
        context.settings.libraryNamesRow = c.saved;
        app::loadLibraryAtStart(context);
        EXPECT_EQ(context.library.selectedListRow, c.row);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(catalogNames(), (std::vector<std::string>{"House", "Techno"}));
    }
}

TEST(TextSort, LettersIgnoreCaseAndEqualTextsKeepTheirOrder) {
    struct Row {
        std::string text;
        int id;
    };
    // Case-insensitively ascending, the empty text (3) sorts first, then the two alphas, then the
    // three betas. Among texts differing only in case, the upper-case one comes first: 2 before 4,
    // 5 before 1. Identical texts keep their order: 1 before 6.
    std::vector<Row> rows = {{"beta", 1},  {"Alpha", 2}, {"", 3},
                             {"alpha", 4}, {"BETA", 5},  {"beta", 6}};
    const auto text = [](const Row& row) -> const std::string& { return row.text; };
    text::sortRowsByText(rows, text, true);
    std::vector<int> ids;
    for (const auto& row : rows)
        ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 4, 5, 1, 6}));
    // Descending puts the betas first, starting from the ascending order 3,2,4,5,1,6. The case
    // order is reversed (lower case first), but the identical texts 1 and 6 keep their order,
    // giving 1,6,5,4,2,3.
    text::sortRowsByText(rows, text, false);
    ids.clear();
    for (const auto& row : rows)
        ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 6, 5, 4, 2, 3}));

    text::SortToggle toggle;
    // The toggle starts at true, which sortRowsByText treats as ascending, and then alternates.
    // This matches the header clicks that sort ascending, then descending.
    EXPECT_TRUE(toggle.next());
    EXPECT_FALSE(toggle.next());
    EXPECT_TRUE(toggle.next());
}

} // namespace
