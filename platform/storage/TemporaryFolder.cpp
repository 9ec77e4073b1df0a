// mkdtemp under the system's temporary folder, remove_all at the end.
#include "platform/storage/TemporaryFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

TemporaryFolder::TemporaryFolder(const std::string& prefix, const std::string& base) {
    std::error_code ec;
    std::filesystem::path under =
        base.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(base);
    // Only the lookup of the system folder can set `ec`; a given `base` is taken unchecked.
    if (ec) under = "/tmp";
    std::string pattern = (under / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer; on failure `path_`
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace platform
