// A folder of the program's own for one run's data (a replay, a simulated game, a test, a
// benchmark), gone with everything in it afterwards.
#pragma once

#include <string>

namespace platform {

/// A fresh folder under the system's temporary folder (or under `base`), removed with its
/// content when the object goes. `Path()` is empty when none could be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix, const std::string& base = {});
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }
    /// Path of a file inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace platform
