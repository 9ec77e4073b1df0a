// The JSON behind a DriveObject; included only by .cpp files of the headless layer.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/headless/DriveObject.h"

namespace platform {

struct DriveObject::Impl {
    nlohmann::json json = nlohmann::json::object();
};

}  // namespace platform
