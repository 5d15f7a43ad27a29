#pragma once
// 3x3 matrix of nine stored values. The element accessor reads column by column: element (r, c)
// is value 3c + r. DotMatrix works on the stored positions (CSys builds its rotations on them).

template <class T>
class Mat3 {
public:
    T m[9];

    Mat3() = default;
    virtual ~Mat3() = default;

    T& operator()(int r, int c) { return m[3 * c + r]; }
    const T& operator()(int r, int c) const { return m[3 * c + r]; }

    // out[3c + r] = sum over k of m[3k + r] * b.m[3c + k]: out = this * b through the accessor,
    // or b * this when the nine values are read row by row. out may be this or b.
    void DotMatrix(Mat3& out, const Mat3& b) const
    {
        T res[9];
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) {
                T s = T(0);
                for (int k = 0; k < 3; ++k) s += m[3 * k + r] * b.m[3 * c + k];
                res[3 * c + r] = s;
            }
        for (int i = 0; i < 9; ++i) out.m[i] = res[i];
    }
};
