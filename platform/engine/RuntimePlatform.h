// Which kind of device the game runs on.
#pragma once

namespace platform {

/// Where the game runs; services that exist only on the phone check it.
enum class RuntimePlatform { Desktop, Android };

}  // namespace platform
