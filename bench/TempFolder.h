// A fresh folder under the system's temporary folder for one benchmark run, removed with it.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace bench {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ =
            (std::filesystem::temp_directory_path() / ("mergelane-bench-" + std::to_string(rd())))
                .string();
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
