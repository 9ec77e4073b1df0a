// The in-memory store and the facade onto the current engine's store.
#include "platform/storage/PreferenceStore.h"

#include "platform/engine/Engine.h"

namespace platform {

std::optional<std::int32_t> MemoryPreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, std::int32_t value) {
    values_[std::string(key)] = value;
}

std::int32_t MemoryPreferenceStore::SetMax(std::string_view key, std::int32_t value) {
    auto [it, added] = values_.try_emplace(std::string(key), value);
    if (!added && it->second < value) it->second = value;
    return it->second;
}

void MemoryPreferenceStore::Remove(std::string_view key) {
    values_.erase(std::string(key));
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Engine::Current().GetPrefs().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Engine::Current().GetPrefs().Set(key, value);
}
std::int32_t PlayerPrefs::RaiseInt(std::string_view key, std::int32_t value) {
    return Engine::Current().GetPrefs().SetMax(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Engine::Current().GetPrefs().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Engine::Current().GetPrefs().Remove(key);
}
void PlayerPrefs::DeleteAll() {
    Engine::Current().GetPrefs().Clear();
}

}  // namespace platform
