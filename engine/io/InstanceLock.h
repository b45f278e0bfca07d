#pragma once
// InstanceLock: keeps a second copy of the game off a data folder that a running copy is using.

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace engine {

// Each copy of the game holds the player's data in memory and writes it through at every change, so two
// copies on one folder would overwrite each other's progress. The lock is an exclusive flock(2) on
// "<folder>/tallyfern.lock", tried once without waiting and held for the object's life. The system drops
// it when the process ends in any way, SIGKILL included, so a crashed copy never blocks the next start.
// The file stays behind: unlinking it would let a newcomer lock a fresh file while an older copy still
// holds the unlinked one. flock belongs to the open file, not the process, so a second lock on the same
// folder is refused within one process too. Main thread only.
class InstanceLock {
public:
    enum class Status {
        Held,    // this object holds the lock
        Busy,    // another holder has it
        Failed,  // the file cannot be created or locked (read-only folder, no lock support): see Problem()
    };

    // Creates the folder and the file when missing; the holder's process id is written into the file so
    // that a refused copy can name it.
    explicit InstanceLock(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Status GetStatus() const { return status_; }
    const std::filesystem::path& File() const { return file_; }
    // Busy: the holder's process id, when it had written it. Otherwise nullopt.
    std::optional<pid_t> Holder() const { return holder_; }
    // Failed: why, in words. Otherwise empty.
    const std::string& Problem() const { return problem_; }

private:
    void WriteOwnProcessId();
    std::optional<pid_t> ReadHolder() const;

    std::filesystem::path file_;
    int descriptor_ = -1;
    Status status_ = Status::Failed;
    std::optional<pid_t> holder_;
    std::string problem_;
};

}  // namespace engine
