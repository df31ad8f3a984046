#pragma once
// One program per data folder. Two at once would each keep their own catalog in memory and
// overwrite the other's saves, so the second one must refuse to start. The lock is a file in the
// data folder holding the owner's process id; a lock left by a program that crashed is taken
// over. User-interface thread only.

#include <memory>
#include <string>

class QLockFile;

namespace corvala::context {

class DataFolderLock {
  public:
    // Locks `dataRoot` (creating it when missing); check held() before touching the folder.
    explicit DataFolderLock(const std::string& dataRoot);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return held_; }
    // Why the lock is not held, for the user.
    const std::string& refusal() const { return refusal_; }

  private:
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
    std::string refusal_;
};

inline constexpr const char* kLockFileName = "corvala.lock";

} // namespace corvala::context
