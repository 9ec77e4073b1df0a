// The one spawn authority of the gameplay scene: the next cube on the launch point and its value,
// the values reached, the list of board cubes, skins, and the per-frame cool-downs.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/board/Cube.h"
#include "game/board/CubeHost.h"
#include "game/board/ElementSkin.h"
#include "game/rules/Wallet.h"
#include "game/skins/SkinCube.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"

namespace platform {
class SceneObject;
class Transform;
class Button;
class Image;
class Text;
struct Template;
}  // namespace platform

namespace game {

class ColorFactory;
class GameplayManager;
class ScoreManager;
class TimeManager;
class SoundManager;

/// Puts a cube on the launch point after every throw and decides its value (or makes it heavy);
/// keeps `playfieldValues`, the sorted distinct values reached in this scene, and `cubesSpawns`,
/// the live board that saving, the tornado, the waves and the field change work on. Registers
/// `instance` (and the board's `CubeHost::instance`) at set-up. As the board's host it takes the
/// cubes' events and hands them on to score, sound, effects, advertising and achievements (see
/// CubeReactions.cpp). Main thread only.
class CubeSpawnController : public CubeHost {
public:
    static platform::Instance<CubeSpawnController> instance;

    // Wired by the scene builder as it makes the scene; this class only reads them.
    std::shared_ptr<platform::Template> cubePrefab;
    std::shared_ptr<platform::Template> bombPrefab;
    std::shared_ptr<platform::Template> heartPrefab;
    std::shared_ptr<platform::Template> explotionPrefab;
    std::shared_ptr<platform::Template> tornadoPrefab;
    std::shared_ptr<platform::Template> explotionSmokePrefab;
    std::shared_ptr<platform::Template> explotionTornadoPrefab;
    std::shared_ptr<platform::Template> explotionSmokeWhitePrefab;
    std::shared_ptr<platform::Template> explotionHeartPrefab;
    std::shared_ptr<platform::Template> explotionStars;
    /// The launch point; a field change points it at the new field's "CUBE_SPAWN_POINT".
    platform::ObjectRef<platform::SceneObject> cubeSpawnPoint;
    platform::ObjectRef<ColorFactory> ColorFactoryRef;
    platform::ObjectRef<GameplayManager> GameplayManagerRef;
    platform::ObjectRef<ScoreManager> ScoreManagerRef;
    platform::ObjectRef<TimeManager> TimeManagerRef;
    platform::ObjectRef<SoundManager> SoundManagerRef;

    platform::ObjectRef<platform::Image> coldDownBomb;
    platform::ObjectRef<platform::Button> bombButton;
    platform::ObjectRef<platform::Text> counterTextBomb;
    platform::ObjectRef<platform::Image> coldDownHeart;
    platform::ObjectRef<platform::Button> heartButton;
    platform::ObjectRef<platform::Text> counterTextHearth;
    platform::ObjectRef<platform::Image> coldDownTornado;
    platform::ObjectRef<platform::Button> tornadoButton;
    platform::ObjectRef<platform::Text> counterTextTornado;
    platform::ObjectRef<platform::Image> coldDownWave;
    /// Arcade wave indicator; shown only in ARCADE.
    platform::ObjectRef<platform::SceneObject> waveButton;
    platform::ObjectRef<platform::SceneObject> nextWaveUI;
    /// Parent of the drop points of arcade and heavy-cube waves.
    platform::ObjectRef<platform::SceneObject> spawnPoints;

    void Awake() override;
    void Update() override;

    // The board's host.
    void OnCubeEvent(const CubeEvent& event) override;
    int NextCubeId() override { return ++lastCubeId; }
    bool IsGameOver() const override;
    platform::Color ColorOf(int value) const override;
    std::optional<ElementSkin> SkinOf(int value) const override { return GetSkin(value); }
    int DrawReplacementValue() const override { return GetRandomValueBasedOnPlayField(); }
    void LeaveBoard(const platform::SceneObject& cube) override;
    void JoinBoard(platform::SceneObject& cube) override;
    const std::vector<platform::ObjectRef<platform::SceneObject>>& BoardCubes() const override {
        return cubesSpawns;
    }
    void ClearBoard() override;
    void SetLaunchPoint(platform::SceneObject* point) override;
    void StartNewBoard() override;
    void StartArcadeDrop() override { SpawnCubeArcade(); }

    /// Starts a game on the current field: records 2, spawns the first cube, starts the timer and
    /// shows the power-up counts. Called at scene start and after each field change.
    void StartGame() override;
    /// Saves the board (except on the scene's first spawn), then puts the next cube on the
    /// launch point unless the game is over.
    void SpawnCube();
    /// Distinct values reached in this scene's life, ascending; only AddValue adds to it.
    const std::vector<int>& PlayfieldValues() const { return playfieldValues; }
    /// The cube waiting on the launch point (or the power-up that replaced it).
    const platform::ObjectRef<platform::SceneObject>& TempCube() const { return tempCube; }
    /// Equal-value merges since the player last released a cube.
    int ChainMergeCubes() const { return chainMergeCubes; }

    /// One cool-down or countdown: whether it runs, its time so far and its length, in seconds.
    struct CoolDown {
        bool running = false;
        float elapsed = 0;
        float length = 0;
    };
    CoolDown PowerUpCoolDown(Wallet::PowerUp item) const;
    CoolDown WaveCountdown() const {
        return {activeColdDownWave, timingToColdDownWave, timeToColdDownWave};
    }
    /// Holds the wave countdown until the next drop of cubes has ended (which restarts it).
    void StopWaveCountdown() { activeColdDownWave = false; }

    /// The skin catalogue rows in file order, and one material per row (empty when it names none).
    const std::vector<SkinCube>& SkinCubesData() const { return skinCubesData; }
    /// Replaces the catalogue loaded at set-up; `materials` is by row, as GetSkins answers.
    void SetSkinCatalogue(std::vector<SkinCube> rows,
                          std::vector<std::optional<platform::Material>> materials);

    /// Shows the wallet's power-up counts on the three power-up labels.
    void ShowPowerUpCounts();
    /// SpawnCube once, 0.5 s from now.
    void InvokeSpawnCube();
    /// Records a value reached; wins a running tournament at its target and ends the game at the
    /// highest value a cube can carry.
    void AddValue(int _value);
    /// Heavy-cube threshold out of PERCENET_TO_LIMIT, by the highest value reached.
    float GetPorcentHeavyBasedOnPlayField() const;
    /// The value of a new board or launch cube, by the values reached.
    int GetRandomValueBasedOnPlayField() const;
    /// The first unlocked skin for cubes of `value`, in catalogue order.
    std::optional<ElementSkin> GetSkin(int value) const;
    const std::vector<std::optional<platform::Material>>& GetSkins() const { return skinsMaterial; }

    /// Takes the first entry for `cube` out of `cubesSpawns`; false when it was not listed.
    bool RemoveFromSpawns(const platform::SceneObject& cube);
    /// Takes every board cube that has fallen below the field (Cube::BELOW_FIELD_Y) off the
    /// board, with a log line each, and gives it back to the pool. Runs every frame; it reads
    /// every board cube's placement only when something may have moved one there unseen by
    /// the physics world's list of the bodies its last step moved.
    void TakeFallenCubes();

    // Power-ups on the launch point and their cool-downs, targets of the three buttons.
    void SpawnBomb();
    void SpawnHeart();
    void SpawnTornado();
    void SetBomb(bool active);
    void SetHeart(bool active);
    void SetTornado(bool active);
    /// Starts a drop of heavy cubes of `type` onto the drop points.
    void SpawnSpecialCube(Cube::HEAVY_TYPE type);
    platform::Routine SpecialCubeSpawn(Cube::HEAVY_TYPE type);

    // Effects at a cube's node, asked for by the contact rules.
    void ExplotionParticle(platform::Transform& position);
    void ExplotionSmokeParticle(platform::Transform& position);
    void ExplotionSmokeWhiteParticle(platform::Transform& position, Cube::HEAVY_TYPE heavyType);
    void ExplotionTornado(platform::Transform& position, platform::SceneObject& collision);
    void ExplotionStarParticle(platform::Transform& position);
    void ExplotionHeartParticle(platform::Transform& position);
    /// Makes `effect` at a placement and destroys it `lifetime` seconds later; nullptr when the
    /// scene gave no template.
    platform::SceneObject* ShowEffect(const std::shared_ptr<platform::Template>& effect,
                                      platform::Vec3 position, platform::Quat rotation,
                                      float lifetime);

    /// Starts a drop of numbered cubes (an arcade game whose saved board is empty).
    void SpawnCubeArcade();

    /// Counts one equal-value merge of the current throw, made at `at`: achievement KILLER at the
    /// third, WIZARD at the fifth (a chain length of its own, so both can be earned). The coins of
    /// a chain appear where its latest merge was.
    void ChainMerge(platform::Vec3 at);
    /// Merges of one throw that pay coins, when they come within the window.
    static constexpr int CHAIN_FOR_COINS = 3;

private:
    /// Distinct values reached in this scene's life, ascending; only AddValue adds to it.
    std::vector<int> playfieldValues;
    /// The live board, in the order cubes were placed.
    std::vector<platform::ObjectRef<platform::SceneObject>> cubesSpawns;
    /// The cube waiting on the launch point (or the power-up that replaced it).
    platform::ObjectRef<platform::SceneObject> tempCube;
    /// What the fallen-cube scan last saw: the physics world's motion counts, whether the board
    /// has gained a cube since, and whether every board cube's body was in the world then (so
    /// that no move of one goes uncounted).
    platform::PhysicsWorld::Motion fallScanMotion;
    bool fallScanBoardGrew = true;
    bool fallScanBoardWatched = false;
    /// The running cool-downs and their time so far.
    float timingToColdDownBomb = 0;
    bool activeColdDownBomb = false;
    float timingToColdDownHeart = 0;
    bool activeColdDownHeart = false;
    float timingToColdDownTornado = 0;
    bool activeColdDownTornado = false;
    /// The arcade wave countdown; its length is overwritten with LIMIT_WAVETIME at set-up.
    float timeToColdDownWave = 60;
    float timingToColdDownWave = 0;
    bool activeColdDownWave = true;
    /// Equal-value merges since the player last released a cube.
    int chainMergeCubes = 0;
    /// World position of the latest equal-value merge.
    platform::Vec3 posChainMergeCubeTemp{};
    /// Catalogue rows in file order, and one material per row (empty when it names none).
    std::vector<SkinCube> skinCubesData;
    std::vector<std::optional<platform::Material>> skinsMaterial;
    int lastCubeId = 0;
    /// True until the first StartGame has spawned its cube; the first spawn does not save.
    bool firstTime = true;
    /// Power-up cool-down lengths in seconds.
    float timeToColdDownBomb = 60;
    float timeToColdDownHeart = 60;
    float timeToColdDownTornado = 60;
    /// The chain coin window: open, its length, its time so far.
    bool activeChainMergeCube = false;
    float timeToChainMergeCube = 5;
    float timingToChainMergeCube = 0;
    /// 2 to the power of an exponent drawn uniformly from 1 to n, n the largest with 2^n <= stop
    /// (at least 1). `start` is not used.
    int GetRandomBetween(int start, int stop) const;
    void SetSkins();
    /// Puts a cube on the board list.
    void AddToBoard(platform::SceneObject& cube);
    /// Whether the last fallen-cube scan still holds: no board cube can be below the field.
    bool BoardStillAboveField(const platform::PhysicsWorld& world) const;

    /// Places a power-up cube on the launch point (the table row of one power-up).
    void SpawnPowerUp(const std::shared_ptr<platform::Template>& prefab, Cube::Type kind,
                      Wallet::PowerUp item, const platform::ObjectRef<platform::Button>& button,
                      const platform::ObjectRef<platform::Text>& text);
    /// Arms one cool-down; false when the count is spent.
    bool ArmCoolDown(Wallet::PowerUp item, bool active, bool& running,
                     const platform::ObjectRef<platform::Image>& overlay,
                     const platform::ObjectRef<platform::Button>& button);
    void StepCoolDown(bool& running, float& elapsed, float length,
                      const platform::ObjectRef<platform::Image>& overlay,
                      const platform::ObjectRef<platform::Button>& button);
    /// World positions of the drop points, in child order; empty (with a log line) when the
    /// scene gave none.
    std::vector<platform::Vec3> DropPoints() const;
    /// A cube of `type` put on the board at one of `points`, picked at random; nullptr without
    /// a pool, or when the cube object carries no cube.
    Cube* DropCube(const std::vector<platform::Vec3>& points, Cube::Type type);

    void ColdDownBomb();
    void ColdDownHeart();
    void ColdDownTornado();
    void ColdDownWave();
    void CheckChainMergeForCoins();
    platform::Routine ArcadeCubeSpawn();
};

}  // namespace game
