// The desktop's advertising network.
#include "platform/services/DesktopAdNetwork.h"

namespace platform {

std::string DesktopAdNetwork::LogTag() const {
    return "[Ads]";
}

}  // namespace platform
