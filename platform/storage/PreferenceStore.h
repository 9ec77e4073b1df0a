// The persistent preference store: text keys to 32-bit integers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A map from any text key (blanks, quotes, any bytes) to a 32-bit integer that survives
/// restarts of the game. A write is handed to storage before it returns; nobody needs to flush.
/// Main thread only.
class PreferenceStore {
public:
    PreferenceStore() : revision_(NewRevision()) {}
    virtual ~PreferenceStore() = default;
    virtual std::optional<std::int32_t> Get(std::string_view key) const = 0;
    void Set(std::string_view key, std::int32_t value) {
        revision_ = NewRevision();
        Write(key, value);
    }
    /// Stores `value` unless the store already holds more under `key`, and returns what it holds
    /// afterwards. The comparison is made where the value is kept, so a best score can never go
    /// down, whatever this copy of the game read at start.
    std::int32_t SetMax(std::string_view key, std::int32_t value) {
        revision_ = NewRevision();
        return WriteMax(key, value);
    }
    /// Removing an absent key is harmless.
    void Remove(std::string_view key) {
        revision_ = NewRevision();
        Delete(key);
    }
    /// Removes every key.
    void Clear() {
        revision_ = NewRevision();
        DeleteAll();
    }
    /// Every key with its value, ordered by key (for tools and scripts that show the store).
    virtual std::vector<std::pair<std::string, std::int32_t>> Entries() const = 0;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const {
        return Get(key).value_or(defaultValue);
    }
    bool HasKey(std::string_view key) const { return Get(key).has_value(); }

    /// Changes with every write, removal and clearing, whoever makes it: a value read while the
    /// revision was the same is still the stored one (see KeptPref). No two stores of the process
    /// ever show the same revision, so a reader never takes one store's value for another's.
    std::uint64_t Revision() const { return revision_; }

protected:
    virtual void Write(std::string_view key, std::int32_t value) = 0;
    virtual std::int32_t WriteMax(std::string_view key, std::int32_t value) = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

private:
    /// A number no store of this process has had. Safe from any thread.
    static std::uint64_t NewRevision();

    std::uint64_t revision_;
};

/// For tests, and for a run whose preference file cannot be used: lives as long as the object.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<std::int32_t> Get(std::string_view key) const override;
    std::vector<std::pair<std::string, std::int32_t>> Entries() const override;

protected:
    void Write(std::string_view key, std::int32_t value) override;
    std::int32_t WriteMax(std::string_view key, std::int32_t value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }

private:
    /// Ordered, and searched by the key's text without making a string of it.
    std::map<std::string, std::int32_t, std::less<>> values_;
};

/// One preference that its owner reads often (every frame): the engine's store is asked again
/// only after something has been written to it, by anyone, since the last read. Declared once,
/// with its key (text that lasts as long as the program, such as a literal), where a process-wide
/// constant would be; each engine keeps its own copy of the value, as it has its own store.
class KeptPref {
public:
    KeptPref(std::string_view key, std::int32_t defaultValue);
    KeptPref(const KeptPref&) = delete;
    KeptPref& operator=(const KeptPref&) = delete;

    /// The value under the key in the current engine's store, or the default.
    std::int32_t Get() const;

private:
    std::string_view key_;
    std::int32_t defaultValue_;
    std::size_t slot_;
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
