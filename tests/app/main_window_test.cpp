// The whole window on the virtual clock: start-up stages, the decks loaded from the saved cue
// list, a function key, and closing with its fade and shut-down.

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "program/Program.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <cstdlib>
#include <filesystem>

using namespace corvala;
namespace fs = std::filesystem;

namespace {

TEST(MainWindow, StartsUpLoadsTheDecksPlaysAndShutsDown) {
    corvala::testing::ensureQApplication();
    corvala::testing::TempDir dir;
    const std::string track = corvala::testing::writeSine(
        dir, "a.wav", corvala::testing::FixtureFormat::Wav16, 44100, 2, 20 * 44100);
    corvala::testing::writeFile(dir.path() / "list/cuename.ndj", "Cue list\r\nSet\r\n");
    corvala::testing::writeFile(
        dir.path() / "list/Set.cdj",
        "Path of titles;From List;1 Cue Songs.;\r\n" + track +
            ";Crate;Opening;00:20.000;Halvorn;2026;House;;124.0;Tapes;\r\n");
    corvala::testing::writeFile(dir.path() / "temp/reverse.wav", "RIFF");
    setenv("CORVALA_DATA", dir.path().c_str(), 1);

    audio::AudioEngine engine({.manualClock = true});
    context::VirtualClock clock(&engine);
    app::MainWindow window(engine, clock);
    program::Program& context = window.context();
    std::vector<std::string> messages;
    context.ui.warn =
        context.ui.inform = [&](const std::string& text) { messages.push_back(text); };
    context.ui.ask = [&](const std::string& text) {
        messages.push_back(text);
        return true;
    };

    ASSERT_TRUE(window.startUp());
    EXPECT_EQ(context.deck(1).title, "Opening");
    EXPECT_FALSE(context.startupComplete);
    window.close(); // refused silently while starting
    clock.advance(3000);
    EXPECT_TRUE(window.isVisible());
    clock.advance(9000); // fade-in, title icons, settle
    EXPECT_TRUE(context.startupComplete);
    EXPECT_TRUE(context.layoutSettled);
    // The offscreen screen is small: the one message is the small-screen warning.
    const bool small = QGuiApplication::primaryScreen()->virtualGeometry().width() < 1024;
    EXPECT_EQ(messages, small ? std::vector<std::string>{app::kSmallScreenWarning}
                              : std::vector<std::string>{});

    QApplication::setActiveWindow(&window);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&window, &f1);
    clock.advance(1000);
    EXPECT_EQ(context.deck(1).transport, deck::Transport::Playing);
    EXPECT_NEAR(context.deck(1).timeSec, 1.0, 0.05);

    window.close();
    clock.advance(1000); // the fade-out, then shut-down
    EXPECT_TRUE(fs::exists(dir.path() / "list/corvala.ini"));
    EXPECT_FALSE(fs::exists(dir.path() / "temp/reverse.wav"));
    EXPECT_EQ(context.deck(1).streams.channel(), 0u);
    unsetenv("CORVALA_DATA");
}

} // namespace
