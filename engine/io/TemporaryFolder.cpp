#include "engine/io/TemporaryFolder.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallyfern-XXXXXX").string();
    // mkdtemp picks the unique name and creates the folder in one step, so no other process can race us.
    if (!mkdtemp(pattern.data())) {
        throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
}

std::filesystem::path TemporaryFolder::WriteFile(const std::filesystem::path& relative,
                                                 std::string_view content) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

std::string TemporaryFolder::ReadFile(const std::filesystem::path& relative) const {
    std::ifstream stream(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;  // nothing useful to do about a folder that will not go away
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
