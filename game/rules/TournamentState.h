// Whether the player joined this week's tournament and whether its result is in: one owner, kept
// in the preference store.
#pragma once

namespace game {

/// Read and written straight through the running engine's preference store, never cached.
class TournamentState {
public:
    /// The player joined the running tournament (set by joining, cleared by its result).
    static bool Joined();
    static void SetJoined(bool value);
    /// This week's result is in; cleared on the first count-down before the next Friday.
    static bool Finished();
    static void SetFinished(bool value);
};

}  // namespace game
