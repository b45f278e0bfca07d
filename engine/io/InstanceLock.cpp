#include "engine/io/InstanceLock.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/io/Log.h"

namespace engine {
namespace {

constexpr const char* kLockFileName = "tallyfern.lock";

std::string ErrnoMessage(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& folder) : file_(folder / kLockFileName) {
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        problem_ = "cannot create the folder: " + folderError.message();
        return;
    }
    descriptor_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0) {
        problem_ = "cannot open the file: " + ErrnoMessage(errno);
        return;
    }
    int result = 0;
    do {
        result = flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        status_ = Status::Held;
        WriteOwnProcessId();
        return;
    }
    if (errno == EWOULDBLOCK) {
        status_ = Status::Busy;
        holder_ = ReadHolder();
    } else {
        problem_ = "cannot lock the file: " + ErrnoMessage(errno);
    }
    close(descriptor_);
    descriptor_ = -1;
}

InstanceLock::~InstanceLock() {
    if (descriptor_ >= 0) close(descriptor_);  // closing the last descriptor of the file releases the lock
}

// The id only helps a refused copy name the holder, so failing to write it is worth a warning, no more.
void InstanceLock::WriteOwnProcessId() {
    const std::string text = std::to_string(getpid()) + "\n";
    if (ftruncate(descriptor_, 0) != 0 ||
        pwrite(descriptor_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        Log::Warning("Cannot write the process id into {}: {}", file_.string(), ErrnoMessage(errno));
    }
}

// nullopt when the holder has not written its id yet (it truncates, then writes) or the file holds
// something else.
std::optional<pid_t> InstanceLock::ReadHolder() const {
    std::array<char, 32> buffer{};
    const ssize_t size = pread(descriptor_, buffer.data(), buffer.size(), 0);
    if (size <= 0) return std::nullopt;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(size));
    pid_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || id <= 0 || (end != text.data() + text.size() && *end != '\n'))
        return std::nullopt;
    return id;
}

}  // namespace engine
