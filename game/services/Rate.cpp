// The rate prompt.
#include "game/services/Rate.h"

#include "game/rules/GamePrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Image.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {

// An unlit star is its own shape faded out, a lit one its full gold: a black tint would read as
// a hole, not as a star still to be given.
constexpr platform::Color UNLIT{1, 1, 1, 0.28f};

void ColourStars(const std::vector<platform::ObjectRef<platform::Image>>& stars, int lit) {
    int i = 0;
    for (const auto& ref : stars) {
        if (platform::Image* star = ref.Get())
            star->color = i < lit ? platform::Color::White() : UNLIT;
        ++i;
    }
}

}  // namespace

void Rate::Start() {
    ColourStars(rateStars, 0);
}

void Rate::RateStar(int rate) {
    ColourStars(rateStars, rate);
    if (rate <= 4) activeThanks = true;
}

void Rate::ButtonRate() {
    if (activeThanks) {
        if (platform::SceneObject* thanks = rateThanks.Get()) thanks->SetActive(true);
    } else {
        Object().SetActive(false);
        const std::string& page = GetEngine().Service<platform::Services>().Config().StorePage();
        if (page.empty())
            platform::Log::Info("No store page is configured");
        else
            platform::Application::OpenURL(page);
    }
    // Reached from both branches, so the preference is cleared even when no store page is
    // configured.
    platform::PlayerPrefs::SetInt(GamePrefs::ONE_TIME_RATE, 0);
}

void Rate::NotRate() {
    platform::PlayerPrefs::SetInt(GamePrefs::ONE_TIME_RATE, 0);
}

}  // namespace game
