// The program's command line, run on the built binary: each answer is printed without a window
// and ends the program.

#include "app/CommandLine.h"
#include "context/LateBuffersFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QStringList>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Answer {
    std::string output;
    int exitCode = -1;
};

Answer runCorvala(const std::string& arguments, const std::string& dataRoot = "") {
    // No display at all: an answer that opened a window would fail here.
    const std::string data = dataRoot.empty() ? "" : "CORVALA_DATA='" + dataRoot + "' ";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none " + data +
                                "'" +
                                std::string(CORVALA_PATH) + "' " + arguments + " 2>/dev/null";
    Answer run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, AnswersAndExits) {
    const struct {
        const char* arguments;
        const char* printed;
    } cases[] = {
        {"--list-devices", "Output devices:\n0: No sound\n1: Default"},
        {"--version", "corvala " CORVALA_VERSION},
        {"--help", "--list-devices"},
        {"-h", "--screenshot <png>"},
    };
    for (const auto& c : cases) {
        const Answer run = runCorvala(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.arguments << run.output;
    }
    const Answer listed = runCorvala("--list-devices");
    EXPECT_NE(listed.output.find("Input devices:"), std::string::npos);
}

// A script watching a running mix reads the late buffers the program last counted; before any
// session it gets a failure, not an empty success.
TEST(CommandLine, LateBuffersPrintsTheRunningProgramsCounts) {
    corvala::testing::TempDir dir;
    const Answer none = runCorvala("--late-buffers", dir.path().string());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.output, "");

    ASSERT_TRUE(corvala::context::writeLateBuffers(
        (dir.path() / corvala::context::kLateBuffersFile).string(),
        {{"output", "system (JACK)", 3}, {"monitor", "USB Audio", 0}}));
    const Answer counted = runCorvala("--late-buffers", dir.path().string());
    EXPECT_EQ(counted.exitCode, 0);
    EXPECT_EQ(counted.output, "output: system (JACK): 3\nmonitor: USB Audio: 0\n");
}

// After "--" every argument is a file, whatever it is spelt, and kept exactly: one that ends in
// a blank too.
TEST(CommandLine, AfterTwoDashesEveryArgumentIsAFile) {
    std::string program = "corvala", dashes = "--", help = "--help";
    char* argv[] = {program.data(), dashes.data(), help.data()};
    EXPECT_EQ(corvala::app::runConsoleOptions(3, argv), std::nullopt) << "no answer, a window";

    QCommandLineParser parser;
    corvala::app::addOptions(parser);
    ASSERT_TRUE(parser.parse({"corvala", "--screenshot", "a.png", "--", "--help", "-h",
                              "/music/song .mp3 ", "--screenshot"}));
    EXPECT_EQ(corvala::app::openedFiles(parser),
              (std::vector<std::string>{"--help", "-h", "/music/song .mp3 ", "--screenshot"}));
    EXPECT_EQ(parser.value(corvala::app::kScreenshotOption), "a.png");
}

} // namespace
