/*
 * Remembers analyses in one SQLite table keyed by path, where a row counts only while the file's
 * size, modification time in nanoseconds and the analysis version all still match. Both find and
 * store lock the mutex, then open the store lazily through openStore, which runs once per cache
 * object, so an early failure leaves every later call empty. An unreadable store file is renamed
 * aside and a fresh one is created in the same call. INSERT OR REPLACE on the path key means a
 * re-analysed file overwrites its old row instead of adding one.
 */
#include "analysis/AnalysisCache.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace corvala::analysis {

namespace {

// Another instance of the program may hold the store for a moment.
constexpr int kBusyTimeoutMs = 2000;

// The path primary key allows one row per file, whatever its stamp or version.
constexpr const char* kCreateTable = R"sql(
    CREATE TABLE IF NOT EXISTS track_analysis (
        path TEXT PRIMARY KEY NOT NULL,
        size_bytes INTEGER NOT NULL,
        modified_ns INTEGER NOT NULL,
        version INTEGER NOT NULL,
        bpm REAL NOT NULL,
        first_beat_s REAL NOT NULL,
        musical_key INTEGER NOT NULL,
        lufs REAL NOT NULL,
        duration_s REAL NOT NULL,
        audible_end_s REAL NOT NULL
    ))sql";

// A prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    // On a failed prepare the handle stays null and operator bool reports it, so every caller
    // checks before binding.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace

// A directory, a missing file or any failed filesystem query gives nothing, and callers then treat
// the file as not analysed.
std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    return FileStamp{std::int64_t(size), std::int64_t(ns.count())};
}

AnalysisCache::AnalysisCache(std::string storePath) : storePath_(std::move(storePath)) {}

AnalysisCache::~AnalysisCache() {
    if (db_) sqlite3_close(db_);
}

// The lock is taken here because openStore expects its caller to hold mutex_.
bool AnalysisCache::open() {
    std::lock_guard lock(mutex_);
    return openStore();
}

// Opened on first use, so a program that never analyses never creates the store.
bool AnalysisCache::openStore() {
    // The first outcome is kept: after one failed open, every later call returns false at once,
    // without touching the disk.
    if (triedOpen_) return db_ != nullptr;
    triedOpen_ = true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(storePath_).parent_path(), error);
    // Two attempts: the first may find a damaged file and move it aside, and the second then
    // creates a new store at the same path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(storePath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            if (createTable()) return true;
        }
        // A failed open can still leave a handle holding the error code, and a null handle is
        // treated as a plain failure to open.
        const int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
        sqlite3_close(db_);
        db_ = nullptr;
        // Only a file that is not a database or is corrupt gets moved aside; a permission or disk
        // error gives up and keeps the file.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) return false;
        // Not a store we can read: kept aside for whoever wants to look at it.
        std::filesystem::rename(storePath_, storePath_ + ".unreadable", error);
        if (error) return false;
    }
    return false;
}

// SQLite's own rollback journal keeps the store whole through a crash or a full disk: a row
// is written completely or not at all.
bool AnalysisCache::createTable() {
    return sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The file is stamped before the lock, so a missing file never opens or creates the store.
std::optional<TrackAnalysis> AnalysisCache::find(const std::string& path) {
    const auto stamp = stampOf(path);
    if (!stamp) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (!openStore()) return std::nullopt;
    Statement select(db_, "SELECT bpm, first_beat_s, musical_key, lufs, duration_s, audible_end_s "
                          "FROM track_analysis "
                          "WHERE path = ?1 AND size_bytes = ?2 AND modified_ns = ?3 AND version = ?4");
    if (!select) return std::nullopt;
    sqlite3_bind_text(select.get(), 1, path.c_str(), int(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(select.get(), 2, stamp->sizeBytes);
    sqlite3_bind_int64(select.get(), 3, stamp->modifiedNs);
    sqlite3_bind_int(select.get(), 4, kAnalysisVersion);
    // A changed size, a changed time or an older version all match no row, and the file reads as
    // not analysed.
    if (sqlite3_step(select.get()) != SQLITE_ROW) return std::nullopt;
    TrackAnalysis track;
    track.bpm = sqlite3_column_double(select.get(), 0);
    track.firstBeatS = sqlite3_column_double(select.get(), 1);
    track.key = sqlite3_column_int(select.get(), 2);
    track.lufs = sqlite3_column_double(select.get(), 3);
    track.durationS = sqlite3_column_double(select.get(), 4);
    track.audibleEndS = sqlite3_column_double(select.get(), 5);
    return track;
}

// The stamp comes from the caller, so a file changed while it was being analysed keeps its earlier
// stamp and misses on its next find.
bool AnalysisCache::store(const std::string& path, const FileStamp& stamp, const TrackAnalysis& track) {
    std::lock_guard lock(mutex_);
    if (!openStore()) return false;
    Statement insert(db_, "INSERT OR REPLACE INTO track_analysis (path, size_bytes, modified_ns, "
                          "version, bpm, first_beat_s, musical_key, lufs, duration_s, audible_end_s) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!insert) return false;
    sqlite3_bind_text(insert.get(), 1, path.c_str(), int(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), 2, stamp.sizeBytes);
    sqlite3_bind_int64(insert.get(), 3, stamp.modifiedNs);
    sqlite3_bind_int(insert.get(), 4, kAnalysisVersion);
    sqlite3_bind_double(insert.get(), 5, track.bpm);
    sqlite3_bind_double(insert.get(), 6, track.firstBeatS);
    sqlite3_bind_int(insert.get(), 7, track.key);
    sqlite3_bind_double(insert.get(), 8, track.lufs);
    sqlite3_bind_double(insert.get(), 9, track.durationS);
    sqlite3_bind_double(insert.get(), 10, track.audibleEndS);
    // Only SQLITE_DONE counts as written; a busy store that outlasts the timeout returns false.
    return sqlite3_step(insert.get()) == SQLITE_DONE;
}

} // namespace corvala::analysis
