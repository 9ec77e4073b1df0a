// The in-memory store and the facade onto the current engine's store.
#include "platform/storage/PreferenceStore.h"
#include "platform/engine/EngineContext.h"

#include <atomic>

namespace platform {

std::uint64_t PreferenceStore::NewRevision() {
    // From 1: an engine's copy of a kept preference starts at 0, read at no revision.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the atomic add alone gives each caller its own number, and no other
    // data is published through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::optional<std::int32_t> MemoryPreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::Write(std::string_view key, std::int32_t value) {
    // The map compares with std::less<>, so this search needs no std::string; one is built only
    // when the key is new.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

// An absent key takes the value as it is, even a negative one. With 50 held, 30 leaves 50 and
// returns 50, while 70 is stored and returned.
std::int32_t MemoryPreferenceStore::WriteMax(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) return values_.emplace(std::string(key), value).first->second;
    if (it->second < value) it->second = value;
    return it->second;
}

std::vector<std::pair<std::string, std::int32_t>> MemoryPreferenceStore::Entries() const {
    return {values_.begin(), values_.end()};
}

void MemoryPreferenceStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    // Remove has already taken a new revision by now, so even an absent key makes each KeptPref
    // read again once.
    if (it != values_.end()) values_.erase(it);
}

namespace {
/// An engine's copy of a kept preference, and the store revision it was read at.
struct KeptCopy {
    std::uint64_t revision = 0;
    std::int32_t value = 0;
};
}  // namespace

KeptPref::KeptPref(std::string_view key, std::int32_t defaultValue)
    : key_(key), defaultValue_(defaultValue), slot_(EngineStore::NewSlot()) {}

std::int32_t KeptPref::Get() const {
    EngineContext& engine = EngineContext::Running();
    const PreferenceStore& store = engine.Service<PreferenceStore>();
    KeptCopy& copy = engine.Store().GetOrEmplace<KeptCopy>(slot_);
    // With the store and the copy both at revision 7, the kept value is returned without a key
    // lookup. A SetInt on any key moves the store to a higher revision, and the next Get reads
    // again. A default kept for an absent key goes stale the same way.
    if (copy.revision != store.Revision()) {
        copy.value = store.GetInt(key_, defaultValue_);
        copy.revision = store.Revision();
    }
    return copy.value;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    // The engine is looked up on every call, so the answer follows whichever one is running.
    return EngineContext::Running().Service<PreferenceStore>().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    EngineContext::Running().Service<PreferenceStore>().Set(key, value);
}
std::int32_t PlayerPrefs::RaiseInt(std::string_view key, std::int32_t value) {
    return EngineContext::Running().Service<PreferenceStore>().SetMax(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return EngineContext::Running().Service<PreferenceStore>().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    EngineContext::Running().Service<PreferenceStore>().Remove(key);
}
void PlayerPrefs::DeleteAll() {
    EngineContext::Running().Service<PreferenceStore>().Clear();
}

}  // namespace platform
