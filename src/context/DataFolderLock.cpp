/*
 * Takes a lock file in the data folder at once, without waiting. On failure it keeps a message for
 * the user that tells another running instance apart from a folder that cannot be locked.
 */
#include "context/DataFolderLock.h"

#include <QLockFile>
#include <QString>

#include <filesystem>

namespace corvala::context {

DataFolderLock::DataFolderLock(const std::string& dataRoot) {
    std::error_code error;
    std::filesystem::create_directories(dataRoot, error);
    file_ = std::make_unique<QLockFile>(QString::fromStdString(dataRoot + "/" + kLockFileName));
    // Held for the program's whole life: only a dead owner makes the lock stale, never its age.
    file_->setStaleLockTime(0);
    // A timeout of 0 returns at once instead of blocking start-up.
    held_ = file_->tryLock(0);
    if (held_) return;
    // Another process holds the lock, and its process id is read from the lock file for the
    // message.
    if (file_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        file_->getLockInfo(&pid, &host, &application);
        refusal_ = "The data folder " + dataRoot + " is in use by another Corvala (process " +
                   std::to_string(pid) + "). Close it first.";
    } else {
        refusal_ = "The data folder " + dataRoot + " cannot be locked: check that it exists and " +
                   "that you may write to it.";
    }
}

DataFolderLock::~DataFolderLock() = default;

} // namespace corvala::context
