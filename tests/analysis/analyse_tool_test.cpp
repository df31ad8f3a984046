// corvala-analyse as the program it is: the built binary on files the test writes, one of which
// it cannot read. That file is named with the reason, the exit status says something failed, and
// every other file is still analysed, in plain lines and in JSON.

#include "analyse/Report.h"
#include "support/Fixtures.h"
#include "support/Rhythms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

using namespace corvala;
using namespace corvala::testing;

namespace {

// status stays -1 when the pipe cannot be opened or the tool did not exit normally.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// popen reads only stdout, so stderr is redirected into a file in the test's directory and read
// afterward. The arguments reach the shell as given, so callers quote any paths.
ToolRun runAnalyse(const TempDir& dir, const std::string& arguments) {
    const std::string errPath = dir.file("stderr.txt");
    const std::string command = std::string(CORVALA_ANALYSE_PATH) + " " + arguments + " 2>'" + errPath + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    // WEXITSTATUS is only meaningful after a normal exit.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    FILE* err = fopen(errPath.c_str(), "r");
    while (err && fgets(buffer.data(), int(buffer.size()), err)) run.err += buffer.data();
    if (err) fclose(err);
    return run;
}

// Single quotes keep a path with spaces, such as "first track.wav", as one shell argument.
std::string shellQuoted(const std::string& path) { return "'" + path + "'"; }

// dir is declared first, so it exists before the paths are built from it. missing is never
// written, so the tool cannot read it.
struct Files {
    TempDir dir;
    std::string first = dir.file("first track.wav");
    std::string missing = dir.file("gone.mp3");
    std::string second = dir.file("second.ogg");

    Files() {
        writeAudio(first, FixtureFormat::Wav16, 44100, 2,
                   rhythm({"four-126", 126, Groove::FourToTheFloor, 0.5, 9 + 12, 1}, 44100, 20));
        writeAudio(second, FixtureFormat::Ogg, 44100, 2,
                   rhythm({"backbeat-90", 90, Groove::Backbeat, 0.5, 7, 2}, 44100, 20));
    }
    std::string arguments() const {
        return shellQuoted(first) + " " + shellQuoted(missing) + " " + shellQuoted(second);
    }
};

// The number after `name ` on the plain line, in the block of `file`.
double plainValue(const std::string& out, const std::string& file, const std::string& name) {
    // Finds the file's block by its "file <path>" line, then the first line starting with the name
    // from there on. It returns NaN when either is absent, which fails any EXPECT_NEAR.
    const auto block = out.find("file " + file + "\n");
    if (block == std::string::npos) return NAN;
    const auto line = out.find("\n" + name + " ", block);
    // The number starts past the newline, the name and the space, hence name.size() + 2.
    return line == std::string::npos ? NAN : std::stod(out.substr(line + name.size() + 2));
}

} // namespace

TEST(AnalyseTool, PrintsEachReadableFileAndNamesTheOneItCannotRead) {
    Files files;
    const ToolRun run = runAnalyse(files.dir, files.arguments());
    // One unreadable file makes the exit status 1, even though the other files were analysed.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot analyse " + files.missing), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(files.missing), std::string::npos);

    EXPECT_NEAR(plainValue(run.out, files.first, "bpm"), 126, 126 * 0.04);
    EXPECT_NEAR(plainValue(run.out, files.second, "bpm"), 90, 90 * 0.04);
    EXPECT_NEAR(plainValue(run.out, files.first, "duration_s"), 20, 0.01);
    // The first beat must come before one beat period at 126 BPM, about 0.476 s.
    EXPECT_LT(plainValue(run.out, files.first, "first_beat_s"), 60.0 / 126);
    EXPECT_LT(plainValue(run.out, files.first, "lufs"), 0);
    EXPECT_NE(run.out.find("key A minor\ncamelot 8A\nopen_key 1m\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("key G major\ncamelot 9B\nopen_key 2d\n"), std::string::npos) << run.out;
}

TEST(AnalyseTool, JsonHoldsEveryFileAndTheError) {
    Files files;
    const ToolRun run = runAnalyse(files.dir, "--json " + files.arguments());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(files.missing), std::string::npos);
    // One object per file, in order, the unreadable one with its error.
    const std::regex object(R"re(\{"file": "([^"]*)", ("bpm": ([0-9.]+)|"error": "[^"]+"))re");
    std::vector<std::string> order;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), object); it != std::sregex_iterator(); ++it)
        order.push_back((*it)[1]);
    EXPECT_EQ(order, (std::vector<std::string>{files.first, files.missing, files.second})) << run.out;
    // The JSON output is an array.
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_NE(run.out.find("\"camelot\": \"8A\""), std::string::npos);
}

TEST(AnalyseTool, AllReadableIsSuccessAndUsageErrorsAreTheirOwn) {
    Files files;
    EXPECT_EQ(runAnalyse(files.dir, shellQuoted(files.first)).status, 0);
    // No arguments, or an unknown option, gives 2, which differs from the 1 of a file that failed.
    EXPECT_EQ(runAnalyse(files.dir, "").status, 2);
    EXPECT_EQ(runAnalyse(files.dir, "--fast " + shellQuoted(files.first)).status, 2);
}

TEST(AnalyseTool, JsonStringsEscapeWhatJsonCannotHoldPlainly) {
    EXPECT_EQ(analyse::jsonString("a \"b\" \\ c"), R"("a \"b\" \\ c")");
    EXPECT_EQ(analyse::jsonString("tab\there\n"), R"("tab\u0009here\u000a")");
    EXPECT_EQ(analyse::jsonString("Ünïcödé"), "\"Ünïcödé\"");
}
