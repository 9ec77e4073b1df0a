// A JSON object the game fills for automation answers, without exposing a JSON library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One JSON object under construction. Setting a key twice keeps the last value.
class DriveObject {
public:
    DriveObject();
    ~DriveObject();
    DriveObject(DriveObject&&) noexcept;
    DriveObject& operator=(DriveObject&&) noexcept;
    DriveObject(const DriveObject&);
    DriveObject& operator=(const DriveObject&);

    DriveObject& Set(std::string_view key, bool value);
    DriveObject& Set(std::string_view key, int value);
    DriveObject& Set(std::string_view key, std::int64_t value);
    DriveObject& Set(std::string_view key, double value);
    DriveObject& Set(std::string_view key, std::string_view value);
    DriveObject& Set(std::string_view key, const char* value);
    DriveObject& Set(std::string_view key, const DriveObject& value);
    DriveObject& Set(std::string_view key, const std::vector<DriveObject>& values);
    DriveObject& Set(std::string_view key, const std::vector<double>& values);
    DriveObject& SetNull(std::string_view key);

    /// Compact JSON text, one line.
    std::string Dump() const;

    struct Impl;
    Impl& GetImpl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
