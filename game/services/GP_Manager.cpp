// Sign-in to the game-services client.
#include "game/services/GP_Manager.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/Services.h"

namespace game {

// Start claims the shared instance, prepares the client and asks for a sign-in. The answer sets
// the connection flag, and a refusal also starts a routine that checks the client once per frame
// until it is authenticated or the wait runs out.
platform::Instance<GP_Manager> GP_Manager::instance;

void GP_Manager::Start() {
    // An empty `instance`, or one already naming this object, goes on; a second manager stops
    // here, before it touches the client.
    if (instance && instance.Get() != this) return;
    instance = this;
    Object().SetSurvivesSceneChange(true);
    platform::GameServicesClient& client = GetEngine().Service<platform::Services>().Games();
    client.Initialise();
    client.SetDebugLog(true);
    client.Activate();
    SignInToGooglePlayService();
}

void GP_Manager::SignInToGooglePlayService() {
    // The answer may arrive after this object is gone, so the callback holds a reference it can
    // test, not a bare `this`.
    platform::ObjectRef<GP_Manager> self(this);
    GetEngine().Service<platform::Services>().Games().Authenticate(
        [self](bool success, const std::string& message) {
            GP_Manager* me = self.Get();
            if (!me) return;
            me->isConnectedToGooglePlayServices = success;
            if (success) {
                platform::Log::Info("Sign in success");
                return;
            }
            platform::Log::Info("Sign in failed: pas to corutine: " + message);
            me->StartRoutine(me->WaitForAuthentication());
        });
}

platform::Routine GP_Manager::WaitForAuthentication() {
    const double start = platform::Time::Now();
    platform::GameServicesClient& client = GetEngine().Service<platform::Services>().Games();
    while (!client.IsAuthenticated() &&
           platform::Time::Now() - start <= AuthenticationWaitTimeSeconds)
        co_await platform::NextFrame();
    platform::Log::Info(client.IsAuthenticated() ? "Sign in success" : "Sign in failed: ");
}

}  // namespace game
