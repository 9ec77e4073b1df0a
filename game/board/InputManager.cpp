// Touch polling and dispatch to the touched cube.
#include "game/board/InputManager.h"

#include <algorithm>

#include "game/board/Cube.h"
#include "game/rules/GameTags.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Input;
using platform::SceneObject;
using platform::TouchPhase;
using platform::Vec3;

namespace {

/// The cube the finger holds, or nullptr once that cube has left the board (destroyed, or put
/// back in the pool, even if it has since been handed out again).
Cube* CubeOf(const TouchLocation& location) {
    SceneObject* o = location.selectable.Get();
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    Cube* cube = o->GetBehaviour<Cube>();
    return cube && cube->Life() == location.life ? cube : nullptr;
}

}  // namespace

void InputManager::Update() {
    // A held cube may have gone since the last frame (a power-up took its place, a merge or a
    // bomb took it away); its finger holds nothing from then on.
    std::erase_if(toucheLocations, [](const TouchLocation& l) { return CubeOf(l) == nullptr; });
    // The count is read again after every touch, as a handler may change what is on screen.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const platform::Touch touch = Input::GetTouch(i);
        const Vec3 p{touch.position.x, touch.position.y, 0};
        switch (touch.phase) {
            case TouchPhase::Began:
                if (SceneObject* picked = GetSelectableIfAvailableOn(p)) {
                    Cube* cube = picked->GetBehaviour<Cube>();
                    if (!cube) break;
                    toucheLocations.emplace_back(touch.fingerId, *picked, cube->Life());
                    cube->OnTouchDown(p);
                }
                break;
            case TouchPhase::Ended: {
                auto it = Entry(touch.fingerId);
                if (it == toucheLocations.end()) break;
                if (Cube* cube = CubeOf(*it)) cube->OnTouchUp(Input::MousePosition());
                // The release may have spawned or removed cubes; find the entry again.
                it = Entry(touch.fingerId);
                if (it != toucheLocations.end()) toucheLocations.erase(it);
                break;
            }
            case TouchPhase::Moved:
                if (TouchLocation* l = Find(touch.fingerId))
                    if (Cube* cube = CubeOf(*l)) cube->OnTouchDrag(p);
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                // A cancelled touch keeps its entry; a later touch with the same finger id
                // reaches it first.
                break;
        }
    }
}

std::vector<TouchLocation>::iterator InputManager::Entry(int touchId) {
    return std::find_if(toucheLocations.begin(), toucheLocations.end(),
                        [touchId](const TouchLocation& l) { return l.touchId == touchId; });
}

TouchLocation* InputManager::Find(int touchId) {
    const auto it = Entry(touchId);
    return it == toucheLocations.end() ? nullptr : &*it;
}

SceneObject* InputManager::GetSelectableIfAvailableOn(Vec3 screen) const {
    if (!mainCamera) return nullptr;
    const platform::Ray ray = mainCamera->ScreenPointToRay({screen.x, screen.y});
    const auto hit = platform::Physics::Raycast(ray);
    if (!hit) return nullptr;
    SceneObject* o = hit->object.Get();
    return o && o->CompareTag(GameTags::CUBE) ? o : nullptr;
}

}  // namespace game
