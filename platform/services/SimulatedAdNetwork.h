// An advertising network that plays through on the desktop as a phone's would.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/MainThreadQueue.h"

namespace platform {

/// Interstitials, rewarded advertisements and the banner load `LoadDelay()` seconds of game
/// time after initialisation (and again after each full-screen advertisement closes). A shown
/// advertisement covers the screen until its close control is used; closing a rewarded one
/// earns the reward. Events arrive on a later frame than their cause. Tests steer it: the load
/// delay, loads that never succeed, an error in place of a show, a rewarded advertisement closed
/// before it earns its reward.
class SimulatedAdNetwork : public AdNetwork {
public:
    static constexpr double DEFAULT_LOAD_DELAY = 1.5;

    /// Without an application key the network initialises but never loads, as the real one.
    explicit SimulatedAdNetwork(std::string appKey) : appKey_(std::move(appKey)) {}

    void Initialise() override;
    void SetConsent(bool granted) override { consent_ = granted; }
    void ShowBanner(BannerPlacement placement) override;
    bool IsInterstitialLoaded() const override;
    bool IsRewardedLoaded() const override;
    void ShowInterstitial() override;
    void ShowRewarded() override;
    void SetHandler(AdFormat format, AdEventHandler handler) override;
    AdScreen Screen() const override;
    void CloseAd() override;
    std::string LogTag() const override;
    void Pump(double now, std::uint64_t frame) override;

    void SetLoadDelay(double seconds) { loadDelay_ = seconds; }
    double LoadDelay() const { return loadDelay_; }
    /// While set, nothing finishes loading.
    void SetLoadFails(bool fails) { loadFails_ = fails; }
    /// While set, a show call answers with an error event and shows nothing.
    void SetShowFails(bool fails) { showFails_ = fails; }
    /// When clear, closing a rewarded advertisement sends no reward event.
    void SetGrantsReward(bool grants) { grantsReward_ = grants; }
    bool Consent() const { return consent_; }
    BannerPlacement Placement() const { return placement_; }

private:
    struct Slot {
        bool loading = false;
        bool loaded = false;
        double readyAt = 0;
    };
    Slot& SlotOf(AdFormat f) { return slots_[static_cast<std::size_t>(f)]; }
    const Slot& SlotOf(AdFormat f) const { return slots_[static_cast<std::size_t>(f)]; }
    void StartLoad(AdFormat format);
    void Show(AdFormat format);
    void Send(AdFormat format, AdEventType type, std::string error = {});

    std::string appKey_;
    std::array<Slot, 3> slots_{};
    std::array<AdEventHandler, 3> handlers_{};
    MainThreadQueue events_;
    std::optional<AdFormat> fullScreen_;
    BannerPlacement placement_ = BannerPlacement::Default;
    double now_ = 0;
    double loadDelay_ = DEFAULT_LOAD_DELAY;
    bool initialised_ = false;
    bool consent_ = false;
    bool bannerWanted_ = false;
    bool bannerShown_ = false;
    bool loadFails_ = false;
    bool showFails_ = false;
    bool grantsReward_ = true;
};

}  // namespace platform
