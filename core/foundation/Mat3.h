#pragma once
// 3x3 matrix, nine values stored row by row (element (r, c) at 3r + c).

template <class T>
class Mat3 {
public:
    T m[9];

    Mat3() = default;
    virtual ~Mat3() = default;

    T& operator()(int r, int c) { return m[3 * r + c]; }
    const T& operator()(int r, int c) const { return m[3 * r + c]; }

    // out = r * this.
    void DotMatrix(Mat3& out, const Mat3& r) const
    {
        T res[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                T s = T(0);
                for (int k = 0; k < 3; ++k) s += r.m[3 * i + k] * m[3 * k + j];
                res[3 * i + j] = s;
            }
        for (int i = 0; i < 9; ++i) out.m[i] = res[i];
    }
};
