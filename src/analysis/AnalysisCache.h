#pragma once
// The analyses already made, kept in an SQLite store (the data folder's list/analysis.db) so that
// a track is analysed once. A row belongs to a file as it was: its path, size and modification
// time; a file changed since reads as not analysed. Rows of an older analysis (kAnalysisVersion)
// are ignored and replaced.
//
// A store that cannot be opened (a read-only folder, a full disk) leaves the cache empty: the
// analysis still runs, it is only not remembered. A file that is not an SQLite store (damaged,
// or something else by that name) is moved aside to `<name>.unreadable`, never deleted, and a new
// store is begun.
//
// Threads: any; calls are serialised inside.

#include "analysis/TrackAnalysis.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace corvala::analysis {

// Raised whenever the analysis changes what it finds for the same file.
inline constexpr int kAnalysisVersion = 1;

struct FileStamp {
    std::int64_t sizeBytes = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's size and modification time; nothing when it cannot be read.
std::optional<FileStamp> stampOf(const std::string& path);

class AnalysisCache {
  public:
    explicit AnalysisCache(std::string storePath);
    ~AnalysisCache();
    AnalysisCache(const AnalysisCache&) = delete;
    AnalysisCache& operator=(const AnalysisCache&) = delete;

    // The stored analysis of the file as it is now.
    std::optional<TrackAnalysis> find(const std::string& path);
    // Keeps `track` for the file as it was stamped; false when it could not be written.
    bool store(const std::string& path, const FileStamp& stamp, const TrackAnalysis& track);

    bool open();

  private:
    bool openStore();
    bool createTable();

    std::string storePath_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool triedOpen_ = false;
};

} // namespace corvala::analysis
