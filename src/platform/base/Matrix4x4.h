/*
 * Provides the 4x4 float transform used to place, combine and undo 3D transforms. TRS builds a
 * matrix from translation, rotation and scale, operator* chains matrices, and the two Multiply
 * methods apply one to a point or to a direction. Inverse gives the matrix that maps back.
 * Operations return new values and leave their operands unchanged.
 */
#pragma once

#include <array>

#include "platform/base/Quaternion.h"
#include "platform/base/Vector3.h"
#include "platform/base/Vector4.h"

namespace plat {

// Row-major: m[row][column]; points are column vectors (M * p).
struct Matrix4x4 {
    // Zeroed by default, so a default-constructed matrix is the zero matrix, not the identity;
    // Identity, TRS and Inverse build on that.
    std::array<std::array<float, 4>, 4> m{};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
        return r;
    }
    // Scales first, then rotates, then translates. q must have unit length, since the rotation
    // terms are not divided by its length. With no rotation, t = (1, 0, 0) and s = (2, 2, 2), the
    // point (1, 0, 0) goes to 2 + 1 = 3 on x.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        // Each of the first three columns is a rotated axis times its own scale factor; the fourth
        // holds the translation.
        r.m[0] = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z, t.x};
        r.m[1] = {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z, t.y};
        r.m[2] = {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z, t.z};
        r.m[3] = {0, 0, 0, 1};
        return r;
    }

    float operator()(int row, int col) const { return m[row][col]; }
    Vector4 GetRow(int row) const { return {m[row][0], m[row][1], m[row][2], m[row][3]}; }
    Vector4 GetColumn(int col) const { return {m[0][col], m[1][col], m[2][col], m[3][col]}; }

    // With column vectors the right operand acts first: (A * B) applied to p equals A applied to B
    // * p. A parent's matrix therefore goes on the left of its child's.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
    // Takes the point's w as 1, so the translation column is added. The bottom row is ignored and
    // nothing is divided by w, which suits matrices whose last row is 0, 0, 0, 1 but not
    // perspective projections.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // Leaves out the fourth column, so translation has no effect on a direction; rotation and
    // scale still change it.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }

    // General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const {
        const auto& a = m;
        double inv[16], s[16];
        // Flattened row by row, so s[6] is row 1, column 2. The products are summed in double to
        // limit rounding loss before the final cast.
        for (int i = 0; i < 16; ++i) s[i] = a[i / 4][i % 4];
        // inv is filled with the adjugate, the transposed matrix of signed 3x3 minors; dividing it
        // by the determinant gives the inverse.
        inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
                 s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
        inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
                 s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
        inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
                 s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
        inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
                  s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
        inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
                 s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
        inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
                 s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
        inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
                 s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
        inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
                  s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
        inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
                 s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
        inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
                 s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
        inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
                  s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
        inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
                  s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
        inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
                 s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
        inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
                 s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
        inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
                  s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
        inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
                  s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
        // The first row times the first column of the adjugate gives the determinant. For a
        // diagonal of 2, 2, 2, 1, inv[0] is 4 and det is 8, so the first entry of the result is
        // 0.5.
        double det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
        Matrix4x4 r;
        // Compared with exact zero on purpose of scale: a uniform scale of 0.001 has a determinant
        // near 1e-9 and still inverts.
        if (det == 0) return r;
        for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
        return r;
    }
    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace plat
