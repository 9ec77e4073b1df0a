// Where things sit on the play field, in the field's own coordinates (its origin is the world
// origin while it is in use). Shared by the scene builder, the tests and the benchmark.
#pragma once

#include "platform/engine/Math.h"

namespace scenes::field {

/// Edge of a cube; the pool, spawns and the board file all use this one size.
inline constexpr float CUBE_SIZE = 1.6f;

/// Surfaces multiply when they touch: a cube sliding on the floor meets 0.2, which with the
/// cubes' drag stops a throw near the far end; cube on cube and cube on wall do not bounce.
inline constexpr float FLOOR_FRICTION = 0.4f;
inline constexpr float CUBE_FRICTION = 0.5f;
inline constexpr float CUBE_RESTITUTION = 0.0f;

/// The floor's top is y = 0; it runs from the player's end to the far wall.
inline constexpr float FLOOR_NEAR_Z = -16.0f;
inline constexpr float FLOOR_FAR_Z = 14.0f;
/// Inner faces of the side walls; a cube dragged to x = +-4 just clears them.
inline constexpr float WALL_INNER_X = 5.0f;
inline constexpr float WALL_THICKNESS = 0.5f;
/// Visible walls are low so the board stays readable; their colliders rise far higher so a
/// merged cube's jump cannot leave the field.
inline constexpr float WALL_VISIBLE_HEIGHT = 0.9f;
inline constexpr float WALL_COLLIDER_HEIGHT = 14.0f;
/// The stop behind the launch point stays under the camera's view rays to the launch cube.
inline constexpr float BACK_STOP_HEIGHT = 2.5f;

/// The waiting cube rests on the floor here.
inline constexpr platform::Vec3 LAUNCH_POINT{0.0f, CUBE_SIZE / 2 + 0.01f, -11.0f};
/// The game-over volume: a slab across the field in front of the launch cube, far enough that
/// the waiting cube (front face at z = -10.2) never touches it and thin enough that a throw
/// crosses it once. It stays low so touch rays to board cubes pass above it.
inline constexpr float LINE_Z = -8.0f;
inline constexpr float LINE_DEPTH = 0.5f;
inline constexpr float LINE_HEIGHT = 2.0f;

/// Drop points of heavy-cube and arcade drops hang this high over the board.
inline constexpr float DROP_HEIGHT = 8.0f;
/// Where a field change makes the new field; it slides in from the distance to the origin.
inline constexpr platform::Vec3 NEW_FIELD_POINT{0.0f, 0.0f, 60.0f};
/// Seconds a field takes to slide in or out.
inline constexpr float FIELD_SLIDE_SECONDS = 1.0f;

/// The camera: behind and above the launch point, 33 degrees down, so on a 9:16 screen the far
/// end sits in the upper third, the launch cube low and centred, a cube dragged to x = -4 or 4
/// just inside the screen's edges with the walls at them, and a field slid to z = -37 falls
/// below the view.
inline constexpr platform::Vec3 CAMERA_POSITION{0.0f, 12.5f, -20.0f};
inline constexpr float CAMERA_PITCH = 33.0f;
/// Vertical, degrees.
inline constexpr float CAMERA_FOV = 68.0f;

}  // namespace scenes::field
