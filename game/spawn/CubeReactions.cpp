// What the cubes' events mean to the game: the spawn controller as the board's host.
#include <limits>
#include <string>

#include "game/play/Advertising.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/services/ArchivmentManager.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/spawn/PatternManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"

namespace game {

namespace {

using Kind = CubeEvent::Kind;

// The result may be null, so callers test it before use and the event goes on without its
// achievement.
ArchivmentManager* Achievements() {
    return ArchivmentManager::instance.Get();
}

void CountAchievement(const std::string& id, const std::string& counter, int limit) {
    if (ArchivmentManager* a = Achievements()) a->Counters(id, counter, limit);
}

// Gives back a power-up button that SpawnPowerUp switched off when it placed the bomb, heart or
// tornado.
void MakeInteractable(const platform::ObjectRef<platform::Button>& button) {
    if (platform::Button* b = button.Get()) b->interactable = true;
}

/// A merge's reward offer: the rate prompt's value while it was never shown, or any value above
/// the advertising limit.
void OfferReward(int value) {
    Advertising* ads = Advertising::instance.Get();
    if (!ads) return;
    // ONE_TIME_RATE defaults to true, so a preference that was never written counts as a prompt
    // not yet shown.
    const bool rateOffer = value == GameConstants::LIMIT_POINTS_RATE &&
                           GamePrefs::GetBool(GamePrefs::ONE_TIME_RATE, true);
    if (rateOffer || value > GameConstants::LIMIT_POINTS_ADVERTISING) ads->OpenReward(value);
}

}  // namespace

// Without a gameplay manager the game counts as still running.
bool CubeSpawnController::IsGameOver() const {
    return GameplayManagerRef && GameplayManagerRef->isGameOver;
}

platform::Color CubeSpawnController::ColorOf(int value) const {
    return ColorFactoryRef ? ColorFactoryRef->GetColorByValue(value) : platform::Color::White();
}

void CubeSpawnController::LeaveBoard(const platform::SceneObject& cube) {
    // The list entry goes first, so the board no longer holds the cube when a replacement is
    // scheduled. A cube that was not listed changes nothing here.
    RemoveFromSpawns(cube);
    // A board piled up to the launch point can merge the waiting cube away. Only a throw brings
    // the next cube, so without one in its place the game would wait for ever.
    const Cube* leaving = cube.GetBehaviour<Cube>();
    // tempCube goes on naming a thrown cube until the next spawn, so identity alone does not mean
    // "waiting". A cube already thrown has scheduled its successor through THROWN, and scheduling
    // here too would bring two.
    if (tempCube.Get() == &cube && leaving && !leaving->IsShooted()) InvokeSpawnCube();
}

void CubeSpawnController::StartNewBoard() {
    if (PatternManager* patterns = PatternManager::instance.Get()) patterns->InitPattern();
}

void CubeSpawnController::SetLaunchPoint(platform::SceneObject* point) {
    // While this names no object, SpawnCube and SpawnPowerUp return without placing anything.
    cubeSpawnPoint = point;
}

void CubeSpawnController::JoinBoard(platform::SceneObject& cube) {
    AddToBoard(cube);
}

void CubeSpawnController::OnCubeEvent(const CubeEvent& event) {
    Cube& cube = event.cube;
    platform::Transform& at = cube.GetTransform();
    SoundManager* sounds = SoundManagerRef.Get();
    platform::AudioSource* audio = cube.cubeAudio.Get();
    // Plays a clip through the cube's own audio source, and stays silent when sound is off or the
    // source is missing. The cases still test `sounds` first, because they read the clip out of it
    // before this check runs.
    auto play = [&](const SoundManager::Clip& clip, float volume = 1.0f) {
        if (sounds && sounds->SoundToogle() && audio) audio->PlayOneShot(clip, volume);
    };
    switch (event.kind) {
        case Kind::SPAWNED:
            if (sounds) play(sounds->cubeSpawnAudio);
            break;
        case Kind::THROWN:
            // A chain belongs to one throw, so the count restarts here. The next merge then finds
            // 0 and opens a new coin window in ChainMerge.
            chainMergeCubes = 0;
            if (sounds) play(sounds->cubeThrowAudio);
            // The next cube is scheduled by the throw itself, not by the thrown cube landing or
            // merging.
            InvokeSpawnCube();
            break;
        case Kind::TOUCHED:
            // The volume grows with the contact speed: a touch at half of
            // FORWARD_FORCE_STRENGTH_FOR_CUBE plays at 0.5.
            if (sounds)
                play(sounds->cubeCollideAudio,
                     event.speed / GameConstants::FORWARD_FORCE_STRENGTH_FOR_CUBE);
            break;
        case Kind::MERGED:
            ChainMerge(at.Position());
            break;
        case Kind::MERGED_AWAY:
            ExplotionParticle(at);
            break;
        case Kind::LIFTED:
            if (event.offerReward) OfferReward(event.value);
            if (ScoreManagerRef) ScoreManagerRef->UIScore(at, event.value);
            if (sounds) play(sounds->cubeMatchAudio);
            if (ArchivmentManager* a = Achievements()) a->CubeCheckValue(event.value);
            if (ScoreManagerRef) ScoreManagerRef->AddScore(event.value);
            // AddValue comes after AddScore because it can win the tournament or end the game; by
            // then the points of this merge have been added.
            AddValue(event.value);
            break;
        case Kind::BOMBED:
            ExplotionSmokeParticle(at);
            ExplotionParticle(at);
            if (sounds) sounds->PlayExplotion();
            CountAchievement(ArchivmentManager::BOMBERMAN, ArchivmentManager::BOMBERMAN_COUNTER,
                             ArchivmentManager::BOMBERMAN_COUNTER_LIMIT);
            MakeInteractable(bombButton);
            break;
        case Kind::HEART_USED:
            CountAchievement(ArchivmentManager::BROKEN_HEART, ArchivmentManager::BROKEN_COUNTER,
                             ArchivmentManager::BROKEN_COUNTER_LIMIT);
            break;
        case Kind::HEART_SPENT:
            ExplotionHeartParticle(at);
            MakeInteractable(heartButton);
            break;
        case Kind::TORNADO_TOUCHED:
            // The burst and the lifting of nearby cubes need the touched object, while the sound
            // and the button do not depend on it.
            if (event.other) ExplotionTornado(at, *event.other);
            if (sounds) sounds->PlayWoosh();
            MakeInteractable(tornadoButton);
            break;
        case Kind::HEAVY_HIT:
            if (sounds && cube.heavyType == Cube::HEAVY_TYPE::WOOD) play(sounds->crashWood);
            if (sounds && cube.heavyType == Cube::HEAVY_TYPE::IRON) play(sounds->crashMetal);
            ExplotionStarParticle(at);
            break;
        case Kind::HEAVY_BROKEN:
            ExplotionSmokeWhiteParticle(at, cube.heavyType);
            if (cube.heavyType == Cube::HEAVY_TYPE::WOOD)
                CountAchievement(ArchivmentManager::CARPENTER, ArchivmentManager::CARPENTER_COUNTER,
                                 ArchivmentManager::CARPENTER_LIMIT);
            break;
        case Kind::FLYING:
            // The line would end the game for a cube the tornado carries over it.
            if (GameplayManagerRef && GameplayManagerRef->lineGameOver)
                GameplayManagerRef->lineGameOver->SetActive(event.landed);
            break;
    }
}

void CubeSpawnController::ChainMerge(platform::Vec3 at) {
    posChainMergeCubeTemp = at;
    // The count from before the increase tells the first merge of a throw from later ones. Only
    // that first merge opens the window, so a fourth merge cannot reopen one that has already
    // paid.
    const int before = chainMergeCubes;
    // The count stops at the largest int, since going past it would be signed overflow.
    if (chainMergeCubes < std::numeric_limits<int>::max()) ++chainMergeCubes;
    // Every close of the window has reset its time, so it opens from 0.
    if (before == 0) activeChainMergeCube = true;
    ArchivmentManager* achievements = Achievements();
    // Equality rather than "at least" shows the achievement once per chain: the merge after it has
    // already moved the count past the limit.
    if (chainMergeCubes == ArchivmentManager::KILLER_LIMIT) {
        if (achievements) achievements->DisplayAchivment(ArchivmentManager::KILLER);
        return;
    }
    if (chainMergeCubes == ArchivmentManager::WIZARD_LIMIT && achievements)
        achievements->DisplayAchivment(ArchivmentManager::WIZARD);
}

}  // namespace game
