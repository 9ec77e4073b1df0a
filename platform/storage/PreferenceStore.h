// The persistent preference store: text keys to 32-bit integers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

/// A map from any text key (blanks, quotes, any bytes) to a 32-bit integer that survives
/// restarts of the game. A write is handed to storage before it returns; nobody needs to flush.
/// Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::optional<std::int32_t> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, std::int32_t value) = 0;
    /// Stores `value` unless the store already holds more under `key`, and returns what it holds
    /// afterwards. The comparison is made where the value is kept, so a best score can never go
    /// down, whatever this copy of the game read at start.
    virtual std::int32_t SetMax(std::string_view key, std::int32_t value) = 0;
    /// Removing an absent key is harmless.
    virtual void Remove(std::string_view key) = 0;
    /// Removes every key.
    virtual void Clear() = 0;
    /// Every key with its value, ordered by key (for tools and scripts that show the store).
    virtual std::vector<std::pair<std::string, std::int32_t>> Entries() const = 0;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const {
        return Get(key).value_or(defaultValue);
    }
    bool HasKey(std::string_view key) const { return Get(key).has_value(); }
};

/// For tests, and for a run whose preference file cannot be used: lives as long as the object.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<std::int32_t> Get(std::string_view key) const override;
    void Set(std::string_view key, std::int32_t value) override;
    std::int32_t SetMax(std::string_view key, std::int32_t value) override;
    void Remove(std::string_view key) override;
    void Clear() override { values_.clear(); }
    std::vector<std::pair<std::string, std::int32_t>> Entries() const override;

private:
    std::unordered_map<std::string, std::int32_t> values_;
};

/// The current engine's preference store, as the game's code reads it.
class PlayerPrefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    /// Raises the value under `key` to `value` if it is lower; returns the value held.
    static std::int32_t RaiseInt(std::string_view key, std::int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace platform
