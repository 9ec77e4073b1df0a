// Board file store: saving after every throw, restoring at a resume, emptying at a mode choice.
#include "game/persistence/StorageManager.h"

#include <cmath>

#include "game/board/Cube.h"
#include "game/board/CubeHost.h"
#include "game/board/Pool_Manager.h"
#include "game/persistence/JsonHelper.h"
#include "game/rules/GameConstants.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/Files.h"

namespace game {

platform::Instance<StorageManager> StorageManager::instance;

namespace {

/// A cube saved lying flat on the floor comes back at rest where it lay, until something reaches
/// it: left to the solver, its first contacts (the floor, a neighbour, a wall) would push it a
/// few millimetres, and the board would shift as the game opens. A cube saved while it still
/// fell or tipped over is left to move on.
void PutToRestIfLying(platform::SceneObject& cube) {
    auto* body = cube.GetBehaviour<platform::RigidBody>();
    const auto* box = cube.GetBehaviour<platform::BoxCollider>();
    if (!body || !box) return;
    const platform::Transform& t = cube.GetTransform();
    const platform::Vec3 scale = t.LossyScale();
    // Lying: one of its edges stands upright within a hundredth of a radian, and the face under
    // it is on the floor's top (y = 0) within a centimetre.
    constexpr float CLOSE = 0.01f;
    const struct {
        platform::Vec3 axis;
        float edge;
    } edges[] = {{{1, 0, 0}, box->size.x * scale.x},
                 {{0, 1, 0}, box->size.y * scale.y},
                 {{0, 0, 1}, box->size.z * scale.z}};
    for (const auto& e : edges) {
        const float upright = std::abs((t.Rotation() * e.axis).y);
        if (upright > 1 - CLOSE * CLOSE / 2 && std::abs(t.Position().y - e.edge / 2) < CLOSE) {
            body->Sleep();
            return;
        }
    }
}

CubeHost* Host() {
    return CubeHost::instance.Get();
}

void StartNewBoard() {
    if (CubeHost* host = Host()) host->StartNewBoard();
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
    // The board of the last good save stays on disk. The folder is not flushed after the
    // rename: the board is replaced after every throw, and a power cut that brings back the
    // board of the throw before is no loss worth doubling the cost of every save for. A crash
    // still leaves one whole board.
    Write(JsonHelper::ToJson(records), false);
}

void StorageManager::ClearJSON() {
    // A mode choice, not a throw: the empty board is waited for, so the next scene, and a kill
    // on the way there, find it.
    Write("", true);
    FinishWrites();
}

void StorageManager::Write(std::string_view text, bool durableRename) {
    if (!saving_) return;
    // The writes before this one have ended by now, a throw apart; this one's outcome is
    // reported at the next.
    ReportWrites();
    // The disk's wait (a flush takes milliseconds, and more on a busy disk) is the writer's.
    writer_.Write(FilePath(), std::string(text), durableRename);
}

void StorageManager::FinishWrites() {
    writer_.Finish();
    ReportWrites();
}

void StorageManager::OnDestroy() {
    // The next scene's store reads the file this one is still writing.
    FinishWrites();
}

void StorageManager::ReportWrites() {
    for (const platform::DurableWriter::Outcome& out : writer_.TakeOutcomes()) {
        if (out.ok) {
            failing_ = false;
            continue;
        }
        // A disk that refuses one save refuses the next throw's for the same reason.
        if (!failing_)
            platform::Log::Error(out.failure +
                                 "; further failed saves are not logged until one succeeds");
        failing_ = true;
    }
}

void StorageManager::KeepAside(const std::string& path, const std::string& why) {
    if (std::optional<std::string> kept =
            platform::Files::KeepAside(path, BAD_SUFFIX, KEPT_BAD_FILES)) {
        platform::Log::Info("The board file " + path + " " + why + "; kept as " + *kept +
                            ", and a new board is started");
        return;
    }
    // Files has said why it stays; a save would replace what could not be read.
    saving_ = false;
    platform::Log::Error("The board file " + path + " " + why +
                         " and cannot be moved aside; a new board is started and not saved, so "
                         "the file is left as it is");
}

void StorageManager::LoadCubes() {
    FinishWrites();
    const std::string path = FilePath();
    const platform::Files::ReadResult file = platform::Files::Read(path, MAX_FILE_BYTES);
    if (file.failure == platform::Files::ReadFailure::Missing) {
        StartNewBoard();
        return;
    }
    if (!file.text) {
        // Files has said why in its own line. The next save would replace a board that may be
        // whole, only out of reach (a file of another owner): it is moved out of the way first.
        KeepAside(path, "cannot be read (" + file.why + ")");
        StartNewBoard();
        return;
    }
    const std::optional<std::string>& text = file.text;
    if (text->empty()) {
        if (GameConstants::gameMode() == GameConstants::GAME_MODE::ARCADE) {
            if (CubeHost* host = Host()) host->StartArcadeDrop();
        } else {
            StartNewBoard();
        }
        return;
    }

    JsonHelper::Read read = JsonHelper::FromJson(*text);
    if (!read.ok) {
        KeepAside(path, "is not a board (" + read.error + ")");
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
    CubeHost* host = Host();
    if (!pool || !host) return;
    for (const CubeStorage& record : read.wrapper.Items) {
        // A cube saved after it fell off the field would come back under the floor.
        if (record.position.y < Cube::BELOW_FIELD_Y) {
            platform::Log::Info("The board file " + path +
                                ": a cube at y = " + std::to_string(record.position.y) +
                                " is below the field; that cube is left out");
            continue;
        }
        platform::SceneObject* object =
            &pool->GetCube(record.position, record.quaternion, false, Cube::Type::NORMAL);
        Cube* cube = object->GetBehaviour<Cube>();
        if (record.value != 0) {
            host->JoinBoard(*object);
            if (auto* collider = object->GetBehaviour<platform::BoxCollider>())
                collider->SetEnabled(true);
            if (cube) {
                cube->ShowAimLine(false);
                cube->SetValue(record.value);
            }
            PutToRestIfLying(*object);
            continue;
        }
        // Nothing in the file says which kind a heavy cube was or how many hits it had left: it
        // comes back as wood or iron, whole.
        pool->DesactiveCube(*object);
        object = &pool->GetCube(record.position, record.quaternion, false, Cube::Type::HEAVY);
        const int r = platform::Random::Range(0, 2);
        if (Cube* heavy = object->GetBehaviour<Cube>()) {
            heavy->ShowAimLine(false);
            heavy->SetSpecial(r == 0 ? Cube::HEAVY_TYPE::IRON : Cube::HEAVY_TYPE::WOOD);
        }
        PutToRestIfLying(*object);
        host->JoinBoard(*object);
    }
}

}  // namespace game
