// The screen size the running engine was given or last told.
#include "platform/engine/Screen.h"

#include "platform/engine/EngineContext.h"

namespace platform {

int Screen::Width() {
    return EngineContext::Running().ScreenWidth();
}
int Screen::Height() {
    return EngineContext::Running().ScreenHeight();
}

}  // namespace platform
