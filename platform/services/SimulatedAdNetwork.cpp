// The simulated advertising network.
#include "platform/services/SimulatedAdNetwork.h"

#include "platform/engine/Log.h"

namespace platform {

// Plays an advertising network through from a per-format load state and the clock last given to
// Pump. Starting a load only notes when it is due; Pump marks it loaded, opens a wanted banner and
// delivers queued events. A full-screen show uses up its load, and CloseAd starts the next one for
// that format, so a steady Pump is what moves everything forward.
void SimulatedAdNetwork::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    if (appKey_.empty()) {
        Log::Info(LogTag() + " No application key is configured; no advertisement will load");
        return;
    }
    StartLoad(AdFormat::Banner);
    StartLoad(AdFormat::Interstitial);
    StartLoad(AdFormat::Rewarded);
}

void SimulatedAdNetwork::StartLoad(AdFormat format) {
    Slot& s = SlotOf(format);
    s.loading = true;
    s.loaded = false;
    // Counts from the last Pump, not the real time: with now_ at 10.0 and a delay of 1.5, the load
    // finishes in the first Pump at 11.5 or later.
    s.readyAt = now_ + loadDelay_;
}

void SimulatedAdNetwork::ShowBanner(BannerPlacement placement) {
    placement_ = placement;
    // The wish is kept, so Pump opens the banner whenever its load finishes.
    bannerWanted_ = true;
    if (!initialised_) Send(AdFormat::Banner, AdEventType::Error, "The network is not initialised");
}

bool SimulatedAdNetwork::IsInterstitialLoaded() const {
    return SlotOf(AdFormat::Interstitial).loaded && !fullScreen_;
}

bool SimulatedAdNetwork::IsRewardedLoaded() const {
    return SlotOf(AdFormat::Rewarded).loaded && !fullScreen_;
}

void SimulatedAdNetwork::ShowInterstitial() {
    Show(AdFormat::Interstitial);
}

void SimulatedAdNetwork::ShowRewarded() {
    Show(AdFormat::Rewarded);
}

void SimulatedAdNetwork::Show(AdFormat format) {
    // These refusals come before the slot is touched, so a loaded advertisement stays loaded for
    // the next try.
    if (showFails_) return Send(format, AdEventType::Error, "The advertisement failed to show");
    if (fullScreen_) return Send(format, AdEventType::Error, "An advertisement is already shown");
    Slot& s = SlotOf(format);
    if (!s.loaded) return Send(format, AdEventType::Error, "No advertisement is loaded");
    s.loaded = false;
    s.loading = false;
    fullScreen_ = format;
    Send(format, AdEventType::Opened);
}

void SimulatedAdNetwork::CloseAd() {
    if (!fullScreen_) return;
    const AdFormat format = *fullScreen_;
    // Cleared before the events are queued, so the screen already counts as free when a handler
    // runs.
    fullScreen_.reset();
    if (format == AdFormat::Rewarded && grantsReward_) Send(format, AdEventType::Reward);
    Send(format, AdEventType::Closed);
    StartLoad(format);
}

void SimulatedAdNetwork::SetHandler(AdFormat format, AdEventHandler handler) {
    handlers_[static_cast<std::size_t>(format)] = std::move(handler);
}

AdScreen SimulatedAdNetwork::Screen() const {
    return {bannerShown_, fullScreen_};
}

std::string SimulatedAdNetwork::LogTag() const {
    return "[Ads]";
}

void SimulatedAdNetwork::Send(AdFormat format, AdEventType type, std::string error) {
    // The handler is looked up when the event is delivered, so one registered meanwhile gets it.
    events_.Post([this, format, type, error = std::move(error)] {
        if (const AdEventHandler& h = handlers_[static_cast<std::size_t>(format)])
            h(AdEvent{format, type, error});
    });
}

void SimulatedAdNetwork::Pump(double now, std::uint64_t frame) {
    now_ = now;
    // While loads fail the slots stay loading with their old due time, so overdue ones finish in
    // the first Pump after the setting is cleared.
    if (!loadFails_) {
        for (Slot& s : slots_) {
            if (s.loading && now >= s.readyAt) {
                s.loading = false;
                s.loaded = true;
            }
        }
    }
    if (bannerWanted_ && !bannerShown_ && SlotOf(AdFormat::Banner).loaded) {
        bannerShown_ = true;
        Send(AdFormat::Banner, AdEventType::Opened);
    }
    events_.Pump(frame);
}

}  // namespace platform
