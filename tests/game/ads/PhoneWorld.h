// The gameplay scene on the simulated phone (or the desktop), headless, with an empty board and
// steerable services: what the advertising and services tests play on.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "game/ads/AdNetworkManager.h"
#include "game/ads/AdvertinsingManager.h"
#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/play/GameplayManager.h"
#include "game/rules/Wallet.h"
#include "game/spawn/CubeSpawnController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/ServiceRecords.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedGameServices.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainScene.h"
#include "scenes/SceneList.h"
#include "tests/support/TestWorld.h"

namespace services_test {

using game::Cube;
using platform::Vec3;

struct PhoneOptions {
    bool phone = true;
    bool developer = false;
    /// Seconds the simulated network takes to load.
    double loadDelay = 0.2;
    /// Runs on the preferences before the scene is loaded.
    std::function<void(platform::PreferenceStore&)> prefs;
    /// Runs on the services before the scene is loaded.
    std::function<void(platform::Services&)> services;
};

class PhoneWorld {
public:
    explicit PhoneWorld(const PhoneOptions& o = {}) : world(Make(o)) {
        platform::Engine& e = world.Engine();
        if (auto* ads = e.GetServices().SimulatedAds()) ads->SetLoadDelay(o.loadDelay);
        if (o.services) o.services(e.GetServices());
        if (o.prefs) o.prefs(e.GetPrefs());
        scenes::SceneSettings settings;
        settings.developer = o.developer;
        scenes::RegisterScenes(e, settings);
        e.RegisterScene("Start", [](platform::Scene& s) { s.CreateObject("StartScreen"); });
        world.Load("Main");
        if (platform::SceneObject* patterns = world.Scene().Find("PatternManager"))
            patterns->SetActive(false);
        world.Frames(1);
    }

    testing_support::TestWorld world;

    platform::Services& Services() { return world.Engine().GetServices(); }
    platform::SimulatedAdNetwork& Ads() { return *Services().SimulatedAds(); }
    platform::ServiceRecords& Records() { return Services().Records(); }
    platform::PreferenceStore& Prefs() { return world.Engine().GetPrefs(); }
    game::AdvertinsingManager& Flow() { return *game::AdvertinsingManager::instance; }
    game::GameplayManager& Gameplay() { return *game::GameplayManager::instance; }
    game::CubeSpawnController& Spawner() { return *game::CubeSpawnController::instance; }

    platform::SceneObject& Named(const std::string& name) {
        platform::SceneObject* o = world.Scene().FindIncludingInactive(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    bool Shown(const std::string& name) {
        platform::SceneObject* o = world.Scene().FindIncludingInactive(name);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        return Named(name).GetBehaviour<platform::Text>()->text;
    }
    /// Clicks a button as a finger would; false when it is hidden.
    bool Click(const std::string& name) {
        platform::SceneObject* o = world.Scene().Find(name);
        return o && o->GetBehaviour<platform::Button>()->Click();
    }

    /// Two cubes of `half` on the board, touching, as a thrown one meets a resting one: the
    /// merge doubles one of them.
    void Merge(int half) {
        Cube& a = Place(half, {0, 0, 6});
        Cube& b = Place(half, {0, 0, 6 + scenes::field::CUBE_SIZE});
        platform::ObjectRef<platform::SceneObject> ao(a.Object()), bo(b.Object());
        a.OnCollisionEnter({bo, 20, {}});
        if (b.Object().ActiveInHierarchy()) b.OnCollisionEnter({ao, 20, {}});
    }

    Cube& Place(int value, Vec3 at) {
        if (at.y == 0) at.y = scenes::field::CUBE_SIZE / 2 + 0.01f;
        platform::SceneObject& o = game::Pool_Manager::instance->GetCube(
            at, platform::Quat::Identity(), false, Cube::Type::NORMAL);
        Cube& c = *o.GetBehaviour<Cube>();
        c.SetValue(value);
        Spawner().JoinBoard(o);
        return c;
    }

    /// The power-up count the reward would pay into, by the type the window offers.
    int OfferedCount() {
        switch (Flow().type) {
            case Cube::Type::BOMB:
                return game::Wallet::Count(game::Wallet::PowerUp::BOMB);
            case Cube::Type::HEART:
                return game::Wallet::Count(game::Wallet::PowerUp::HEART);
            case Cube::Type::TORNADO:
                return game::Wallet::Count(game::Wallet::PowerUp::TORNADO);
            default:
                return -1;
        }
    }

private:
    static testing_support::TestWorld Make(const PhoneOptions& o) {
        testing_support::TestWorld::Options w;
        w.platform =
            o.phone ? platform::RuntimePlatform::Android : platform::RuntimePlatform::Desktop;
        return testing_support::TestWorld(std::move(w));
    }
};

}  // namespace services_test
