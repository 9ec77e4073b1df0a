// What the game asks of an advertising network, and the events it answers with.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEventType { Error, Opened, Closed, Reward };

/// One event of the network, delivered on the main thread on a later frame than the call that
/// caused it. `error` is the text form of the event's error object (empty when there is none).
struct AdEvent {
    AdFormat format = AdFormat::Banner;
    AdEventType type = AdEventType::Opened;
    std::string error;
};

using AdEventHandler = std::function<void(const AdEvent&)>;

/// Where a banner goes: the network's own default, or the bottom edge.
enum class BannerPlacement { Default, Bottom };

/// What the network draws over the game right now.
struct AdScreen {
    bool banner = false;
    /// The full-screen advertisement on show, if any.
    std::optional<AdFormat> fullScreen;
};

/// The advertising mediation network. Its keys come from its own configuration, not from the
/// calls. Main thread only.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Starts loading advertisements in the background.
    virtual void Initialise() = 0;
    virtual void SetConsent(bool granted) = 0;
    virtual void ShowBanner(BannerPlacement placement) = 0;
    /// True when a show call would display an advertisement of that kind now.
    virtual bool IsInterstitialLoaded() const = 0;
    virtual bool IsRewardedLoaded() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
    /// The one handler of `format`'s events; a later call replaces it, an empty one drops them.
    virtual void SetHandler(AdFormat format, AdEventHandler handler) = 0;

    virtual AdScreen Screen() const = 0;
    /// The close control of the full-screen advertisement; nothing when none is shown.
    virtual void CloseAd() = 0;
    /// The network's bracketed tag that begins its log lines.
    virtual std::string LogTag() const = 0;

    /// Called once a frame on the main thread: loads finish and due events are delivered.
    virtual void Pump(double now, std::uint64_t frame) = 0;
};

}  // namespace platform
