// The contact rules of the board.
#include "game/board/ContactRules.h"

namespace game {

// Chooses the rule from the first cube's side, so the order of arguments matters: a heavy cube
// meeting a player cube gives HEAVY_HIT, while the player cube meeting the heavy one only compares
// values.
ContactRule DecideContact(CubeFacts self, CubeFacts other) {
    switch (self.type) {
        case Cube::Type::NORMAL:
        case Cube::Type::PLAYER:
            // Only the values count here, not the other cube's type: 8 against 8 merges, 8 against
            // 16 does nothing.
            return self.value == other.value ? ContactRule::MERGE : ContactRule::NONE;
        case Cube::Type::BOMB:
            return ContactRule::BOMB;
        case Cube::Type::HEART:
            return other.type == Cube::Type::HEAVY ? ContactRule::HEART_ON_HEAVY
                                                   : ContactRule::HEART;
        case Cube::Type::TORNADO:
            return ContactRule::TORNADO;
        case Cube::Type::HEAVY:
            return other.type == Cube::Type::PLAYER ? ContactRule::HEAVY_HIT : ContactRule::NONE;
    }
    return ContactRule::NONE;
}

}  // namespace game
