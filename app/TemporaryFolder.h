// A folder of the program's own for one run's data, gone with everything in it afterwards.
#pragma once

#include <string>

namespace app {

/// A fresh folder under the system's temporary folder (or under `base`), removed with its
/// content when the object goes. `Path()` is empty when none could be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix, const std::string& base = {});
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace app
