#pragma once
// TemporaryFolder: a fresh, empty folder under the system temp dir, removed with its content on destruction.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// For tests and scratch work. The name is unique across processes, so parallel test runs never share one.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Writes a file below the folder (creating folders on the way) and returns its full path.
    std::filesystem::path WriteFile(const std::filesystem::path& relative, std::string_view content) const;
    // A file's bytes (an absolute path works too); empty when it cannot be read.
    std::string ReadFile(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine
