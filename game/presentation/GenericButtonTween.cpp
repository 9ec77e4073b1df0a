// The one configurable tween of buttons, panels, coins, fields and pattern cubes.
#include "game/presentation/GenericButtonTween.h"

#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

// Turns the behaviour's fields into engine tweens: enabling the object, Play, MoveField and
// MoveCube lead to a target, Settings copies the timing fields, and the id of the new tween goes
// into last_. When the tween completes, its callback fires the PostTweenEvent listeners. Since
// last_ holds only the newest id, an earlier tween still running is out of reach of both IsPlaying
// and the cancel in StartTween.
void Fire(const TweenEvent& event) {
    // A copy: a listener may rewire the event or destroy the object that holds it.
    const TweenEvent listeners = event;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& listener : listeners)
        if (listener) listener();
}

}  // namespace

void GenericButtonTween::Awake() {
    if (!PreTweenEvent.empty()) Fire(PreTweenEvent);
    if (from > 0) GetTransform().SetLocalScale({from, from, from});
}

void GenericButtonTween::OnEnable() {
    StartTween();
}

void GenericButtonTween::Play() {
    if (Object().ActiveInHierarchy()) StartTween();
}

bool GenericButtonTween::IsPlaying() const {
    // An id of 0 means that no tween has been started yet.
    return last_ != 0 && platform::Tween::IsRunning(last_);
}

void GenericButtonTween::StartTween() {
    const platform::Vec3 at = GetTransform().Position();
    switch (tweenType) {
        case TweenType::Scale:
            if (restart) {
                // Cancelled before the scale is reset, or the old tween could go on writing its
                // own scale over the new start.
                platform::Tween::Cancel(last_);
                if (from > 0) GetTransform().SetLocalScale({from, from, from});
            }
            last_ = platform::Tween::Scale(Object(), {to, to, to}, Settings());
            break;
        case TweenType::Move:
            StartMove({to, to, to});
            break;
        case TweenType::Rotate:
            last_ = platform::Tween::Rotate(Object(), {to, to, to}, Settings());
            break;
        case TweenType::MoveZ:
            StartMove({0, 0, to});
            break;
        case TweenType::MoveX:
            StartMove({to, at.y, at.z});
            break;
        case TweenType::MoveUp:
            // From (1, 0, 5) with a `to` of 3 the target is (1, 3, 3): x is kept and z drops by 2.
            StartMove({at.x, to, at.z - 2});
            break;
        case TweenType::MoveUpCoin: {
            // Random whole-unit offsets in x and z spread out coins that start from the same spot.
            const int a = platform::Random::Range(-2, 1);
            const int b = platform::Random::Range(-2, 1);
            StartMove({at.x + static_cast<float>(a), to, at.z + static_cast<float>(b)});
            break;
        }
        // MoveY needs a position that only MoveCube supplies, so there is no target to start with
        // here.
        case TweenType::MoveY:
        case TweenType::None:
            break;
    }
}

void GenericButtonTween::MoveField() {
    if (tweenType == TweenType::MoveZ) StartMove({0, 0, to});
}

void GenericButtonTween::MoveFieldTo(float depth) {
    // Set before enabling, because OnEnable may start a tween that already reads `to`.
    to = depth;
    SetEnabled(true);
    MoveField();
}

void GenericButtonTween::MoveCube(platform::Vec3 pos) {
    if (tweenType == TweenType::MoveY) StartMove(pos);
}

void GenericButtonTween::MoveCube(platform::Vec3 pos, platform::Ease ease, float seconds) {
    // Written before the move because Settings reads them; they stay changed for later tweens.
    easeType = ease;
    tweenType = TweenType::MoveY;
    duration = seconds;
    MoveCube(pos);
}

void GenericButtonTween::DestroyMe() {
    Destroy(Object());
}

void GenericButtonTween::DestroyMe(int delay) {
    Destroy(Object(), static_cast<float>(delay));
}

void GenericButtonTween::StartMove(platform::Vec3 target) {
    last_ = platform::Tween::Move(Object(), target, Settings());
}

platform::TweenSettings GenericButtonTween::Settings() {
    platform::TweenSettings s;
    s.delay = delay;
    s.duration = duration;
    s.ease = easeType;
    s.loopCount = loopCount;
    // Holds a reference instead of a bare `this`, since the behaviour may be gone when the tween
    // ends. The listeners are read at completion, so ones added while it runs are called too.
    s.onComplete = [self = platform::ObjectRef<GenericButtonTween>(this)] {
        if (GenericButtonTween* me = self.Get(); me && !me->PostTweenEvent.empty())
            Fire(me->PostTweenEvent);
    };
    return s;
}

}  // namespace game
