// The registration of the advertising flow.
#include "game/play/Advertising.h"

namespace game {

platform::Instance<Advertising> Advertising::instance;

}  // namespace game
