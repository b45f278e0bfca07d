/*
 * Converts rotations between Euler angles and quaternions and blends them. FromEuler builds one
 * rotation per axis and multiplies them; ToEuler undoes that product and wraps each angle.
 */
#include "engine/scene/Math.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

Quat AxisAngle(float ax, float ay, float az, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 becomes 270; values just short of 360 snap to 0.
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0) wrapped += 360.f;
    return wrapped >= 359.9995f ? 0.f : wrapped;
}
}  // namespace

Quat Quat::FromEuler(Vec3 degrees) {
    return AxisAngle(0, 1, 0, degrees.y) * AxisAngle(1, 0, 0, degrees.x) * AxisAngle(0, 0, 1, degrees.z);
}

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler's y * x * z order.
    const float sinX = std::clamp(2.f * (w * x - y * z), -1.f, 1.f);
    float ex, ey, ez;
    // At 90 degrees y and z turn about the same axis, so just their combination can be recovered.
    if (std::abs(sinX) > 0.9999f) {  // looking straight up or down: fold z into y
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) / kDegToRad;
        ez = 0;
    } else {
        ex = std::asin(sinX) / kDegToRad;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) / kDegToRad;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) / kDegToRad;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float dot = Dot(a, b);
    // q and -q are the same rotation, so negating b changes the path but not the end.
    if (dot < 0) {  // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // Here sin(angle) nears 0 and the division loses precision; plain linear weights do, and the
    // normalising below restores unit length.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float angle = std::acos(dot);
        const float sinAngle = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float len = std::sqrt(Dot(q, q));
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace engine
