// Building a play field.
#include "scenes/FieldTemplate.h"

#include <string>

#include "game/board/GameoverLine.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/rules/GameTags.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/FieldLayout.h"

namespace scenes {

using platform::Color;
using platform::SceneObject;
using platform::Vec3;

namespace {

using namespace field;

constexpr float FIELD_LENGTH = FLOOR_FAR_Z - FLOOR_NEAR_Z;
constexpr float FIELD_MID_Z = (FLOOR_FAR_Z + FLOOR_NEAR_Z) / 2;
constexpr float OUTER_X = WALL_INNER_X + WALL_THICKNESS;

SceneObject& Child(SceneObject& parent, const std::string& name, Vec3 position) {
    SceneObject& o = parent.GetScene().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(position);
    return o;
}

/// A box drawn at `size` (scaled child) with a collider of `colliderSize` centred at
/// `colliderCenter` on the same object.
void Box(SceneObject& o, Vec3 meshCenter, Vec3 meshSize, Color color, Vec3 colliderCenter,
         Vec3 colliderSize, float friction) {
    auto& collider = o.AddBehaviour<platform::BoxCollider>();
    collider.center = colliderCenter;
    collider.size = colliderSize;
    collider.friction = friction;
    collider.restitution = 0.0f;
    SceneObject& mesh = o.GetScene().CreateObject(o.Name() + "_Mesh", &o);
    mesh.GetTransform().SetLocalPosition(meshCenter);
    mesh.GetTransform().SetLocalScale(meshSize);
    auto& r = mesh.AddBehaviour<platform::MeshRenderer>();
    r.mesh = platform::MeshKind::Cube;
    r.material.name = o.Name();
    r.material.color = color;
    r.material.glossiness = 0.15f;
    r.castShadows = false;
}

void BuildFloor(SceneObject& root) {
    SceneObject& floor = Child(root, "Floor", {0, -0.5f, FIELD_MID_Z});
    floor.SetTag(game::GameTags::FLOOR);
    const Vec3 size{2 * OUTER_X, 1.0f, FIELD_LENGTH};
    Box(floor, {}, size, {0.94f, 0.90f, 0.83f, 1}, {}, size, FLOOR_FRICTION);
    // Faint lanes running away from the player, one between each two cube widths. The pattern
    // spaces its lines along the mesh's own z, so the mesh is turned a quarter round.
    SceneObject& mesh = *floor.FindChild("Floor_Mesh");
    mesh.GetTransform().SetLocalRotation(platform::Quat::AngleAxis(90, Vec3::Up()));
    mesh.GetTransform().SetLocalScale({size.z, size.y, size.x});
    platform::Material& m = mesh.GetBehaviour<platform::MeshRenderer>()->material;
    m.surface = platform::Material::Surface::Textured;
    m.pattern = "lanes:6";
    m.accent = {0.74f, 0.68f, 0.58f, 0.8f};
}

void BuildWalls(SceneObject& root) {
    const Color wallColor{0.98f, 0.97f, 0.95f, 0.85f};
    const float wallX = WALL_INNER_X + WALL_THICKNESS / 2;
    // Colliders stand tall and smooth so jumping cubes stay on the field and slide along them
    // without spinning up; only the low part is drawn.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& wall =
            Child(root, side < 0 ? "WallLeft" : "WallRight", {side * wallX, 0, FIELD_MID_Z});
        Box(wall, {0, WALL_VISIBLE_HEIGHT / 2, 0},
            {WALL_THICKNESS, WALL_VISIBLE_HEIGHT, FIELD_LENGTH}, wallColor,
            {0, WALL_COLLIDER_HEIGHT / 2, 0}, {WALL_THICKNESS, WALL_COLLIDER_HEIGHT, FIELD_LENGTH},
            0.0f);
    }
    SceneObject& far = Child(root, "WallFar", {0, 0, FLOOR_FAR_Z + WALL_THICKNESS / 2});
    Box(far, {0, WALL_VISIBLE_HEIGHT / 2, 0}, {2 * OUTER_X, WALL_VISIBLE_HEIGHT, WALL_THICKNESS},
        wallColor, {0, WALL_COLLIDER_HEIGHT / 2, 0},
        {2 * OUTER_X, WALL_COLLIDER_HEIGHT, WALL_THICKNESS}, 0.0f);
    SceneObject& back = Child(root, "WallBack", {0, 0, FLOOR_NEAR_Z - WALL_THICKNESS / 2});
    Box(back, {0, WALL_VISIBLE_HEIGHT / 2, 0}, {2 * OUTER_X, WALL_VISIBLE_HEIGHT, WALL_THICKNESS},
        wallColor, {0, BACK_STOP_HEIGHT / 2, 0}, {2 * OUTER_X, BACK_STOP_HEIGHT, WALL_THICKNESS},
        0.0f);
}

void BuildGameOverLine(SceneObject& root) {
    SceneObject& line = Child(root, "GAMEOVER_LINE", {0, 0, LINE_Z});
    SceneObject& volume = Child(line, "GameoverVolume", {});
    auto& trigger = volume.AddBehaviour<platform::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0, LINE_HEIGHT / 2, 0};
    trigger.size = {2 * WALL_INNER_X, LINE_HEIGHT, LINE_DEPTH};
    volume.AddBehaviour<game::GameoverLine>();

    SceneObject& strip = Child(line, "GameoverStrip", {0, 0.006f, 0});
    strip.GetTransform().SetLocalScale({2 * WALL_INNER_X, 0.006f, 0.3f});
    auto& r = strip.AddBehaviour<platform::MeshRenderer>();
    r.mesh = platform::MeshKind::Cube;
    r.material.name = "gameover_line";
    r.material.color = {0.93f, 0.36f, 0.36f, 0.8f};
    r.castShadows = false;
}

void BuildField(SceneObject& root) {
    // A new field glides from where it was made to the origin; a field change points the same
    // tween at z = -37 to slide the old field out under the camera.
    auto& tween = root.AddBehaviour<game::GenericButtonTween>();
    tween.tweenType = game::TweenType::MoveZ;
    tween.to = 0;
    tween.duration = FIELD_SLIDE_SECONDS;
    tween.easeType = platform::Ease::InOutSine;
    tween.loopCount = 1;
    BuildFloor(root);
    BuildWalls(root);
    Child(root, "CUBE_SPAWN_POINT", LAUNCH_POINT);
    BuildGameOverLine(root);
}

}  // namespace

std::shared_ptr<platform::Template> MakeFieldTemplate() {
    auto t = std::make_shared<platform::Template>();
    t->name = "Field";
    t->build = [](SceneObject& o, const platform::Template&) { BuildField(o); };
    return t;
}

}  // namespace scenes
