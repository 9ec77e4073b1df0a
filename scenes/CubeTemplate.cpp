// Building a cube object: body, meshes, face labels, aim line, trail, sound and materials.
#include "scenes/CubeTemplate.h"

#include <cmath>
#include <functional>
#include <string>

#include "game/board/Cube.h"
#include "game/presentation/GenericButtonTween.h"
#include "game/rules/GameTags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/FieldLayout.h"

namespace scenes {

using platform::Color;
using platform::Material;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float HALF = field::CUBE_SIZE / 2;

/// A soft falling whistle: a sine gliding down an octave and a half, fading in and out, so a
/// dropped heavy cube is heard before it lands.
std::shared_ptr<const platform::AudioClip> MakeFallingClip() {
    constexpr int rate = 44100;
    return std::make_shared<const platform::AudioClip>("heavy_falling", rate, [] {
        const float seconds = 1.4f;
        const int n = static_cast<int>(seconds * static_cast<float>(rate));
        std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const float freq = 880.0f * std::pow(0.35f, t);
            phase += 2.0 * 3.14159265358979 * freq / rate;
            const float envelope = std::min(1.0f, t * 12.0f) * (1.0f - t) * 0.35f;
            samples[static_cast<std::size_t>(i)] =
                static_cast<std::int16_t>(std::sin(phase) * envelope * 32767.0);
        }
        return samples;
    });
}

Material PlainMaterial() {
    Material m;
    m.name = "cube";
    m.surface = Material::Surface::Plain;
    m.glossiness = 0.7f;
    return m;
}

Material HeavyMaterial(const char* name, Material::Surface surface, Color color, Color accent,
                       float gloss) {
    Material m;
    m.name = name;
    m.surface = surface;
    m.color = color;
    m.accent = accent;
    m.glossiness = gloss;
    return m;
}

/// The models shown in place of the rounded cube by skins of type 1, 2 and 3. Each hidden child
/// costs every frame until it is first shown, so only the skin models are built.
constexpr platform::MeshKind ALTERNATIVE_MESHES[] = {
    platform::MeshKind::ChamferCube, platform::MeshKind::PillowCube, platform::MeshKind::PanelCube};

void AddFaceLabels(SceneObject& cube, game::Cube& behaviour) {
    struct Face {
        const char* name;
        Vec3 offset;
        Quat rotation;
    };
    // A label faces its local -z; each face turns that outwards.
    const float out = HALF + 0.01f;
    const Face faces[] = {
        {"Face_Back", {0, 0, -out}, Quat::Identity()},
        {"Face_Front", {0, 0, out}, Quat::AngleAxis(180, Vec3::Up())},
        {"Face_Right", {out, 0, 0}, Quat::AngleAxis(-90, Vec3::Up())},
        {"Face_Left", {-out, 0, 0}, Quat::AngleAxis(90, Vec3::Up())},
        {"Face_Top", {0, out, 0}, Quat::AngleAxis(90, Vec3::Right())},
        {"Face_Bottom", {0, -out, 0}, Quat::AngleAxis(-90, Vec3::Right())},
    };
    for (const Face& f : faces) {
        SceneObject& o = cube.GetScene().CreateObject(f.name, &cube);
        o.GetTransform().SetLocalPosition(f.offset);
        o.GetTransform().SetLocalRotation(f.rotation);
        auto& label = o.AddBehaviour<platform::TextLabel>();
        label.size = field::CUBE_SIZE * 0.8f;
        label.color = Color::White();
        behaviour.valueText.emplace_back(label);
    }
}

void AddAimLine(SceneObject& cube, game::Cube& behaviour) {
    SceneObject& line = cube.GetScene().CreateObject("AimLine", &cube);
    // A few long dashes along the floor straight ahead, fading with distance; few, because a
    // board cube carries its hidden aim line for good.
    constexpr int DASHES = 3;
    constexpr float DASH = 2.0f, GAP = 1.2f;
    for (int i = 0; i < DASHES; ++i) {
        SceneObject& dash = cube.GetScene().CreateObject("AimDash", &line);
        const float z = HALF + GAP + DASH / 2 + static_cast<float>(i) * (DASH + GAP);
        dash.GetTransform().SetLocalPosition({0, -HALF + 0.02f, z});
        dash.GetTransform().SetLocalScale({0.16f, 1.0f, DASH});
        auto& r = dash.AddBehaviour<platform::MeshRenderer>();
        r.mesh = platform::MeshKind::Plane;
        r.castShadows = false;
        r.receiveShadows = false;
        r.material.name = "aim";
        r.material.color = {0.30f, 0.42f, 0.62f, 0.55f - 0.15f * static_cast<float>(i)};
        r.material.glossiness = 0;
    }
    behaviour.aimLine = line;
}

void BuildCube(SceneObject& o, const platform::Template& t,
               const std::shared_ptr<const platform::AudioClip>& falling) {
    o.SetTag(game::GameTags::CUBE);

    auto& collider = o.AddBehaviour<platform::BoxCollider>();
    collider.size = {field::CUBE_SIZE, field::CUBE_SIZE, field::CUBE_SIZE};
    collider.friction = field::CUBE_FRICTION;
    collider.restitution = field::CUBE_RESTITUTION;
    o.AddBehaviour<platform::RigidBody>(t.body);

    auto& audio = o.AddBehaviour<platform::AudioSource>();
    audio.clip = falling;
    audio.volume = 0.8f;

    auto& cube = o.AddBehaviour<game::Cube>();
    cube.cubeAudio = audio;
    cube.cubeMaterial = PlainMaterial();
    cube.wood = HeavyMaterial("wood", Material::Surface::Wood, {0.62f, 0.42f, 0.24f, 1},
                              {0.45f, 0.29f, 0.15f, 1}, 0.2f);
    cube.iron = HeavyMaterial("iron", Material::Surface::Iron, {0.62f, 0.65f, 0.69f, 1},
                              {0.42f, 0.45f, 0.49f, 1}, 0.9f);
    cube.rock = HeavyMaterial("rock", Material::Surface::Rock, {0.47f, 0.45f, 0.42f, 1},
                              {0.33f, 0.31f, 0.29f, 1}, 0.1f);

    SceneObject& mesh = o.GetScene().CreateObject("Mesh", &o);
    mesh.GetTransform().SetLocalScale(Vec3::One() * field::CUBE_SIZE);
    auto& main = mesh.AddBehaviour<platform::MeshRenderer>();
    main.mesh = platform::MeshKind::RoundedCube;
    main.material = cube.cubeMaterial;
    cube.meshRenderer.emplace_back(main);
    int k = 1;
    for (platform::MeshKind kind : ALTERNATIVE_MESHES) {
        SceneObject& alt = o.GetScene().CreateObject("Mesh_" + std::to_string(k++), &o);
        alt.GetTransform().SetLocalScale(Vec3::One() * field::CUBE_SIZE);
        auto& r = alt.AddBehaviour<platform::MeshRenderer>();
        r.mesh = kind;
        r.material = cube.cubeMaterial;
        cube.meshRenderer.emplace_back(r);
        alt.SetActive(false);
    }

    AddFaceLabels(o, cube);
    AddAimLine(o, cube);

    SceneObject& trailObject = o.GetScene().CreateObject("Trail", &o);
    auto& trail = trailObject.AddBehaviour<platform::TrailRenderer>();
    trail.time = 0.25f;
    trail.width = field::CUBE_SIZE * 0.8f;
    trail.SetEnabled(false);

    // Starting patterns drop cubes onto their places with this; it does nothing on its own.
    auto& tween = o.AddBehaviour<game::GenericButtonTween>();
    tween.tweenType = game::TweenType::None;
    tween.loopCount = 1;
}

SceneObject& Part(SceneObject& parent, const char* name, platform::MeshKind mesh, Vec3 at,
                  Vec3 scale, Color color, float gloss) {
    SceneObject& o = parent.GetScene().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddBehaviour<platform::MeshRenderer>();
    r.mesh = mesh;
    r.material.name = name;
    r.material.color = color;
    r.material.glossiness = gloss;
    return o;
}

/// What every power-up cube has: it is a cube to the touch, the physics and the contact rules.
game::Cube& BuildPowerUp(SceneObject& o, const platform::Template& cubeTemplate,
                         game::Cube::Type type) {
    o.SetTag(game::GameTags::CUBE);
    auto& collider = o.AddBehaviour<platform::BoxCollider>();
    collider.size = {field::CUBE_SIZE, field::CUBE_SIZE, field::CUBE_SIZE};
    collider.friction = field::CUBE_FRICTION;
    collider.restitution = field::CUBE_RESTITUTION;
    o.AddBehaviour<platform::RigidBody>(cubeTemplate.body);
    auto& audio = o.AddBehaviour<platform::AudioSource>();
    audio.volume = 0.8f;
    auto& cube = o.AddBehaviour<game::Cube>();
    cube.type = type;
    cube.cubeAudio = audio;
    AddAimLine(o, cube);
    SceneObject& trailObject = o.GetScene().CreateObject("Trail", &o);
    auto& trail = trailObject.AddBehaviour<platform::TrailRenderer>();
    trail.time = 0.25f;
    trail.width = field::CUBE_SIZE * 0.8f;
    trail.SetEnabled(false);
    return cube;
}

std::shared_ptr<platform::Template> PowerUpTemplate(
    const char* name, std::shared_ptr<platform::Template> cubeTemplate, game::Cube::Type type,
    std::function<void(SceneObject&)> look) {
    auto t = std::make_shared<platform::Template>();
    t->name = name;
    t->build = [cubeTemplate = std::move(cubeTemplate), type, look = std::move(look)](
                   SceneObject& o, const platform::Template& self) {
        BuildPowerUp(o, cubeTemplate ? *cubeTemplate : self, type);
        look(o);
    };
    return t;
}

}  // namespace

std::shared_ptr<platform::Template> MakeBombTemplate(
    std::shared_ptr<platform::Template> cubeTemplate) {
    return PowerUpTemplate("Bomb", std::move(cubeTemplate), game::Cube::Type::BOMB,
                           [](SceneObject& o) {
                               Part(o, "BombBody", platform::MeshKind::Sphere, {0, -0.05f, 0},
                                    Vec3::One() * 1.55f, {0.13f, 0.14f, 0.18f, 1}, 0.9f);
                               Part(o, "BombCap", platform::MeshKind::Cylinder, {0, 0.72f, 0},
                                    {0.42f, 0.16f, 0.42f}, {0.32f, 0.33f, 0.38f, 1}, 0.8f);
                               Part(o, "BombFuse", platform::MeshKind::Cylinder, {0.08f, 0.95f, 0},
                                    {0.1f, 0.34f, 0.1f}, {0.78f, 0.62f, 0.40f, 1}, 0.1f);
                               Part(o, "BombSpark", platform::MeshKind::Star, {0.12f, 1.2f, 0},
                                    Vec3::One() * 0.42f, {1.0f, 0.62f, 0.12f, 1}, 0.3f);
                           });
}

std::shared_ptr<platform::Template> MakeHeartTemplate(
    std::shared_ptr<platform::Template> cubeTemplate) {
    return PowerUpTemplate("Heart", std::move(cubeTemplate), game::Cube::Type::HEART,
                           [](SceneObject& o) {
                               Part(o, "HeartBody", platform::MeshKind::Heart, {0, 0, 0},
                                    Vec3::One() * 1.7f, {0.93f, 0.22f, 0.36f, 1}, 0.85f);
                               SceneObject& hearts = o.GetScene().CreateObject("HeartParticle", &o);
                               auto& burst = hearts.AddBehaviour<platform::ParticleEffect>();
                               burst.kind = platform::EffectKind::Hearts;
                               burst.color = {1.0f, 0.45f, 0.6f, 1};
                               burst.count = 10;
                               burst.duration = 0.8f;
                               burst.loop = true;
                               hearts.SetActive(false);
                           });
}

std::shared_ptr<platform::Template> MakeTornadoTemplate(
    std::shared_ptr<platform::Template> cubeTemplate) {
    return PowerUpTemplate(
        "Tornado", std::move(cubeTemplate), game::Cube::Type::TORNADO, [](SceneObject& o) {
            // Thin rings widening upwards with gaps between them, alternately pale and deep, each
            // a little off the axis. The funnel leans away from the camera by its pitch, so the
            // player sees the rings edge on, as on the button, not the top ring's face.
            SceneObject& funnel = o.GetScene().CreateObject("TornadoFunnel", &o);
            funnel.GetTransform().SetLocalRotation(
                Quat::AngleAxis(field::CAMERA_PITCH, Vec3::Right()));
            constexpr int RINGS = 7;
            for (int i = 0; i < RINGS; ++i) {
                const float k = static_cast<float>(i) / (RINGS - 1);
                const float width = 0.3f + 1.3f * k;
                const Color pale{0.80f, 0.88f, 0.97f, 1}, deep{0.38f, 0.55f, 0.80f, 1};
                Part(funnel, "TornadoRing", platform::MeshKind::Cylinder,
                     {0.18f * std::sin(k * 6.0f), -0.75f + 0.25f * static_cast<float>(i), 0},
                     {width, 0.13f, width}, i % 2 == 0 ? pale : deep, 0.5f);
            }
        });
}

std::shared_ptr<platform::Template> MakeCubeTemplate() {
    auto t = std::make_shared<platform::Template>();
    // Not of the pooled cubes' "RoundedCube_<n>" form: only the pool names its own cubes.
    t->name = "Cube";
    // Tuned so a throw at 45 carries the length of the field and reaches the far end at a few
    // units per second instead of slamming into the pile there, a hit pile stops turning and
    // comes to rest within a second or two (so it can sleep between throws), and a merged
    // cube's hop still lands a few units ahead.
    t->body.mass = 1.0f;
    t->body.drag = 1.6f;
    t->body.angularDrag = 5.0f;
    t->body.continuousCollision = true;
    auto falling = MakeFallingClip();
    t->build = [falling](SceneObject& o, const platform::Template& self) {
        BuildCube(o, self, falling);
    };
    return t;
}

}  // namespace scenes
