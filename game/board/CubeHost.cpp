// The registration of the board's host.
#include "game/board/CubeHost.h"

namespace game {

platform::Instance<CubeHost> CubeHost::instance;

}  // namespace game
