/*
 * Represents 3D rotations as x, y, z, w quaternions. Rotations are built from Euler angles or an
 * axis and angle, joined with operator*, applied to vectors, and turned back into angles by
 * EulerAngles, which reverses the Z, X, Y order of Euler. Rotating a vector expects unit length.
 */
#pragma once

#include <cmath>

#include "platform/base/Mathf.h"
#include "platform/base/Vector3.h"

namespace plat {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Degrees; the rotation turns about Z, then X, then Y.
    static Quaternion Euler(float ex, float ey, float ez) {
        // A quaternion holds half the turn: 90 degrees about X uses 45, giving x and w of about
        // 0.707.
        double hx = ex * Mathf::Deg2Rad * 0.5, hy = ey * Mathf::Deg2Rad * 0.5, hz = ez * Mathf::Deg2Rad * 0.5;
        double sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
        double sz = std::sin(hz), cz = std::cos(hz);
        // q = qy * qx * qz
        return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
                static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        double h = degrees * Mathf::Deg2Rad * 0.5;
        float s = static_cast<float>(std::sin(h));
        return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
    }

    // Each angle in [0, 360).
    Vector3 EulerAngles() const {
        double xx = x, yy = y, zz = z, ww = w;
        double m12 = 2 * (yy * zz - ww * xx);
        double sx = -m12;
        // Rounding can push the sine just past 1, where asin would return NaN.
        sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
        double ax = std::asin(sx), ay, az;
        // With X near 90 or -90 degrees, Y and Z turn about the same line and can't be told apart;
        // the other branch gives the whole turn to Y.
        if (std::fabs(sx) < 0.9999999) {
            double m02 = 2 * (xx * zz + ww * yy), m22 = 1 - 2 * (xx * xx + yy * yy);
            double m10 = 2 * (xx * yy + ww * zz), m11 = 1 - 2 * (xx * xx + zz * zz);
            ay = std::atan2(m02, m22);
            az = std::atan2(m10, m11);
        } else {
            double m20 = 2 * (xx * zz - ww * yy), m00 = 1 - 2 * (yy * yy + zz * zz);
            ay = std::atan2(-m20, m00);
            az = 0;
        }
        // asin keeps X within -90 to 90 before wrapping, so -30 becomes 330, and Euler(100, 0, 0)
        // reads back as about (80, 180, 180), the same rotation.
        return {Mathf::Repeat360(static_cast<float>(ax * Mathf::Rad2Deg)),
                Mathf::Repeat360(static_cast<float>(ay * Mathf::Rad2Deg)),
                Mathf::Repeat360(static_cast<float>(az * Mathf::Rad2Deg))};
    }

    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0) return Identity();
        // Dividing by the squared length makes this correct for non-unit quaternions too.
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0 ? Quaternion{x / n, y / n, z / n, w / n} : Identity();
    }

    // The right operand turns first.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates a vector.
    constexpr Vector3 operator*(Vector3 v) const {
        float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
        return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
    }
    // Compares components exactly, so q and -q differ although they rotate alike.
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace plat
