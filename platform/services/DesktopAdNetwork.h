// The advertising network where there is none: nothing ever loads.
#pragma once

#include "platform/services/AdNetwork.h"

namespace platform {

/// Every call is accepted and nothing follows: no advertisement loads, no banner shows and no
/// event is ever sent.
class DesktopAdNetwork : public AdNetwork {
public:
    void Initialise() override {}
    void SetConsent(bool) override {}
    void ShowBanner(BannerPlacement) override {}
    bool IsInterstitialLoaded() const override { return false; }
    bool IsRewardedLoaded() const override { return false; }
    void ShowInterstitial() override {}
    void ShowRewarded() override {}
    void SetHandler(AdFormat, AdEventHandler) override {}
    AdScreen Screen() const override { return {}; }
    void CloseAd() override {}
    std::string LogTag() const override;
    void Pump(double, std::uint64_t) override {}
};

}  // namespace platform
