// Kept preferences: a value read every frame is read from the store again after any change of
// the store, whoever made it, and each engine keeps the value of its own store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/EngineContext.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::EngineContext;
using platform::KeptPref;
using platform::PreferenceStore;

const KeptPref KEPT{"kept", -1};

platform::ContextSettings SettingsFor(const std::string& dataDir) {
    platform::ContextSettings settings;
    settings.dataDir = dataDir;
    return settings;
}

/// Every kind of change, on both stores; each is read once before it, so the copy is warm.
TEST(KeptPref, EveryChangeOfTheStoreIsSeenAtTheNextRead) {
    const struct {
        const char* change;
        std::function<void(PreferenceStore&)> apply;
        std::int32_t seen;
    } cases[] = {
        {"a write", [](PreferenceStore& s) { s.Set("kept", 5); }, 5},
        {"a write through the game's facade",
         [](PreferenceStore&) { platform::PlayerPrefs::SetInt("kept", 6); }, 6},
        {"a raise", [](PreferenceStore& s) { s.SetMax("kept", 9); }, 9},
        {"a raise that keeps the value", [](PreferenceStore& s) { s.SetMax("kept", 1); }, 3},
        {"a removal", [](PreferenceStore& s) { s.Remove("kept"); }, -1},
        {"clearing", [](PreferenceStore& s) { s.Clear(); }, -1},
        {"a write of another key", [](PreferenceStore& s) { s.Set("other", 8); }, 3},
    };
    for (bool sqlite : {false, true}) {
        for (const auto& c : cases) {
            testing_support::TempDir dir;
            std::unique_ptr<PreferenceStore> store =
                sqlite ? platform::SqlitePreferenceStore::Open(dir.Path())
                       : std::make_unique<platform::MemoryPreferenceStore>();
            EngineContext context(SettingsFor(dir.Path()));
            context.Provide<PreferenceStore>(store.get());
            store->Set("kept", 3);
            ASSERT_EQ(KEPT.Get(), 3);
            c.apply(*store);
            EXPECT_EQ(KEPT.Get(), c.seen) << c.change << (sqlite ? " (file)" : " (memory)");
        }
    }
}

TEST(KeptPref, EachEngineReadsItsOwnStore) {
    testing_support::TempDir dir;
    platform::MemoryPreferenceStore first;
    first.Set("kept", 1);
    EngineContext outer(SettingsFor(dir.Path()));
    outer.Provide<PreferenceStore>(&first);
    EXPECT_EQ(KEPT.Get(), 1);
    {
        platform::MemoryPreferenceStore second;
        second.Set("kept", 2);
        EngineContext inner(SettingsFor(dir.Path()));
        inner.Provide<PreferenceStore>(&second);
        EXPECT_EQ(KEPT.Get(), 2);
    }
    EXPECT_EQ(KEPT.Get(), 1) << "the engine that read 1 still reads its own store";

    // A store put in the place of another, with as many writes, is still another store.
    auto replaced = std::make_unique<platform::MemoryPreferenceStore>();
    replaced->Set("kept", 4);
    outer.Provide<PreferenceStore>(replaced.get());
    EXPECT_EQ(KEPT.Get(), 4);
}

}  // namespace
