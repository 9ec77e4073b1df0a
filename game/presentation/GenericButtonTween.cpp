// The generic tween (placeholder).
#include "game/presentation/GenericButtonTween.h"

namespace game {

void GenericButtonTween::MoveField() {}
void GenericButtonTween::MoveCube(platform::Vec3) {}
void GenericButtonTween::DestroyMe() {}
void GenericButtonTween::DestroyMe(int) {}
void GenericButtonTween::Awake() {}
void GenericButtonTween::OnEnable() {}
void GenericButtonTween::StartMove(platform::Vec3) {}
void GenericButtonTween::FinishTween() {}

}  // namespace game
