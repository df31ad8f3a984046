// Recordings a crash cut short: at the next start their headers are mended from the files'
// sizes, in whole frames, and they join the Record list; whole recordings and other files stay
// as they are.

#include "record/RecordRepair.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

using namespace corvala;
namespace fs = std::filesystem;
using corvala::testing::le32;

namespace {

constexpr std::uint32_t kSecondBytes = 44100 * 4;

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The recorder's header with the given sizes, then `dataBytes` of silence.
std::string recording(std::uint32_t riffSize, std::uint32_t dataSize, std::size_t dataBytes,
                      std::uint16_t channels = 2) {
    std::string bytes("RIFF....WAVEfmt ....................data....");
    put32(bytes, 4, riffSize);
    put32(bytes, 16, 16);
    put32(bytes, 20, 1u | (std::uint32_t(channels) << 16));
    put32(bytes, 24, 44100);
    put32(bytes, 28, 44100u * 2 * channels);
    put32(bytes, 32, (2u * channels) | (16u << 16));
    put32(bytes, 40, dataSize);
    return bytes + std::string(dataBytes, '\0');
}

class RecordRepair : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir.path() / "record" / name;
        corvala::testing::writeFile(path, bytes);
        return path.string();
    }
};

TEST_F(RecordRepair, CutRecordingsAreMendedAndListedOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        bool mended;
    };
    const Case cases[] = {
        // Killed before the header counted anything, with part of a frame at the end.
        {"cVa_2026_03_01_22_00_00.wav", recording(36, 0, 2 * kSecondBytes + 3), true},
        // Killed a second after the header last counted the audio.
        {"cVa_2026_03_01_23_00_00.wav",
         recording(36 + kSecondBytes, kSecondBytes, 2 * kSecondBytes), true},
        {"cVa_2026_03_02_00_00_00.wav", recording(36 + kSecondBytes, kSecondBytes, kSecondBytes),
         false},                                                     // finished
        {"cVa_2026_03_02_01_00_00.wav", recording(36, 0, 0), false}, // nothing recorded
        {"cVa_2026_03_02_02_00_00.wav", recording(36, 0, kSecondBytes, 1), false}, // not ours
        {"my mix.wav", recording(36, 0, kSecondBytes), false},                     // not ours
        {"cVa_2026_03_02_03_00_00.wav", "RIFF", false},                            // too short
    };
    ASSERT_EQ(recording(36, 0, 0).size(), 44u);
    std::vector<std::string> listed;
    for (const Case& c : cases)
        if (c.mended)
            listed.push_back(write(c.name, c.bytes));
        else
            write(c.name, c.bytes);

    record::listCutRecordings(context.recordDesk());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = corvala::testing::readFile(dir.path() / "record" / c.name);
        if (!c.mended) {
            EXPECT_EQ(bytes, c.bytes);
            continue;
        }
        EXPECT_EQ(bytes.size(), 44u + 2 * kSecondBytes);
        EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(le32(bytes, 40), bytes.size() - 44);
    }
    const auto& entries = context.library.list.entries;
    ASSERT_EQ(entries.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(entries[i].path, listed[i]);
        EXPECT_EQ(entries[i].title, fs::path(listed[i]).stem().string());
        EXPECT_EQ(entries[i].artist, "Rec Corvala");
        EXPECT_EQ(entries[i].year, "2026");
        EXPECT_EQ(entries[i].duration, "00:02.000");
    }
    EXPECT_EQ(context.library.catalog.entries.at(0).name, "Record");
    EXPECT_TRUE(messages.empty());

    // The next start finds nothing left to mend.
    const std::string saved = corvala::testing::readFile(dir.path() / "list/Record.ldj");
    EXPECT_NE(saved.find(listed[1]), std::string::npos);
    record::listCutRecordings(context.recordDesk());
    EXPECT_EQ(entries.size(), listed.size());
    EXPECT_EQ(corvala::testing::readFile(dir.path() / "list/Record.ldj"), saved);
}

} // namespace
