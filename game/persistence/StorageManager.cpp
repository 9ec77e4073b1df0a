// Board file store: saving after every throw, restoring at a resume, emptying at a mode choice.
#include "game/persistence/StorageManager.h"

#include "game/board/Cube.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/JsonHelper.h"
#include "game/rules/GameConstants.h"
#include "game/spawn/CubeSpawnController.h"
#include "game/spawn/PatternManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Files.h"

namespace game {

platform::Instance<StorageManager> StorageManager::instance;

namespace {

void StartNewBoard() {
    if (PatternManager* patterns = PatternManager::instance.Get()) patterns->InitPattern();
}

}  // namespace

void StorageManager::Start() {
    URL_EDITOR = GetEngine().DataDir();
    URL_ANDROID = GetEngine().DataDir();
    instance = this;
    // A game killed while saving leaves its temporary beside the board; the board is whole.
    if (!URL_EDITOR.empty()) platform::Files::RemoveUnfinishedWrites(FilePath());
}

std::string StorageManager::FilePath() const {
    const bool phone = platform::Application::Platform() == platform::RuntimePlatform::Android;
    return (phone ? URL_ANDROID : URL_EDITOR) + FILE_NAME;
}

void StorageManager::SaveCubes(
    const std::vector<platform::ObjectRef<platform::SceneObject>>& cubes) {
    std::vector<CubeStorage> records;
    records.reserve(cubes.size());
    for (const auto& ref : cubes) {
        platform::SceneObject* object = ref.Get();
        if (!object) continue;
        const Cube* cube = object->GetBehaviour<Cube>();
        const platform::Transform& t = object->GetTransform();
        records.emplace_back(t.Position(), t.Rotation(), cube ? cube->GetValue() : 0);
    }
    // Files logs the reason of a failure; the board of the last good save stays on disk. The
    // folder is not flushed after the rename: the board is replaced after every throw, and a
    // power cut that brings back the board of the throw before is no loss worth doubling the
    // cost of every save for. A crash still leaves one whole board.
    (void)platform::Files::WriteTextAtomic(FilePath(), JsonHelper::ToJson(records), false);
}

void StorageManager::ClearJSON() {
    (void)platform::Files::WriteTextAtomic(FilePath(), "");
}

void StorageManager::KeepAside(const std::string& path, const std::string& why) {
    const std::string bad = path + BAD_SUFFIX;
    const bool replacing = platform::Files::Exists(bad);
    if (platform::Files::Rename(path, bad))
        platform::Log::Info("The board file " + path + " is not a board (" + why + "); kept as " +
                            bad + (replacing ? ", replacing the one kept before" : "") +
                            ", and a new board is started");
    else
        platform::Log::Info("The board file " + path + " is not a board (" + why +
                            "); a new board is started");
}

void StorageManager::LoadCubes() {
    const std::string path = FilePath();
    if (!platform::Files::Exists(path)) {
        StartNewBoard();
        return;
    }
    const std::optional<std::string> text = platform::Files::ReadText(path);
    if (!text) {
        // Files has said why; the file is left alone, as the next save may well succeed.
        StartNewBoard();
        return;
    }
    if (text->empty()) {
        if (GameConstants::gameMode() == GameConstants::GAME_MODE::ARCADE) {
            if (CubeSpawnController* spawn = CubeSpawnController::instance.Get())
                spawn->SpawnCubeArcade();
        } else {
            StartNewBoard();
        }
        return;
    }

    JsonHelper::Read read = JsonHelper::FromJson(*text);
    if (!read.ok) {
        KeepAside(path, read.error);
        StartNewBoard();
        return;
    }
    if (read.byteOrderMark)
        platform::Log::Info("The board file " + path +
                            " begins with a byte-order mark; read past it");
    for (const std::string& why : read.skipped)
        platform::Log::Info("The board file " + path + ": " + why + "; that cube is left out");
    if (read.dropped > 0)
        platform::Log::Info("The board file " + path + " holds more cubes than a board can; " +
                            std::to_string(read.dropped) + " past the first " +
                            std::to_string(JsonHelper::MAX_ITEMS) + " are dropped");

    Pool_Manager* pool = Pool_Manager::instance.Get();
    CubeSpawnController* spawn = CubeSpawnController::instance.Get();
    if (!pool || !spawn) return;
    for (const CubeStorage& record : read.wrapper.Items) {
        platform::SceneObject* object =
            &pool->GetCube(record.position, record.quaternion, false, Cube::Type::NORMAL);
        Cube* cube = object->GetBehaviour<Cube>();
        if (record.value != 0) {
            spawn->cubesSpawns.emplace_back(*object);
            if (auto* collider = object->GetBehaviour<platform::BoxCollider>())
                collider->SetEnabled(true);
            if (cube) {
                cube->CubeSpawnControllerRef = spawn;
                if (cube->aimLine) cube->aimLine->SetActive(false);
                cube->SetValue(record.value);
            }
            continue;
        }
        // Nothing in the file says which kind a heavy cube was or how many hits it had left: it
        // comes back as wood or iron, whole.
        pool->DesactiveCube(*object);
        object = &pool->GetCube(record.position, record.quaternion, false, Cube::Type::HEAVY);
        const int r = platform::Random::Range(0, 2);
        if (Cube* heavy = object->GetBehaviour<Cube>()) {
            heavy->CubeSpawnControllerRef = spawn;
            if (heavy->aimLine) heavy->aimLine->SetActive(false);
            heavy->SetSpecial(r == 0 ? Cube::HEAVY_TYPE::IRON : Cube::HEAVY_TYPE::WOOD);
        }
        spawn->cubesSpawns.emplace_back(*object);
    }
}

}  // namespace game
