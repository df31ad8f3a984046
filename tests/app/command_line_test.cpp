// The program's command line, run on the built binary: each answer is printed without a window
// and ends the program.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Answer {
    std::string output;
    int exitCode = -1;
};

Answer runCorvala(const std::string& arguments) {
    // No display at all: an answer that opened a window would fail here.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none '" +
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

} // namespace
