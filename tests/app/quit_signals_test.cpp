// The built program as the system ends it: SIGTERM, SIGINT and SIGHUP shut it down in order,
// as the close button does, so that its settings are written and it exits cleanly.

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Starts the program on `dataRoot` with the offscreen platform, so no display is needed. Its
// screen is a desktop's: on the plugin's small default one the program would stop at start-up
// on its modal small-screen warning.
pid_t startProgram(const fs::path& dataRoot) {
    const fs::path screens = dataRoot / "screens.json";
    corvala::testing::writeFile(screens, R"({"screens": [{"name": "desktop", "x": 0, "y": 0,
        "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!variable.starts_with("QT_QPA_PLATFORM=") && !variable.starts_with("CORVALA_DATA="))
            variables.push_back(variable);
    }
    variables.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screens.string());
    variables.push_back("CORVALA_DATA=" + dataRoot.string());
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = CORVALA_PATH;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

TEST(QuitSignals, EndTheProgramInOrderWithItsSettingsWritten) {
    struct Run {
        int signal;
        corvala::testing::TempDir dir;
        pid_t pid = -1;
        int status = -1;
    };
    Run runs[] = {{SIGTERM, {}}, {SIGINT, {}}, {SIGHUP, {}}};
    for (Run& run : runs) {
        // A list folder: not a first run, which would ask its welcome question.
        fs::create_directories(run.dir.path() / "list");
        run.pid = startProgram(run.dir.path());
        ASSERT_GT(run.pid, 0);
    }
    for (Run& run : runs) {
        SCOPED_TRACE(strsignal(run.signal));
        // The data folders are made once the handlers are in place.
        ASSERT_TRUE(waitFor([&] { return fs::exists(run.dir.path() / "temp"); }, 60s));
        corvala::testing::writeFile(run.dir.path() / "temp/reverse.wav", "RIFF");
        kill(run.pid, run.signal);
    }
    for (Run& run : runs) {
        SCOPED_TRACE(strsignal(run.signal));
        const bool ended =
            waitFor([&] { return waitpid(run.pid, &run.status, WNOHANG) == run.pid; }, 90s);
        if (!ended) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, &run.status, 0);
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
        EXPECT_TRUE(fs::exists(run.dir.path() / "list/corvala.ini"));
        EXPECT_FALSE(fs::exists(run.dir.path() / "temp/reverse.wav")); // the shut-down ran
    }
}

} // namespace
