// The cue list on screen, driven by the mouse, keys and drops it would get: the target deck,
// loading by click, the double-click guard, moving with Shift, and where dropped songs land.

#include "app/ListView.h"
#include "cue/view/CueActions.h"
#include "cue/view/CueGrid.h"
#include "cue/view/CueModels.h"
#include "cue/view/CuePanel.h"
#include "deck/DeckOperations.h"
#include "library/view/LibraryGrid.h"
#include "library/view/LibraryPanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace corvala;
using corvala::testing::AppHarness;
using corvala::testing::FixtureFormat;
using deck::Transport;

// Four ways of changing which deck the cue list targets.
enum class Gesture { LeftKey, RightKey, RightClick, CtrlClick };

class CueView : public ::testing::Test, protected AppHarness {
  protected:
    // Qt needs a QApplication before any widget is made, and one serves the whole suite.
    static void SetUpTestSuite() { corvala::testing::ensureQApplication(); }

    CueView() {
        // One catalog name, selected as row 1, holds five entries A to E, each backed by a real
        // audio file.
        context.cue.catalog.names = {"Set"};
        context.cue.selectedCueListRow = 1;
        for (const char* title : {"A", "B", "C", "D", "E"})
            context.cue.list.entries.push_back(cueEntry(title));
        // The view is sized and shown so rows get real rectangles for rowPoint, and reload pushes
        // the context's list into the grid.
        view.resize(1400, 500);
        view.show();
        view.cuePanel().reload();
    }

    std::string track(const std::string& name) {
        // Writes an actual WAV file, so loading a deck finds something to open.
        return corvala::testing::writeSine(dir, name + ".wav", FixtureFormat::Wav16, 44100, 2,
                                           44100);
    }
    cue::CueEntry cueEntry(const std::string& title) {
        return corvala::testing::cueEntry(track(title), title, "00:01.000");
    }
    library::LibraryEntry libraryEntry(const std::string& title) {
        return {track(title), title, "", "", "", "", "", "00:01.000", "000.0"};
    }

    cue::CueGrid& grid() { return view.cuePanel().cueGrid(); }
    QPoint rowPoint(int row) // 1-based entry
    {
        // Turns a 1-based entry into the centre of its title cell in viewport coordinates, where
        // the grid takes its mouse events.
        return grid().visualRect(grid().model()->index(row - 1, cue::kCueTitleColumn)).center();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A release carries no held buttons, while a press or move carries the button pressed, as
        // Qt reports them.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, grid().viewport()->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(grid().viewport(), &event);
    }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, rowPoint(row), Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, rowPoint(row), Qt::LeftButton, modifiers);
    }
    void doubleClick(int row) {
        // Qt delivers a double click as press, release, double-click, release, and this sends that
        // order.
        click(row);
        mouse(QEvent::MouseButtonDblClick, rowPoint(row));
        mouse(QEvent::MouseButtonRelease, rowPoint(row));
    }
    void key(int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        // Keys go to the grid itself, mouse events to its viewport.
        QApplication::sendEvent(&grid(), &event);
    }
    void gesture(Gesture g) {
        switch (g) {
        case Gesture::LeftKey:
            return key(Qt::Key_Left);
        case Gesture::RightKey:
            return key(Qt::Key_Right);
        case Gesture::RightClick:
            // Both click gestures hit row 1, so a gesture that wrongly selected would leave row 1
            // selected.
            mouse(QEvent::MouseButtonPress, rowPoint(1), Qt::RightButton);
            return mouse(QEvent::MouseButtonRelease, rowPoint(1), Qt::RightButton);
        case Gesture::CtrlClick:
            return click(1, Qt::ControlModifier);
        }
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> titles;
        for (const auto& entry : context.cue.list.entries)
            titles.push_back(entry.title);
        return titles;
    }
    std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        for (int row = 0; row < grid().model()->rowCount(); ++row)
            titles.push_back(
                grid().model()->index(row, cue::kCueTitleColumn).data().toString().toStdString());
        return titles;
    }

    app::ListView view{context};
};

TEST_F(CueView, TheTargetSwitchesByKeysAndClicksButNeverToAPlayingDeck) {
    struct Case {
        int target;
        Transport deck1, deck2;
        Gesture gesture;
        int expected;
    };
    // Left sets the target to 1 and Right to 2, while right-click and Ctrl-click switch it to the
    // other deck. A switch to a Playing deck is refused, but a Paused one accepts it.
    const Case cases[] = {
        {1, Transport::Stopped, Transport::Stopped, Gesture::RightKey, 2},
        {2, Transport::Stopped, Transport::Stopped, Gesture::LeftKey, 1},
        {1, Transport::Stopped, Transport::Stopped, Gesture::LeftKey, 1},
        {1, Transport::Stopped, Transport::Stopped, Gesture::RightClick, 2},
        {2, Transport::Stopped, Transport::Stopped, Gesture::RightClick, 1},
        {1, Transport::Stopped, Transport::Paused, Gesture::CtrlClick, 2},
        {1, Transport::Stopped, Transport::Playing, Gesture::RightKey, 1},
        {1, Transport::Stopped, Transport::Playing, Gesture::CtrlClick, 1},
        {2, Transport::Playing, Transport::Stopped, Gesture::RightClick, 2},
    };
    for (const auto& c : cases) {
        // &c - cases is the case's index, naming the failing case.
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        context.cue.cueTarget = c.target;
        // Row 3 is preselected so a gesture that selected row 1 would show.
        context.cue.selectedCueRow = 3;
        context.deck(1).transport = c.deck1;
        context.deck(2).transport = c.deck2;
        gesture(c.gesture);
        EXPECT_EQ(context.cue.cueTarget, c.expected);
        EXPECT_EQ(context.cue.selectedCueRow, 3) << "choosing the target never selects";
        EXPECT_TRUE(context.deck(1).filePath.empty()) << "nor loads";
    }
}

TEST_F(CueView, AClickLoadsTheEntryIntoAnIdleTargetDeckOnly) {
    struct Case {
        int target;
        Transport targetState;
        Qt::KeyboardModifiers modifiers;
        bool loads;
    };
    const Case cases[] = {
        {1, Transport::Stopped, Qt::NoModifier, true},
        {2, Transport::Stopped, Qt::NoModifier, true},
        {2, Transport::Paused, Qt::NoModifier, false},
        {1, Transport::Playing, Qt::NoModifier, false},
        {1, Transport::Stopped, Qt::ShiftModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        // Every case starts with both decks empty and stopped, then sets only the target's state.
        for (auto& deck : context.decks) {
            deck.filePath.clear();
            deck.transport = Transport::Stopped;
        }
        context.cue.cueTarget = c.target;
        context.deck(c.target).transport = c.targetState;
        context.infoBar.clear();
        // Shift-click starts a move, so it selects without loading, and moveMode is off again once
        // the button is released.
        click(4, c.modifiers);
        EXPECT_EQ(context.cue.selectedCueRow, 4);
        EXPECT_EQ(context.deck(c.target).filePath, c.loads ? context.cue.list.entries[3].path : "");
        // 3 - target is the other deck, which must never be loaded.
        EXPECT_TRUE(context.deck(3 - c.target).filePath.empty());
        // A load shows "D Cue" and the deck number in the info bar.
        EXPECT_EQ(context.infoBar, c.loads ? "D Cue " + std::to_string(c.target) : "");
        EXPECT_FALSE(context.cue.moveMode);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CueView, ADoubleClickPlaysTheTargetAndHoldsOffClicksFor500Ms) {
    // The double-click loads row 2 into deck 1 and plays it, and the target then turns to deck 2.
    doubleClick(2);
    EXPECT_EQ(context.deck(1).transport, Transport::Playing);
    EXPECT_EQ(context.deck(1).filePath, context.cue.list.entries[1].path);
    EXPECT_EQ(context.cue.cueTarget, 2) << "playing deck 1 points the cue list at deck 2";
    EXPECT_TRUE(context.cue.clickGuard);

    clock.advance(300);
    click(5); // held off: no selection, no load
    EXPECT_EQ(context.cue.selectedCueRow, 2);
    EXPECT_TRUE(context.deck(2).filePath.empty());
    view.libraryPanel().copyToCue({libraryEntry("L")});
    EXPECT_EQ(titles().size(), 5u) << "copies from the library are held off too";

    clock.advance(499); // the held-off release restarted the 500 ms
    EXPECT_TRUE(context.cue.clickGuard);
    // The held-off click at 300 ms restarted the guard, so it lifts at 800 ms, one millisecond
    // after the previous check.
    clock.advance(1);
    EXPECT_FALSE(context.cue.clickGuard);
    click(5);
    EXPECT_EQ(context.deck(2).filePath, context.cue.list.entries[4].path);
}

TEST_F(CueView, ShiftPressAndReleaseElsewhereMovesTheEntryWithoutLoading) {
    struct Case {
        int from, to;
        std::vector<std::string> titles;
        int selected;
    };
    const Case cases[] = {
        {1, 4, {"B", "C", "D", "A", "E"}, 4},
        {5, 2, {"A", "E", "B", "C", "D"}, 2},
        {3, 3, {"A", "B", "C", "D", "E"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Earlier cases reorder the list, so each case first sorts it back to A to E and reloads
        // the grid.
        std::sort(context.cue.list.entries.begin(), context.cue.list.entries.end(),
                  [](const auto& a, const auto& b) { return a.title < b.title; });
        view.cuePanel().reload();
        // Press and release both carry Shift, with a move between rows so the grid sees a drag.
        // For example, 1 to 4 gives B, C, D, A, E, and the selection follows the entry to row 4.
        mouse(QEvent::MouseButtonPress, rowPoint(c.from), Qt::LeftButton, Qt::ShiftModifier);
        mouse(QEvent::MouseMove, rowPoint(c.to), Qt::LeftButton, Qt::ShiftModifier);
        mouse(QEvent::MouseButtonRelease, rowPoint(c.to), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(shownTitles(), c.titles);
        EXPECT_EQ(context.cue.selectedCueRow, c.selected);
        EXPECT_TRUE(context.deck(1).filePath.empty());
        EXPECT_FALSE(context.cue.moveMode);
    }
}

// A sort by a column header is kept like every other edit: on disk a second later.
TEST_F(CueView, ASortReachesTheCueFileASecondLater) {
    const auto onDisk = [this] {
        cue::CueList saved;
        cue::openCueList(context.dataPath("list"), context.cue.catalog, 1, saved);
        std::vector<std::string> titles;
        for (const auto& entry : saved.entries)
            titles.push_back(entry.title);
        return titles;
    };
    QHeaderView& header = *grid().horizontalHeader();
    // The first header click sorts ascending and the second reverses it to descending.
    emit header.sectionClicked(cue::kCueTitleColumn);
    emit header.sectionClicked(cue::kCueTitleColumn);
    const std::vector<std::string> descending = {"E", "D", "C", "B", "A"};
    EXPECT_EQ(titles(), descending);
    // Set.cdj has not been written yet, so reopening finds no entries until the save delay has
    // passed.
    EXPECT_TRUE(onDisk().empty());
    clock.advance(cue::kCueSaveDelayMs);
    EXPECT_EQ(onDisk(), descending);
}

TEST_F(CueView, DroppedSongsLandAfterTheEntryUnderTheDropAndTheFirstTwoLoadTheDecks) {
    struct Case {
        std::vector<std::string> existing;
        int dropRow; // 0: below the last entry
        std::vector<std::string> titles;
        std::string deck1, deck2;
    };
    const Case cases[] = {
        {{"A", "B", "C", "D", "E"}, 2, {"A", "B", "X", "Y", "C", "D", "E"}, "", ""},
        {{"A", "B", "C", "D", "E"}, 1, {"A", "X", "Y", "B", "C", "D", "E"}, "", ""},
        {{"A", "B", "C", "D", "E"}, 0, {"A", "B", "C", "D", "E", "X", "Y"}, "", ""},
        {{}, 0, {"X", "Y"}, "X", "Y"},
        {{"A"}, 1, {"A", "X", "Y"}, "", "X"},
    };
    library::LibraryList& library = context.library.list;
    // The library holds W to Z, and each case selects grid rows 1 and 2, which are X and Y.
    library = {"House", library::ListKind::Library, "", {}};
    for (const char* title : {"W", "X", "Y", "Z"})
        library.entries.push_back(libraryEntry(title));
    view.libraryPanel().reload();
    library::LibraryGrid& songs = view.libraryPanel().listGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        for (auto& deck : context.decks)
            deck.filePath = deck.title = "";
        context.cue.list.entries.clear();
        for (const auto& title : c.existing)
            context.cue.list.entries.push_back(cueEntry(title));
        context.cue.selectedCueRow = 1;
        view.cuePanel().reload();
        songs.selectionModel()->select(
            QItemSelection(songs.model()->index(1, 0), songs.model()->index(2, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Row 0 drops 30 pixels above the grid's bottom, below the last row.
        const QPoint at = c.dropRow ? rowPoint(c.dropRow) : QPoint(20, grid().height() - 30);
        QMimeData mime;
        // The payload is empty; the dropped songs come from the library grid's current selection.
        mime.setData(ui::kLibraryRowsMime, {});
        // Qt hands a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(grid().viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        // A drop on row 2 puts X and Y after B. On an empty list X loads deck 1 and Y deck 2. Into
        // A alone, X becomes row 2 and loads deck 2, and A goes to no deck.
        QApplication::sendEvent(grid().viewport(), &drop);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(shownTitles(), c.titles);
        for (const auto& entry : context.cue.list.entries)
            EXPECT_EQ(entry.fromList, entry.title < "W" ? "" : "House") << entry.title;
        EXPECT_EQ(context.deck(1).title, c.deck1);
        EXPECT_EQ(context.deck(2).title, c.deck2);
        // Lets any 500 ms hold-off started in this case end before the next drop.
        clock.advance(500);
    }
}

// Copying songs whose files are gone: one warning that names them all, and their rows marked
// in the library until a copy takes them.
TEST_F(CueView, MissingFilesGiveOneWarningNamingThemAndTheirRowsAreMarked) {
    library::LibraryList& library = context.library.list;
    library = {"House", library::ListKind::Library, "", {}};
    for (const char* title : {"W", "X", "Y", "Z"})
        library.entries.push_back(libraryEntry(title));
    // X and Z point into a gone folder that does not exist.
    library.entries[1].path = dir.file("gone/X.wav");
    library.entries[3].path = dir.file("gone/Z.wav");
    view.libraryPanel().reload();
    library::LibraryGrid& songs = view.libraryPanel().listGrid();
    songs.selectionModel()->select(
        QItemSelection(songs.model()->index(0, 0), songs.model()->index(3, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Copies all four rows in one call.
    view.libraryPanel().copyToCue(view.libraryPanel().selectedEntries());

    ASSERT_EQ(messages.size(), 1u) << "one box, not one per file";
    EXPECT_EQ(messages[0], "2 files do not exist or are corrupt or their drive is not mounted...\n" +
                               dir.file("gone/X.wav") + "\n" + dir.file("gone/Z.wav"));
    // The five existing entries plus the two songs whose files exist.
    EXPECT_EQ(titles().size(), 7u) << "the two others were copied";
    const auto marked = [&](int row) {
        // A marked row carries a ForegroundRole value, and an unmarked row carries none.
        return songs.model()->index(row, 0).data(Qt::ForegroundRole).isValid();
    };
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_TRUE(marked(3));
    // The tooltip of column 2 names the missing path.
    EXPECT_NE(songs.model()->index(1, 2).data(Qt::ToolTipRole).toString().indexOf("gone/X.wav"),
              -1);

    // The file is back: the next copy takes it and its mark goes.
    clock.advance(500);
    // Advancing 500 ms keeps the next copy clear of any hold-off.
    messages.clear();
    std::filesystem::create_directories(dir.path() / "gone");
    // Writes gone/X.wav again, at the path the library entry already holds.
    track("gone/X");
    view.libraryPanel().copyToCue({library.entries[1]});
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(marked(1));
    // Z is still missing and keeps its mark.
    EXPECT_TRUE(marked(3));

    // A single file is named under the warning's own words.
    clock.advance(500);
    view.libraryPanel().copyToCue({library.entries[3]});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This file does not exist or is corrupt or drive is not mounted...\n" +
                               dir.file("gone/Z.wav"));
}

} // namespace
