// Column widths of the list grids survive a restart through the settings.

#include "app/GridWidths.h"
#include "app/ListView.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>

#include <QTableView>

using namespace corvala;

TEST(GridWidths, RestoredFromTheSettingsAndCollectedBack) {
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    QWidget window;
    // The grids are found by their object names, so the list view must be built under the window
    // before widths are restored.
    new app::ListView(harness.context, &window);

    context::Settings saved;
    // The cue widths map straight onto view columns; the library's position 0 is the hidden path,
    // so library position 1 is view column 0.
    saved.cueColumnWidths = {0, 90, 210, 120, 100, 70, 80, 50, 60, 150};
    saved.libraryColumnWidths = {0, 230, 140, 120, 75, 85, 45, 55, 160};
    saved.libraryNamesWidth = 111;
    saved.cueListNamesWidth = 99;
    app::restoreGridWidths(window, saved);

    auto* library = window.findChild<QTableView*>("StringGridlib");
    auto* cue = window.findChild<QTableView*>("StringGridcue");
    ASSERT_NE(library, nullptr);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(library->columnWidth(0), 230); // the title: position 1, after the hidden path
    EXPECT_EQ(cue->columnWidth(2), 210);

    context::Settings collected;
    app::collectGridWidths(window, collected);
    // The round trip gives back the vectors exactly, including the placeholder 0 at position 0.
    EXPECT_EQ(collected.cueColumnWidths, saved.cueColumnWidths);
    EXPECT_EQ(collected.libraryColumnWidths, saved.libraryColumnWidths);
    EXPECT_EQ(collected.libraryNamesWidth, 111);
    EXPECT_EQ(collected.cueListNamesWidth, 99);

    context::Settings unsaved; // -1 everywhere: nothing changes
    app::restoreGridWidths(window, unsaved);
    // Still the width from the first restore.
    EXPECT_EQ(library->columnWidth(0), 230);
}
