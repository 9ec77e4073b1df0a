// Achievements and the normal mode's leaderboard, through the engine's game-services client.
#include "game/services/ArchivmentManager.h"

#include <climits>

#include "game/presentation/SoundManager.h"
#include "game/services/GP_Manager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

// Turns game events into achievement and leaderboard reports. Merge values and counted events both
// end in DisplayAchivment, which reports on Android and handles the sound, while UnlockAchievement
// skips that path and depends on the sign-in state instead. Names are translated through the
// services' configuration just before sending, and a name without an entry is logged and dropped.
platform::Instance<ArchivmentManager> ArchivmentManager::instance;

namespace {
bool OnPhone() {
    return platform::Application::Platform() == platform::RuntimePlatform::Android;
}
}  // namespace

void ArchivmentManager::Start() {
    instance = this;
    if (GetEngine().Service<platform::Services>().Games().HasScreens()) return;
    for (const auto& button : screenButtons)
        if (platform::SceneObject* b = button.Get()) b->SetActive(false);
}

void ArchivmentManager::Update() {
    // Takes the same path as a real merge, so it also uses up the 2048 sound for this scene.
    if (platform::Input::GetKeyDown(platform::Key::P)) DisplayAchivment(CUBE_2048);
}

// Matches exact values only, so 256 or 32768 reports nothing.
void ArchivmentManager::CubeCheckValue(int value) {
    switch (value) {
        case 512:
            DisplayAchivment(CUBE_512);
            break;
        case 1024:
            DisplayAchivment(CUBE_1024);
            break;
        case 2048:
            DisplayAchivment(CUBE_2048);
            break;
        case 4096:
            DisplayAchivment(CUBE_4096);
            break;
        case 8192:
            DisplayAchivment(CUBE_8192);
            break;
        case CUBE_16934_VALUE:
            DisplayAchivment(CUBE_16934);
            break;
        default:
            break;
    }
}

void ArchivmentManager::Counters(const std::string& ID, const std::string& counter, int limit) {
    const int stored = platform::PlayerPrefs::GetInt(counter, 0);
    // Holds at INT_MAX, since adding one there would be signed overflow.
    const int count = stored == INT_MAX ? stored : stored + 1;
    platform::PlayerPrefs::SetInt(counter, count);
    // The limit itself is not enough: with a limit of 20, the 21st event is the first to report,
    // and each later one reports again.
    if (count > limit) DisplayAchivment(ID);
}

// The sound manager is tested before the name is inserted, so an achievement reached without one
// is not marked as announced and can still sound later.
void ArchivmentManager::DisplayAchivment(const std::string& ID) {
    if (OnPhone()) Report(ID);
    // Once: every merge into 512 reports CUBE_512 again, and a fanfare each time would be noise.
    if (SoundManager* sound = SoundManagerRef.Get(); sound && announced_.insert(ID).second)
        sound->PlayArchivment();
}

void ArchivmentManager::UnlockAchievement(const std::string& ID) {
    // A missing sign-in object counts as not signed in. This path neither checks the platform nor
    // plays a sound.
    const GP_Manager* signIn = GP_Manager::instance.Get();
    if (!signIn || !signIn->isConnectedToGooglePlayServices) {
        platform::Log::Info("Not Signed");
        return;
    }
    platform::Log::Info("Report Progress");
    Report(ID);
}

void ArchivmentManager::SetHighScore(int score) {
    if (!OnPhone()) return;
    platform::Services& services = GetEngine().Service<platform::Services>();
    const auto board = services.Config().Leaderboard(HIGH_SCORE);
    if (!board) {
        platform::Log::Info("No leaderboard is configured for " + HIGH_SCORE);
        return;
    }
    // The empty callback discards the client's answer, so a failed post is not retried here.
    services.Games().ReportScore(score, *board, [](bool) {});
}

void ArchivmentManager::ShowAchievementsUI() {
    GetEngine().Service<platform::Services>().Games().ShowAchievementsUI();
}

void ArchivmentManager::ShowLeaderboardUI() {
    GetEngine().Service<platform::Services>().Games().ShowLeaderboardUI();
}

void ArchivmentManager::Report(const std::string& ID) {
    platform::Services& services = GetEngine().Service<platform::Services>();
    const auto id = services.Config().Achievement(ID);
    if (!id) {
        platform::Log::Info("No identifier is configured for the achievement " + ID);
        return;
    }
    // Nothing here remembers what was already sent, so repeated calls send full progress again.
    services.Games().ReportProgress(*id, 100.0, [](bool) {});
}

}  // namespace game
