// Spawn controller: the next launch cube and its value, the values reached and the board list.
#include "game/spawn/CubeSpawnController.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "game/board/CubeValue.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/StorageManager.h"
#include "game/play/GameplayManager.h"
#include "game/play/TimeManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/skins/CSVReader.h"
#include "game/tournament/TournamentManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

platform::Instance<CubeSpawnController> CubeSpawnController::instance;

namespace {

using GAME_MODE = GameConstants::GAME_MODE;

template <class T>
void SetShown(const platform::ObjectRef<T>& ref, bool shown) {
    if (T* t = ref.Get()) {
        if constexpr (std::is_same_v<T, platform::SceneObject>)
            t->SetActive(shown);
        else
            t->Object().SetActive(shown);
    }
}

void SetLabel(const platform::ObjectRef<platform::Text>& label, int number) {
    if (platform::Text* t = label.Get()) t->text = std::to_string(number);
}

}  // namespace

void CubeSpawnController::Awake() {
    instance = this;
    SetShown(coldDownBomb, false);
    SetShown(coldDownHeart, false);
    SetShown(coldDownTornado, false);
    const GAME_MODE mode = GameConstants::gameMode();
    const bool arcade = mode != GAME_MODE::NORMAL && mode != GAME_MODE::TOURNAMENT;
    SetShown(waveButton, arcade);
    SetShown(nextWaveUI, arcade);
    chainMergeCubes = 0;
    timeToColdDownWave = static_cast<float>(GameConstants::LIMIT_WAVETIME);
    SetSkins();
}

void CubeSpawnController::Update() {
    ColdDownBomb();
    ColdDownHeart();
    ColdDownTornado();
    CheckChainMergeForCoins();
    if (GameConstants::gameMode() == GAME_MODE::ARCADE) ColdDownWave();
    // Developer keys of a physical keyboard; each is tested on its own, so several may fire.
    if (platform::Input::GetKeyDown(platform::Key::A))
        StartRoutine(SpecialCubeSpawn(Cube::HEAVY_TYPE::WOOD));
    if (platform::Input::GetKeyDown(platform::Key::S))
        StartRoutine(SpecialCubeSpawn(Cube::HEAVY_TYPE::IRON));
    if (platform::Input::GetKeyDown(platform::Key::D))
        StartRoutine(SpecialCubeSpawn(Cube::HEAVY_TYPE::ROCK));
}

void CubeSpawnController::StartGame() {
    AddValue(2);
    SpawnCube();
    if (TimeManager* timer = TimeManagerRef.Get()) timer->StartTimer();
    firstTime = false;
    if (GameplayManager* gm = GameplayManagerRef.Get()) {
        SetLabel(counterTextBomb, gm->counterBomb);
        SetLabel(counterTextHearth, gm->counterHearth);
        SetLabel(counterTextTornado, gm->counterTornado);
    }
}

void CubeSpawnController::SpawnCube() {
    // The save comes before the game-over test: a spawn that falls due after the end still saves.
    if (!firstTime) {
        if (StorageManager* storage = StorageManager::instance.Get())
            storage->SaveCubes(cubesSpawns);
    }
    if (GameplayManager* gm = GameplayManagerRef.Get(); gm && gm->isGameOver) return;
    Pool_Manager* pool = Pool_Manager::instance.Get();
    platform::SceneObject* point = cubeSpawnPoint.Get();
    if (!pool || !point) return;

    const float r = platform::Random::Range(0.0f, GameConstants::PERCENET_TO_LIMIT);
    const platform::Vec3 at = point->GetTransform().Position();
    const platform::Quat rot = platform::Quat::Identity();
    platform::SceneObject* cube = &pool->GetCube(at, rot, true, Cube::Type::NORMAL);
    const float p = GetPorcentHeavyBasedOnPlayField();
    if (r > p) {
        Cube* c = cube->GetBehaviour<Cube>();
        c->CubeSpawnControllerRef = this;
        c->type = Cube::Type::PLAYER;
        c->SetValue(GetRandomValueBasedOnPlayField());
    } else {
        pool->DesactiveCube(*cube);
        cube = &pool->GetCube(at, rot, true, Cube::Type::HEAVY);
        const int k = platform::Random::Range(0, 2);
        Cube* c = cube->GetBehaviour<Cube>();
        c->CubeSpawnControllerRef = this;
        c->SetSpecial(k == 0 ? Cube::HEAVY_TYPE::IRON : Cube::HEAVY_TYPE::WOOD);
    }
    tempCube = cube;
    cubesSpawns.emplace_back(cube);
}

void CubeSpawnController::InvokeSpawnCube() {
    Invoke("SpawnCube", 0.5f, [this] { SpawnCube(); });
}

void CubeSpawnController::AddValue(int _value) {
    auto at = std::lower_bound(playfieldValues.begin(), playfieldValues.end(), _value);
    if (at == playfieldValues.end() || *at != _value) playfieldValues.insert(at, _value);

    GameplayManager* gm = GameplayManagerRef.Get();
    auto over = [gm] { return gm && gm->isGameOver; };
    if (!over() && _value == GameConstants::POINTS_WIN_TOURNAMENT &&
        GameConstants::ACTIVE_TOURNAMENT()) {
        if (TournamentManager* t = TournamentManager::instance.Get()) t->Win();
    }
    if (!over() && _value == CUBE_VALUE_MAX && gm) gm->SetGameOver(true);
}

float CubeSpawnController::GetPorcentHeavyBasedOnPlayField() const {
    const int top = playfieldValues.empty() ? 0 : playfieldValues.back();
    switch (top) {
        case 1024:
            return GameConstants::PERCENET_TO_HEAVY_LEVEL_1;
        case 2048:
            return GameConstants::PERCENET_TO_HEAVY_LEVEL_2;
        case 4096:
            return GameConstants::PERCENET_TO_HEAVY_LEVEL_3;
        case 8192:
            return GameConstants::PERCENET_TO_HEAVY_LEVEL_4;
        default:
            return GameConstants::PERCENET_TO_HEAVY_LEVEL_1;
    }
}

int CubeSpawnController::GetRandomValueBasedOnPlayField() const {
    // StartGame records 2 before the first draw; an empty list can only come from a scene that
    // draws before any game started, and gets the smallest cube.
    if (playfieldValues.empty()) return 2;
    const int top = playfieldValues.back();
    if (top == 2 || top == 4 || top == 8) return 2;
    if (playfieldValues.size() < 3) return 2;
    return GetRandomBetween(0, top / 4);
}

int CubeSpawnController::GetRandomBetween(int, int stop) const {
    // A restored board may have recorded any number, so `stop` need not be a power of two:
    // take the largest exponent that fits, and never less than 1.
    int n = 1;
    while (n < 30 && (1 << (n + 1)) <= stop) ++n;
    const int k = platform::Random::RangeInclusive(1, n);
    return 1 << k;
}

std::optional<ElementSkin> CubeSpawnController::GetSkin(int value) const {
    for (std::size_t i = 0; i < skinCubesData.size(); ++i) {
        const SkinCube& row = skinCubesData[i];
        if (row.valueCube != value || platform::PlayerPrefs::GetInt(row.cube, 0) == 0) continue;
        ElementSkin skin;
        if (i < skinsMaterial.size()) skin.material = skinsMaterial[i];
        skin.type = row.type;
        return skin;
    }
    return std::nullopt;
}

bool CubeSpawnController::RemoveFromSpawns(const platform::SceneObject& cube) {
    auto it = std::find_if(cubesSpawns.begin(), cubesSpawns.end(),
                           [&cube](const auto& ref) { return ref.Get() == &cube; });
    if (it == cubesSpawns.end()) return false;
    cubesSpawns.erase(it);
    return true;
}

void CubeSpawnController::SetSkins() {
    // Materials are loaded once per scene, not per cube; the unlock flags are read at each
    // lookup, so a skin bought or granted while the scene runs dresses the next cube.
    skinCubesData = CSVReader::Instance().Read();
    skinsMaterial.clear();
    for (const SkinCube& skin : skinCubesData)
        skinsMaterial.push_back(skin.type == 0 ? CSVReader::LoadMaterial(skin) : std::nullopt);
}

void CubeSpawnController::SpawnBomb() {}
void CubeSpawnController::SpawnHeart() {}
void CubeSpawnController::SpawnTornado() {}
void CubeSpawnController::SetBomb(bool) {}
void CubeSpawnController::SetHeart(bool) {}
void CubeSpawnController::SetTornado(bool) {}
void CubeSpawnController::ColdDownBomb() {}
void CubeSpawnController::ColdDownHeart() {}
void CubeSpawnController::ColdDownTornado() {}

void CubeSpawnController::SpawnSpecialCube(Cube::HEAVY_TYPE type) {
    StartRoutine(SpecialCubeSpawn(type));
}

platform::Routine CubeSpawnController::SpecialCubeSpawn(Cube::HEAVY_TYPE) {
    co_return;
}

platform::SceneObject* CubeSpawnController::ShowEffect(
    const std::shared_ptr<platform::Template>& effect, platform::Vec3 position,
    platform::Quat rotation, float lifetime) {
    if (!effect) return nullptr;
    platform::SceneObject& shown = Instantiate(*effect, position, rotation);
    Destroy(shown, lifetime);
    return &shown;
}

void CubeSpawnController::ExplotionParticle(platform::Transform& position) {
    platform::SceneObject* burst =
        ShowEffect(explotionPrefab, position.Position(), position.Rotation(), 2.0f);
    // The burst wears the colour of the cube the merge makes.
    Cube* cube = position.Owner().GetBehaviour<Cube>();
    auto* particles = burst ? burst->GetBehaviour<platform::ParticleEffect>() : nullptr;
    if (particles && cube && cube->GetValue() > 0 && ColorFactoryRef)
        particles->color = ColorFactoryRef->GetColorByValue(DoubleCubeValue(cube->GetValue()));
}

void CubeSpawnController::ExplotionSmokeParticle(platform::Transform& position) {
    ShowEffect(explotionSmokePrefab, position.Position(), position.Rotation(), 2.0f);
}

void CubeSpawnController::ExplotionHeartParticle(platform::Transform& position) {
    ShowEffect(explotionHeartPrefab, position.Position() - platform::Vec3{0, 0, 5},
               position.Rotation(), 3.0f);
}

void CubeSpawnController::ExplotionStarParticle(platform::Transform& position) {
    ShowEffect(explotionStars, position.Position(), platform::Quat::Identity(), 2.0f);
}

void CubeSpawnController::ExplotionSmokeWhiteParticle(platform::Transform& position,
                                                      Cube::HEAVY_TYPE heavyType) {
    platform::SceneObject* smoke =
        ShowEffect(explotionSmokeWhitePrefab, position.Position(), position.Rotation(), 2.0f);
    auto* audio = smoke ? smoke->GetBehaviour<platform::AudioSource>() : nullptr;
    if (!audio) return;
    if (SoundManager* sounds = SoundManagerRef.Get()) {
        if (heavyType == Cube::HEAVY_TYPE::WOOD || heavyType == Cube::HEAVY_TYPE::ROCK)
            audio->clip = sounds->explotionWoodAudio;
        else if (heavyType == Cube::HEAVY_TYPE::IRON)
            audio->clip = sounds->explotionMetalAudio;
        if (sounds->SoundToogle()) audio->Play();
    }
}

void CubeSpawnController::ExplotionTornado(platform::Transform& position,
                                           platform::SceneObject& collision) {
    const platform::Vec3 centre = position.Position();
    ShowEffect(explotionTornadoPrefab, centre, platform::Quat::Identity(), 2.0f);
    auto lift = [&](platform::SceneObject& object) {
        Cube* cube = object.GetBehaviour<Cube>();
        if (auto* body = object.GetBehaviour<platform::RigidBody>()) {
            body->SetVelocity(platform::Vec3::Up() *
                              GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE_TORNADO);
            body->AddTorque(platform::Vec3::Right() *
                            GameConstants::PUSH_FORCE_TORQUE_FOR_CUBE_TORNADO());
        }
        if (cube) {
            cube->pivotAroundTornado = centre;
            cube->isFly = true;
        }
    };
    // Setting speeds changes no list, so the board is walked in place. The touched cube stays
    // listed and lies within reach, so it is skipped here and lifted once below: a second lift
    // would add a second spin.
    for (const auto& ref : cubesSpawns)
        if (platform::SceneObject* object = ref.Get())
            if (object != &collision && platform::Distance(object->GetTransform().Position(),
                                                           centre) < GameConstants::DISTANCE_FLYUP)
                lift(*object);
    lift(collision);
}

void CubeSpawnController::ColdDownWave() {}

void CubeSpawnController::SpawnCubeArcade() {
    StartRoutine(ArcadeCubeSpawn());
}

platform::Routine CubeSpawnController::ArcadeCubeSpawn() {
    co_return;
}

void CubeSpawnController::ChainMerge() {}

void CubeSpawnController::CheckChainMergeForCoins() {}

}  // namespace game
