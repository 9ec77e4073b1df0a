// The back key (Escape on a keyboard, the phone's back button): one screen back.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/PerEngine.h"

namespace platform {
class SceneObject;
}

namespace game {

/// On the back key, closes the first open panel of `panels`; with none open, leaves the screen
/// the way `action` says. A press while a scene change fades is kept until the fade has gone,
/// and then goes back from the screen the fade led to.
class BackKeyManager : public platform::Behaviour {
public:
    enum class Action {
        /// The start screen: the game ends.
        QUIT,
        /// The skins screen: straight back to the start screen.
        LOAD_START,
        /// A game: home, as the home button goes (an interstitial may come first).
        HOME,
    };

    Action action = Action::QUIT;
    /// Panels a back press closes before it leaves the screen, topmost first.
    std::vector<platform::ObjectRef<platform::SceneObject>> panels;

    void Update() override;
    /// What one back press does (kept for later while a fade runs).
    void Back();

private:
    /// A press made during a fade; per engine, so it outlives the scene the fade leaves.
    static platform::PerEngine<bool> pending;
};

}  // namespace game
