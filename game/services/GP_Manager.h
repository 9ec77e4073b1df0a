// Signs the player in to the game-services client when the game starts.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"

namespace game {

/// Lives for the whole run: the first one marks its object to survive scene changes and signs
/// in; a later copy (its scene loaded again) leaves the client alone, so the client's answer is
/// bound to one object only.
class GP_Manager : public platform::Behaviour {
public:
    static platform::Instance<GP_Manager> instance;
    /// How long the wait after a failed answer watches for a sign-in made elsewhere.
    static constexpr float AuthenticationWaitTimeSeconds = 10.0f;

    /// True once a sign-in answer said yes; false again after one that said no.
    bool isConnectedToGooglePlayServices = false;

    void Start() override;

    /// Asks the client for an interactive sign-in; the answer arrives on a later frame.
    void SignInToGooglePlayService();

private:
    platform::Routine WaitForAuthentication();
};

}  // namespace game
