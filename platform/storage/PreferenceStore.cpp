// The in-memory store and the facade onto the current engine's store.
#include "platform/storage/PreferenceStore.h"
#include "platform/engine/EngineContext.h"

#include <algorithm>

namespace platform {

std::optional<std::int32_t> MemoryPreferenceStore::Get(std::string_view key) const {
    // The map hashes std::string only, so the view is copied into a string for the lookup.
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, std::int32_t value) {
    values_[std::string(key)] = value;
}

std::int32_t MemoryPreferenceStore::SetMax(std::string_view key, std::int32_t value) {
    // An absent key takes `value` as it is, even a negative one: -5 on a new key stores -5, not 0.
    // With 50 held, 30 leaves 50 and 80 replaces it.
    auto [it, added] = values_.try_emplace(std::string(key), value);
    if (!added && it->second < value) it->second = value;
    return it->second;
}

std::vector<std::pair<std::string, std::int32_t>> MemoryPreferenceStore::Entries() const {
    std::vector<std::pair<std::string, std::int32_t>> out(values_.begin(), values_.end());
    // The hash map has no order of its own; pairs compare by key first, and keys are unique, so
    // values never decide the order.
    std::sort(out.begin(), out.end());
    return out;
}

void MemoryPreferenceStore::Remove(std::string_view key) {
    values_.erase(std::string(key));
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    // The store is looked up on every call, so no reference outlives an engine change. A stored 0
    // comes back as 0, not as `defaultValue`.
    return EngineContext::Running().Service<PreferenceStore>().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    EngineContext::Running().Service<PreferenceStore>().Set(key, value);
}
std::int32_t PlayerPrefs::RaiseInt(std::string_view key, std::int32_t value) {
    // One SetMax call, because GetInt followed by SetInt could overwrite a higher score that
    // another process has saved.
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
