// Spawn controller: the next launch cube and its value, the values reached and the board list.
#include "game/spawn/CubeSpawnController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "game/board/CubeValue.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/StorageManager.h"
#include "game/play/GameplayManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TimeManager.h"
#include "game/presentation/ColorFactory.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/GameConstants.h"
#include "game/rules/GamePrefs.h"
#include "game/rules/TournamentState.h"
#include "game/services/ArchivmentManager.h"
#include "game/skins/CSVReader.h"
#include "game/tournament/TournamentManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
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

// Serves references to scene objects and to components alike. A component is shown or hidden
// through the object that carries it, and the compile-time branch keeps Object() from being
// required of SceneObject.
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

Pool_Manager* Pool() {
    return Pool_Manager::instance.Get();
}

/// Writes the board file with the cubes now on the board.
void SaveBoard(const std::vector<platform::ObjectRef<platform::SceneObject>>& cubes) {
    // Without a storage manager nothing is written and play goes on.
    if (StorageManager* storage = StorageManager::instance.Get()) storage->SaveCubes(cubes);
}

}  // namespace

void CubeSpawnController::Awake() {
    // Both pointers name this one object: `instance` for code that knows the controller,
    // CubeHost::instance for cubes that know only the host interface.
    instance = this;
    CubeHost::instance = this;
    SetShown(coldDownBomb, false);
    SetShown(coldDownHeart, false);
    SetShown(coldDownTornado, false);
    const GAME_MODE mode = GameConstants::gameMode();
    // Any mode other than NORMAL and TOURNAMENT shows the wave widgets, while Update runs the
    // countdown in ARCADE alone.
    const bool arcade = mode != GAME_MODE::NORMAL && mode != GAME_MODE::TOURNAMENT;
    SetShown(waveButton, arcade);
    SetShown(nextWaveUI, arcade);
    chainMergeCubes = 0;
    timeToColdDownWave = static_cast<float>(GameConstants::LIMIT_WAVETIME);
    SetSkins();
}

void CubeSpawnController::Update() {
    // Fallen cubes leave the board before the rest of the frame's work, so a wave drop started
    // below adds to a list already rid of them.
    TakeFallenCubes();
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
    // The 2 must be recorded before SpawnCube, which draws the first cube's value from the
    // recorded values.
    AddValue(2);
    SpawnCube();
    if (TimeManager* timer = TimeManagerRef.Get()) timer->StartTimer();
    // Cleared after SpawnCube, which reads it: cleared any earlier, the scene's first spawn would
    // already write the board file. It is not set again, so a StartGame after a field change does
    // save.
    firstTime = false;
    if (GameplayManagerRef) ShowPowerUpCounts();
}

void CubeSpawnController::ClearBoard() {
    Pool_Manager* pool = Pool();
    for (const auto& cube : cubesSpawns) {
        platform::SceneObject* c = cube.Get();
        // An entry whose object is gone is skipped here and disappears with the clear below.
        if (!c) continue;
        // Detaches the cube from its parent before it goes back to the pool, so a pooled cube does
        // not stay tied to an object of the old board.
        c->SetParent(nullptr, true);
        if (pool) pool->DesactiveCube(*c);
    }
    cubesSpawns.clear();
}

void CubeSpawnController::ShowPowerUpCounts() {
    SetLabel(counterTextBomb, Wallet::Count(Wallet::PowerUp::BOMB));
    SetLabel(counterTextHearth, Wallet::Count(Wallet::PowerUp::HEART));
    SetLabel(counterTextTornado, Wallet::Count(Wallet::PowerUp::TORNADO));
}

void CubeSpawnController::SpawnCube() {
    // The save comes before the game-over test: a spawn that falls due after the end still saves.
    if (!firstTime) {
        // Runs before the new cube joins the list, so this save does not contain the cube about to
        // be placed.
        SaveBoard(cubesSpawns);
    }
    if (GameplayManager* gm = GameplayManagerRef.Get(); gm && gm->isGameOver) return;
    Pool_Manager* pool = Pool();
    platform::SceneObject* point = cubeSpawnPoint.Get();
    if (!pool || !point) return;

    // The draw is compared with the heavy threshold below. With a limit of 100 and a threshold of
    // 10, a draw of 10 gives a heavy cube and 10.5 a numbered one, so a higher threshold means
    // more heavy cubes.
    const float r = platform::Random::Range(0.0f, GameConstants::PERCENET_TO_LIMIT);
    const platform::Vec3 at = point->GetTransform().Position();
    const platform::Quat rot = platform::Quat::Identity();
    platform::SceneObject* cube = &pool->GetCube(at, rot, true, Cube::Type::NORMAL);
    const float p = GetPorcentHeavyBasedOnPlayField();
    if (r > p) {
        Cube* c = cube->GetBehaviour<Cube>();
        c->SetType(Cube::Type::PLAYER);
        c->SetValue(GetRandomValueBasedOnPlayField());
    } else {
        // The numbered cube was taken before the choice was made. It goes back to the pool before
        // the heavy one is fetched, so two cubes do not stand on the launch point together.
        pool->DesactiveCube(*cube);
        cube = &pool->GetCube(at, rot, true, Cube::Type::HEAVY);
        // The upper bound of the integer Range is exclusive, so k is 0 or 1: iron or wood in equal
        // shares. ROCK does not come from this draw.
        const int k = platform::Random::Range(0, 2);
        Cube* c = cube->GetBehaviour<Cube>();
        c->SetSpecial(k == 0 ? Cube::HEAVY_TYPE::IRON : Cube::HEAVY_TYPE::WOOD);
    }
    tempCube = cube;
    // The waiting cube is on the board list from the start, not from its throw. That is why
    // SpawnPowerUp has to take it off again when it replaces it.
    AddToBoard(*cube);
}

void CubeSpawnController::InvokeSpawnCube() {
    // SpawnPowerUp looks up and cancels this call by the name "SpawnCube", so the text must stay
    // the same in all three places.
    Invoke("SpawnCube", 0.5f, [this] { SpawnCube(); });
}

void CubeSpawnController::AddValue(int _value) {
    // The search finds the first entry not below the value, which keeps the list sorted and free
    // of repeats. With 2, 4, 16 recorded, an 8 goes in before 16; a second 8 finds itself and
    // changes nothing.
    auto at = std::lower_bound(playfieldValues.begin(), playfieldValues.end(), _value);
    if (at == playfieldValues.end() || *at != _value) playfieldValues.insert(at, _value);

    GameplayManager* gm = GameplayManagerRef.Get();
    // Reads the flag afresh at each call, so the second test below notices a game that ended
    // during the tournament win.
    auto over = [gm] { return gm && gm->isGameOver; };
    // These checks run each time the value arrives, not just when it is new to the list.
    if (!over() && _value == GameConstants::POINTS_WIN_TOURNAMENT && TournamentState::Joined()) {
        if (TournamentManager* t = TournamentManager::instance.Get()) t->Win();
    }
    if (!over() && _value == CUBE_VALUE_MAX && gm) gm->SetGameOver(true);
}

float CubeSpawnController::GetPorcentHeavyBasedOnPlayField() const {
    // The list is ascending, so its last entry is the highest value reached. An empty list gives 0
    // and takes the default branch.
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
    // Below 16 a quarter of the top value allows nothing above 2, so the draw is skipped.
    if (top == 2 || top == 4 || top == 8) return 2;
    // Fewer than three recorded values also give 2, however high the top is: a list of 2 and 64
    // does not draw.
    if (playfieldValues.size() < 3) return 2;
    // New cubes reach at most a quarter of the highest value. A top of 16 allows 2 or 4; a top of
    // 64 passes 16 and allows 2, 4, 8 or 16.
    return GetRandomBetween(0, top / 4);
}

int CubeSpawnController::GetRandomBetween(int, int stop) const {
    // A restored board may have recorded any number, so `stop` need not be a power of two:
    // take the largest exponent that fits, and never less than 1.
    int n = 1;
    while (n < 30 && (1 << (n + 1)) <= stop) ++n;
    // The exponent is drawn, not the value, so with n = 4 a 16 is as likely as a 2.
    const int k = platform::Random::RangeInclusive(1, n);
    return 1 << k;
}

std::optional<ElementSkin> CubeSpawnController::GetSkin(int value) const {
    for (std::size_t i = 0; i < skinCubesData.size(); ++i) {
        const SkinCube& row = skinCubesData[i];
        // A row is unlocked when the stored number under its `cube` key is not 0; a key that was
        // never written reads as 0 and stays locked. Several rows may name the same value, and the
        // first unlocked one wins.
        if (row.valueCube != value || platform::PlayerPrefs::GetInt(row.cube, 0) == 0) continue;
        ElementSkin skin;
        // The material is found by row index. A material list shorter than the catalogue leaves
        // the skin without one instead of reading past its end.
        if (i < skinsMaterial.size()) skin.material = skinsMaterial[i];
        skin.type = row.type;
        return skin;
    }
    return std::nullopt;
}

bool CubeSpawnController::RemoveFromSpawns(const platform::SceneObject& cube) {
    // Entries are matched by object address, not by cube value, since many cubes may carry the
    // same number. References to destroyed objects match nothing.
    auto it = std::find_if(cubesSpawns.begin(), cubesSpawns.end(),
                           [&cube](const auto& ref) { return ref.Get() == &cube; });
    if (it == cubesSpawns.end()) return false;
    cubesSpawns.erase(it);
    return true;
}

void CubeSpawnController::AddToBoard(platform::SceneObject& cube) {
    cubesSpawns.emplace_back(cube);
    // The last scan knew nothing of this cube, so its result no longer covers the whole board and
    // the next frame must read every placement.
    fallScanBoardGrew = true;
}

// The cheap test that lets TakeFallenCubes skip its walk over the board. Any doubt answers false,
// which costs one full scan but cannot miss a fallen cube.
bool CubeSpawnController::BoardStillAboveField(const platform::PhysicsWorld& world) const {
    // After a scan every board cube is above the field. While the world counts no move but its
    // steps' own, and every board cube's body is in it, only a body its last step moved can
    // have gone lower; with more than one step since, the list of the last is not enough.
    if (fallScanBoardGrew || !fallScanBoardWatched) return false;
    const platform::PhysicsWorld::Motion now = world.GetMotion();
    // A changed `outside` count means something was moved other than by a physics step, and the
    // list of stepped bodies would not show it.
    if (now.outside != fallScanMotion.outside) return false;
    // If the last scan saw step 100, a count still at 100 means nothing has moved. At 101 the list
    // of the last step tells all; at 103 the moves of two steps are unknown, so the full scan
    // runs.
    if (now.steps == fallScanMotion.steps) return true;
    if (now.steps != fallScanMotion.steps + 1) return false;
    // The list holds moved bodies of any kind, not just board cubes. One that is no board cube can
    // also force the scan, which then simply finds nothing to remove.
    for (const platform::RigidBody* body : world.LastStepMoved())
        if (body->GetTransform().Position().y < Cube::BELOW_FIELD_Y) return false;
    return true;
}

void CubeSpawnController::TakeFallenCubes() {
    platform::PhysicsWorld& world = GetEngine().Service<platform::PhysicsWorld>();
    if (BoardStillAboveField(world)) {
        // The remembered counts move forward even without a scan. Otherwise the next step would
        // look like the second since the scan, and the short cut would hold for one step only.
        fallScanMotion = world.GetMotion();
        return;
    }
    // A cube thrown out by a tornado's spiral falls past the field's side for ever: kept on the
    // board it would be saved under the floor and come back there at the next start.
    for (std::size_t i = 0; i < cubesSpawns.size();) {
        platform::SceneObject* object = cubesSpawns[i].Get();
        if (!object || object->GetTransform().Position().y >= Cube::BELOW_FIELD_Y) {
            ++i;
            continue;
        }
        // The entry goes before the object is handed back, so the list does not keep a pooled
        // cube. `object` is still used below, for the log line and the return to the pool.
        cubesSpawns.erase(cubesSpawns.begin() + static_cast<std::ptrdiff_t>(i));
        const Cube* cube = object->GetBehaviour<Cube>();
        const platform::Vec3 at = object->GetTransform().Position();
        platform::Log::Info("A cube of " + std::to_string(cube ? cube->GetValue() : 0) +
                            " fell off the field at x = " + std::to_string(std::lround(at.x)) +
                            ", z = " + std::to_string(std::lround(at.z)) + " and leaves the board");
        // Only a throw brings the next cube: a waiting cube that leaves must be replaced.
        if (tempCube.Get() == object && cube && !cube->IsShooted()) InvokeSpawnCube();
        if (Pool_Manager* pool = Pool())
            pool->DesactiveCube(*object);
        else
            Destroy(*object);
    }
    // Remembers whether physics reports the moves of every live board cube. If one is not watched,
    // BoardStillAboveField keeps answering false and each frame does the full scan. Entries
    // without an object cannot fall and do not count against it.
    fallScanBoardWatched = std::all_of(cubesSpawns.begin(), cubesSpawns.end(), [](const auto& c) {
        const platform::SceneObject* object = c.Get();
        return !object || object->GetTransform().Watches() > 0;
    });
    fallScanBoardGrew = false;
    fallScanMotion = world.GetMotion();
}

void CubeSpawnController::SetSkins() {
    // Materials are loaded once per scene, not per cube; the unlock flags are read at each
    // lookup, so a skin bought or granted while the scene runs dresses the next cube.
    skinCubesData = CSVReader::Instance().Read();
    skinsMaterial.clear();
    // Rows of any type but 0 get an empty entry instead of being left out, so entry i still
    // belongs to catalogue row i as GetSkin expects.
    for (const SkinCube& skin : skinCubesData)
        skinsMaterial.push_back(skin.type == 0 ? CSVReader::LoadMaterial(skin) : std::nullopt);
}

void CubeSpawnController::SetSkinCatalogue(
    std::vector<SkinCube> rows, std::vector<std::optional<platform::Material>> materials) {
    // GetSkin pairs the two lists by index, so they must arrive in the same row order.
    skinCubesData = std::move(rows);
    skinsMaterial = std::move(materials);
}

void CubeSpawnController::SpawnPowerUp(const std::shared_ptr<platform::Template>& prefab,
                                       Cube::Type kind, Wallet::PowerUp item,
                                       const platform::ObjectRef<platform::Button>& button,
                                       const platform::ObjectRef<platform::Text>& text) {
    GameplayManager* gm = GameplayManagerRef.Get();
    // All conditions are tested before anything changes, so a refused press neither spends a
    // power-up nor disturbs the waiting cube.
    if (!gm || gm->isGameOver || Wallet::Count(item) <= 0) return;
    platform::SceneObject* point = cubeSpawnPoint.Get();
    if (!prefab || !point) return;

    platform::SceneObject* waiting = tempCube.Get();
    const Cube* waitingCube = waiting ? waiting->GetBehaviour<Cube>() : nullptr;
    if (!waiting || (waitingCube && waitingCube->IsShooted())) {
        // Pressed in the half second after a throw: the thrown cube is on its way down the field
        // and stays there, or is gone already (a bomb that went off, a heart spent). The
        // power-up takes the launch point in place of the cube that throw scheduled; the save
        // that cube's spawn would have made is made now.
        if (IsInvoking("SpawnCube")) {
            // Left scheduled, the spawn would put a second cube on the launch point, on top of the
            // power-up.
            CancelInvoke("SpawnCube");
            SaveBoard(cubesSpawns);
        }
    } else {
        // The replaced cube must leave the list before it goes back to the pool, or saves and the
        // tornado would still work on it. A power-up waiting here was not listed, and the call
        // then does nothing.
        RemoveFromSpawns(*waiting);
        // Out of the physics at once: a power-up being replaced is only destroyed at the end of
        // the frame, and would meet the new one on the same spot in between.
        waiting->SetActive(false);
        if (Pool_Manager* pool = Pool())
            pool->DesactiveCube(*waiting);
        else
            Destroy(*waiting);
    }

    platform::SceneObject& placed =
        Instantiate(*prefab, point->GetTransform().Position(), platform::Quat::Identity());
    // The power-up becomes the waiting cube but does not join cubesSpawns here, so a save of that
    // list leaves it out.
    tempCube = placed;
    if (Cube* cube = placed.GetBehaviour<Cube>()) cube->SetType(kind);
    // One item is spent only now that the power-up stands on the launch point; the label shows the
    // count AddCount returns.
    SetLabel(text, Wallet::AddCount(item, -1));
    // Blocks a second press while this power-up is in play. OnCubeEvent enables the button again
    // once the bomb, heart or tornado has done its work.
    if (platform::Button* b = button.Get()) b->interactable = false;
}

void CubeSpawnController::SpawnBomb() {
    SpawnPowerUp(bombPrefab, Cube::Type::BOMB, Wallet::PowerUp::BOMB, bombButton, counterTextBomb);
}

void CubeSpawnController::SpawnHeart() {
    SpawnPowerUp(heartPrefab, Cube::Type::HEART, Wallet::PowerUp::HEART, heartButton,
                 counterTextHearth);
}

void CubeSpawnController::SpawnTornado() {
    SpawnPowerUp(tornadoPrefab, Cube::Type::TORNADO, Wallet::PowerUp::TORNADO, tornadoButton,
                 counterTextTornado);
}

bool CubeSpawnController::ArmCoolDown(Wallet::PowerUp item, bool active, bool& running,
                                      const platform::ObjectRef<platform::Image>& overlay,
                                      const platform::ObjectRef<platform::Button>& button) {
    // The count is read at the time of the call, so nothing is armed once the last item has been
    // spent.
    if (!GameplayManagerRef || Wallet::Count(item) <= 0) return false;
    running = active;
    if (platform::Image* image = overlay.Get()) {
        image->Object().SetActive(true);
        image->fillAmount = 1;
    }
    if (platform::Button* b = button.Get()) b->interactable = false;
    return true;
}

void CubeSpawnController::SetBomb(bool active) {
    ArmCoolDown(Wallet::PowerUp::BOMB, active, activeColdDownBomb, coldDownBomb, bombButton);
}

void CubeSpawnController::SetHeart(bool active) {
    ArmCoolDown(Wallet::PowerUp::HEART, active, activeColdDownHeart, coldDownHeart, heartButton);
}

void CubeSpawnController::SetTornado(bool active) {
    // Repeats the test ArmCoolDown makes, because the wind sound starts before that call and must
    // stay silent when there is no tornado to use.
    if (!GameplayManagerRef || Wallet::Count(Wallet::PowerUp::TORNADO) <= 0) return;
    if (SoundManager* sounds = SoundManagerRef.Get()) sounds->PlayWind();
    ArmCoolDown(Wallet::PowerUp::TORNADO, active, activeColdDownTornado, coldDownTornado,
                tornadoButton);
}

// Advances one cool-down by the frame time. The flag and the time are references to the members of
// one power-up, so the three callers share these rules but not their state.
void CubeSpawnController::StepCoolDown(bool& running, float& elapsed, float length,
                                       const platform::ObjectRef<platform::Image>& overlay,
                                       const platform::ObjectRef<platform::Button>& button) {
    if (!running) return;
    elapsed += platform::Time::DeltaTime();
    platform::Image* image = overlay.Get();
    // The overlay shrinks from full to empty: 15 s into a 60 s cool-down it stands at 0.75. A
    // length of 0 would divide by zero, so it shows an empty overlay instead.
    if (image) image->fillAmount = length > 0 ? 1 - elapsed / length : 0;
    if (elapsed > length) {
        if (image) image->Object().SetActive(false);
        running = false;
        // ArmCoolDown does not touch the time, so it has to be back at 0 here for the next
        // cool-down to run its full length.
        elapsed = 0;
        if (platform::Button* b = button.Get()) b->interactable = true;
    }
}

// Returns a copy of the state at this moment; later frames do not change it.
CubeSpawnController::CoolDown CubeSpawnController::PowerUpCoolDown(Wallet::PowerUp item) const {
    switch (item) {
        case Wallet::PowerUp::BOMB:
            return {activeColdDownBomb, timingToColdDownBomb, timeToColdDownBomb};
        case Wallet::PowerUp::HEART:
            return {activeColdDownHeart, timingToColdDownHeart, timeToColdDownHeart};
        case Wallet::PowerUp::TORNADO:
            return {activeColdDownTornado, timingToColdDownTornado, timeToColdDownTornado};
    }
    // Reached only by a value outside the three enumerators, and answers with a cool-down that is
    // not running.
    return {};
}

void CubeSpawnController::ColdDownBomb() {
    StepCoolDown(activeColdDownBomb, timingToColdDownBomb, timeToColdDownBomb, coldDownBomb,
                 bombButton);
}

void CubeSpawnController::ColdDownHeart() {
    StepCoolDown(activeColdDownHeart, timingToColdDownHeart, timeToColdDownHeart, coldDownHeart,
                 heartButton);
}

void CubeSpawnController::ColdDownTornado() {
    StepCoolDown(activeColdDownTornado, timingToColdDownTornado, timeToColdDownTornado,
                 coldDownTornado, tornadoButton);
}

std::vector<platform::Vec3> CubeSpawnController::DropPoints() const {
    std::vector<platform::Vec3> out;
    // A missing parent and a parent without children end the same way: an empty list, which the
    // drop routines take as nothing to drop.
    if (platform::SceneObject* parent = spawnPoints.Get())
        for (const platform::SceneObject* child : parent->Children())
            out.push_back(child->GetTransform().Position());
    if (out.empty()) platform::Log::Info("No drop points under the spawn points; nothing drops");
    return out;
}

Cube* CubeSpawnController::DropCube(const std::vector<platform::Vec3>& points, Cube::Type type) {
    // `points` must not be empty, since the draw is used as an index; both drop routines test this
    // in their loop condition. Points are drawn independently, so two cubes of one drop may get
    // the same one.
    const auto k =
        static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(points.size())));
    Pool_Manager* pool = Pool();
    if (!pool) return nullptr;
    platform::SceneObject& object =
        pool->GetCube(points[k], platform::Quat::Identity(), false, type);
    AddToBoard(object);
    return object.GetBehaviour<Cube>();
}

void CubeSpawnController::SpawnSpecialCube(Cube::HEAVY_TYPE type) {
    StartRoutine(SpecialCubeSpawn(type));
}

platform::Routine CubeSpawnController::SpecialCubeSpawn(Cube::HEAVY_TYPE type) {
    // The upper bound is exclusive: a SPAWN_SPECIAL of 4 would give 1 to 3 cubes.
    const int n = platform::Random::Range(1, GameConstants::SPAWN_SPECIAL);
    const std::vector<platform::Vec3> points = DropPoints();
    for (int i = 0; i < n && !points.empty(); ++i) {
        Cube* cube = DropCube(points, Cube::Type::HEAVY);
        // Leaves the loop and not the routine, so the wave countdown below is still started again.
        if (!cube) break;
        cube->SetSpecial(type);
        SoundManager* sounds = SoundManagerRef.Get();
        if (sounds && sounds->SoundToogle() && cube->cubeAudio) cube->cubeAudio->Play();
        // The wait follows each cube, the last one included, so the countdown resumes a second
        // after the final drop.
        co_await platform::WaitForSeconds(1);
    }
    // Also without drop points, so the arcade countdown is never left stopped for good.
    activeColdDownWave = true;
}

platform::SceneObject* CubeSpawnController::ShowEffect(
    const std::shared_ptr<platform::Template>& effect, platform::Vec3 position,
    platform::Quat rotation, float lifetime) {
    if (!effect) return nullptr;
    platform::SceneObject& shown = Instantiate(*effect, position, rotation);
    // The effect is already due for destruction when the caller receives it, so the pointer is for
    // immediate set-up and must not be kept beyond `lifetime`.
    Destroy(shown, lifetime);
    return &shown;
}

void CubeSpawnController::ExplotionParticle(platform::Transform& position) {
    platform::SceneObject* burst =
        ShowEffect(explotionPrefab, position.Position(), position.Rotation(), 2.0f);
    // The burst wears the colour of the cube the merge makes.
    Cube* cube = position.Owner().GetBehaviour<Cube>();
    auto* particles = burst ? burst->GetBehaviour<platform::ParticleEffect>() : nullptr;
    // The burst keeps its template's colour when the cube carries no positive number or there is
    // no colour factory to ask.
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
    // Without an audio source the smoke is shown in silence; the rest of the method only chooses
    // and plays the sound.
    if (!audio) return;
    if (SoundManager* sounds = SoundManagerRef.Get()) {
        // Rock has no clip of its own here and breaks with the sound of wood.
        if (heavyType == Cube::HEAVY_TYPE::WOOD || heavyType == Cube::HEAVY_TYPE::ROCK)
            audio->clip = sounds->explotionWoodAudio;
        else if (heavyType == Cube::HEAVY_TYPE::IRON)
            audio->clip = sounds->explotionMetalAudio;
        if (sounds->SoundToogle()) audio->Play();
    }
}

void CubeSpawnController::ExplotionTornado(platform::Transform& position,
                                           platform::SceneObject& collision) {
    // Taken once as a copy, so the distance test and the flight centre stay the same for all cubes
    // even if the tornado's node moves.
    const platform::Vec3 centre = position.Position();
    ShowEffect(explotionTornadoPrefab, centre, platform::Quat::Identity(), 2.0f);
    auto lift = [&](platform::SceneObject& object) {
        Cube* cube = object.GetBehaviour<Cube>();
        if (auto* body = object.GetBehaviour<platform::RigidBody>()) {
            // The speed is replaced, so cubes rise alike whatever they were doing before, while
            // the torque is added to the spin they have. DrawTornadoTorque is called anew for each
            // cube.
            body->SetVelocity(platform::Vec3::Up() *
                              GameConstants::PUSH_FORCE_STRENGTH_FOR_CUBE_TORNADO);
            body->AddTorque(platform::Vec3::Right() * GameConstants::DrawTornadoTorque());
        }
        if (cube) cube->FlyAround(centre);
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

void CubeSpawnController::ColdDownWave() {
    // The countdown stands still while a drop is under way; the drop routines set the flag again
    // when they end.
    if (!activeColdDownWave) return;
    timingToColdDownWave += platform::Time::DeltaTime();
    if (platform::Image* overlay = coldDownWave.Get()) {
        // The overlay empties as the wave comes nearer: at a quarter of the length it is at 0.75.
        // A length of 0 gives an empty overlay and avoids the division.
        overlay->fillAmount =
            timeToColdDownWave > 0 ? 1 - timingToColdDownWave / timeToColdDownWave : 0;
        overlay->Object().SetActive(true);
    }
    SetShown(nextWaveUI, false);
    // Everything below runs once per wave, in the first frame whose time goes past the length.
    if (timingToColdDownWave <= timeToColdDownWave) return;

    timeToColdDownWave += static_cast<float>(GameConstants::TIME_TO_ADD_WAVETIME);
    if (timeToColdDownWave > static_cast<float>(GameConstants::LIMIT_WAVETIME))
        timeToColdDownWave = static_cast<float>(GameConstants::LIMIT_WAVETIME);
    SetShown(nextWaveUI, true);
    SetShown(coldDownWave, false);
    // Flag and time are reset before a drop starts. A drop that ends at once, for want of drop
    // points, sets the flag back to true, and clearing it afterwards would stop the waves for
    // good.
    activeColdDownWave = false;
    timingToColdDownWave = 0;
    if (ScoreManager* score = ScoreManagerRef.Get()) score->AddWave(1);
    // Two even draws: half of the waves bring numbered cubes, a quarter iron and a quarter wood.
    if (platform::Random::Range(0, 2) == 1) {
        const bool iron = platform::Random::Range(0, 2) == 0;
        StartRoutine(SpecialCubeSpawn(iron ? Cube::HEAVY_TYPE::IRON : Cube::HEAVY_TYPE::WOOD));
    } else {
        StartRoutine(ArcadeCubeSpawn());
    }
}

void CubeSpawnController::SpawnCubeArcade() {
    StartRoutine(ArcadeCubeSpawn());
}

platform::Routine CubeSpawnController::ArcadeCubeSpawn() {
    // Without a score manager the wave counts as 0, which gives the smaller drop. ColdDownWave has
    // already added the new wave when it starts this routine.
    const int wave = ScoreManagerRef ? ScoreManagerRef->wave : 0;
    // Both bounds are inclusive here: 2 to 4 cubes up to wave 4, and 3 to 5 from wave 5 on.
    const int n =
        wave <= 4 ? platform::Random::RangeInclusive(2, 4) : platform::Random::RangeInclusive(3, 5);
    const std::vector<platform::Vec3> points = DropPoints();
    for (int i = 0; i < n && !points.empty(); ++i) {
        Cube* cube = DropCube(points, Cube::Type::NORMAL);
        if (!cube) break;
        // The value is drawn as each cube drops, so a higher value reached during the drop already
        // counts for the cubes still to come.
        cube->SetValue(GetRandomValueBasedOnPlayField());
        co_await platform::WaitForSeconds(1);
    }
    // Reached also when there were no points or no pool, so the next wave still comes.
    activeColdDownWave = true;
}

void CubeSpawnController::CheckChainMergeForCoins() {
    if (!activeChainMergeCube) return;
    timingToChainMergeCube += platform::Time::DeltaTime();
    // Tested before the time limit, so a third merge still pays in the very frame the window runs
    // out. With a 5 s window, merges at 0, 2 and 4 s pay; a third at 6 s finds the window closed.
    if (chainMergeCubes >= CHAIN_FOR_COINS) {
        platform::Log::Info("Coin gain");
        // Closing the window here makes the chain pay once: the count stays at 3 or more until the
        // next throw, and an open window would pay again every frame.
        timingToChainMergeCube = 0;
        activeChainMergeCube = false;
        if (ScoreManager* score = ScoreManagerRef.Get()) score->UICoin(posChainMergeCubeTemp);
    }
    if (timingToChainMergeCube > timeToChainMergeCube) {
        timingToChainMergeCube = 0;
        activeChainMergeCube = false;
    }
}

}  // namespace game
