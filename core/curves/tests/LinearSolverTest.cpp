#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/curves/LinearSolver.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {
template <class T>
GridArray<T> Matrix(int n, int m, std::initializer_list<double> v)
{
    GridArray<T> a;
    EXPECT_TRUE(a.Alloc(n, m));
    auto it = v.begin();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) a(i, j) = T(*it++);
    return a;
}
}  // namespace

template <class T>
class LinearSolverTest : public ::testing::Test {
};
TYPED_TEST_SUITE(LinearSolverTest, Precisions);

TYPED_TEST(LinearSolverTest, PivotingExchangesRowsAndTiesKeepTheUpperRow)
{
    using T = TypeParam;
    GridArray<T> A = Matrix<T>(2, 2, {0, 1, 1, 1});
    GridArray<T> L;
    L.Alloc(2, 2);
    DynamicArray<T> b = Values<T>({1, 2});
    ASSERT_TRUE(CalculateLUDecomposition(A, L, static_cast<GridArray<T>*>(nullptr), &b));
    ExpectValues<T>(b, {2, 1}, 0);  // exchanged before eliminating
    EXPECT_EQ(A(0, 0), T(1));
    EXPECT_EQ(A(1, 0), T(0));
    EXPECT_EQ(L(0, 0), T(1));
    EXPECT_EQ(L(1, 0), T(0));
    DynamicArray<T> y, x;
    ASSERT_TRUE(ForwardSolver(L, y, b));
    ASSERT_TRUE(BackwardSolver(A, x, y));
    ExpectValues<T>(x, {1, 1}, 0);

    GridArray<T> A2 = Matrix<T>(2, 2, {0, 1, 1, 1});
    DynamicArray<T> b2 = Values<T>({1, 2}), x2;
    ASSERT_TRUE(LinearEquationsSolver(A2, b2, x2));
    ExpectValues<T>(x2, {1, 1}, 0);

    // |2| = |-2|: the upper row stays; L holds the multiplier -1.
    GridArray<T> B = Matrix<T>(2, 2, {2, 1, -2, 1});
    GridArray<T> LB;
    LB.Alloc(2, 2);
    GridArray<T> rhs = Matrix<T>(2, 1, {3, 5});
    ASSERT_TRUE(CalculateLUDecomposition(B, LB, &rhs, static_cast<DynamicArray<T>*>(nullptr)));
    EXPECT_EQ(B(0, 0), T(2));
    EXPECT_EQ(B(0, 1), T(1));
    EXPECT_EQ(B(1, 1), T(2));
    EXPECT_EQ(LB(1, 0), T(-1));
    EXPECT_EQ(rhs(0, 0), T(3));
}

TYPED_TEST(LinearSolverTest, SingularAndBadlyScaledSystemsFail)
{
    using T = TypeParam;
    const struct {
        std::initializer_list<double> m;
    } cases[] = {{{1, 2, 2, 4}}, {{0, 0, 0, 0}}, {{1, 1, 1, 1 + 1e-15}}, {{0, 0, 1, 1}}};
    for (const auto& c : cases) {
        GridArray<T> A = Matrix<T>(2, 2, c.m);
        DynamicArray<T> b = Values<T>({1, 1}), x = Values<T>({7});
        EXPECT_FALSE(LinearEquationsSolver(A, b, x));
        EXPECT_EQ(x.Count(), 0);
    }
    GridArray<T> A = Matrix<T>(2, 2, {1, 0, 0, std::nan("")});
    DynamicArray<T> b = Values<T>({1, 1}), x;
    EXPECT_FALSE(LinearEquationsSolver(A, b, x));
    // The scale counts: a tiny but well-conditioned system solves.
    GridArray<T> S = Matrix<T>(2, 2, {1e-20, 0, 0, 2e-20});
    DynamicArray<T> bs = Values<T>({1e-20, 1e-20}), xs;
    ASSERT_TRUE(LinearEquationsSolver(S, bs, xs));
    ExpectValues<T>(xs, {1, 0.5}, Tol<T>());
    // Substitution with a zero diagonal fails instead of dividing.
    GridArray<T> Z = Matrix<T>(2, 2, {1, 1, 0, 0});
    DynamicArray<T> y = Values<T>({1, 1}), out;
    EXPECT_FALSE(BackwardSolver(Z, out, y));
    EXPECT_EQ(out.Count(), 0);
    EXPECT_FALSE(ForwardSolver(Z, out, y));
}

TYPED_TEST(LinearSolverTest, ThreeRightHandSidesAndWiderMatrices)
{
    using T = TypeParam;
    // Only the first n columns take part; 9 marks columns that must be ignored.
    GridArray<T> A = Matrix<T>(3, 4, {0, 2, 1, 9, 1, 1, 0, 9, 4, 0, 1, 9});
    GridArray<T> B = Matrix<T>(3, 3, {5, 7, 1, 2, 3, 2, 7, 7, 9});
    VectorArray<Vec4<T>, T> P;
    ASSERT_TRUE(LinearEquationsSolverPw4(A, B, P));
    ASSERT_EQ(P.Count(), 3);
    // Solutions by column: (1, 1, 3), (1, 2, 3), (2, 0, 1).
    const double want[3][3] = {{1, 1, 2}, {1, 2, 0}, {3, 3, 1}};
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(double(P[i][c]), want[i][c], 10 * Tol<T>()) << i << c;
        EXPECT_EQ(P[i].w, T(1));
    }
    for (int i = 1; i < 3; ++i)
        for (int k = 0; k < i; ++k) EXPECT_EQ(A(i, k), T(0));  // A became U
}

TEST(LinearSolverBandTest, BandedAndDenseSystemsSolveAlike)
{
    // Random banded systems with a few dense rows (as closed interpolation makes them) and dense
    // ones: the residual stays at rounding level.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u01(0, 1);
    for (int trial = 0; trial < 20; ++trial) {
        const int n = 5 + trial * 3;
        const int band = trial % 4 == 3 ? n : 1 + trial % 3;
        GridArray<double> A, A0;
        A.Alloc(n, n);
        A.Set(0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const bool dense = i >= n - 2 && j < 2;
                if (std::abs(i - j) <= band || dense) A(i, j) = u01(gen) - 0.5 + (i == j ? 2 : 0);
            }
        A0 = A;
        DynamicArray<double> b, x;
        for (int i = 0; i < n; ++i) b.Add(u01(gen), 8);
        const DynamicArray<double> b0 = b;
        ASSERT_TRUE(LinearEquationsSolver(A, b, x));
        for (int i = 0; i < n; ++i) {
            double r = -b0[i];
            for (int j = 0; j < n; ++j) r += A0(i, j) * x[j];
            EXPECT_NEAR(r, 0, 1e-12) << trial << " row " << i;
        }
    }
}

TEST(LinearSolverWindows, BandRowsInWindowsFactorLikeDenseRowsAndRefuseFillBeyondThem)
{
    // A banded system with ascending first columns: rows stored as windows give the same bits as
    // dense rows, or, in a window too narrow for the pivoting's fill-in, fail instead of writing
    // past it.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u01(0, 1);
    const int n = 40, band = 2;
    std::vector<double> dense(std::size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - band); j <= std::min(n - 1, i + band); ++j)
            dense[std::size_t(i) * n + j] = u01(gen) - 0.5;  // no dominant diagonal: rows get exchanged
    std::vector<double> rhs(n);
    for (double& v : rhs) v = u01(gen);
    struct System {
        std::vector<double> store;
        std::vector<double*> rows;
        std::vector<int> lo, hi;
        std::vector<double> y;
    };
    const auto make = [&](int width) {
        System s;
        const int w = width > 0 ? width : n;
        s.store.assign(std::size_t(n) * w, 0.0);
        s.lo.resize(n), s.hi.resize(n);
        for (int i = 0; i < n; ++i) {
            s.lo[i] = std::max(0, i - band);
            s.hi[i] = std::min(n - 1, i + band);
            s.rows.push_back(s.store.data() + std::size_t(i) * w);
            const int shift = width > 0 ? s.lo[i] : 0;
            for (int j = s.lo[i]; j <= s.hi[i]; ++j) s.rows[i][j - shift] = dense[std::size_t(i) * n + j];
        }
        s.y = rhs;
        return s;
    };
    const auto solve = [&](System& s, int width) {
        const auto swapRhs = [&s](int a, int b) { std::swap(s.y[a], s.y[b]); };
        const lu_detail::RowWindows storage{width};
        return lu_detail::Factor(s.rows.data(), n, s.lo.data(), s.hi.data(), 1.0, swapRhs, storage) &&
               lu_detail::Solve<double, 1>(s.rows.data(), n, s.lo.data(), s.hi.data(), s.y.data(), storage);
    };
    System d = make(0);
    ASSERT_TRUE(solve(d, 0));
    // Every width either fails or gives dense rows' bits; the band alone is too narrow for the
    // row exchanges' fill-in, the whole width always fits.
    int fitted = 0, refused = 0;
    for (int width = band + 1; width <= n; ++width) {
        System w = make(width);
        if (!solve(w, width)) {
            ++refused;
            continue;
        }
        ++fitted;
        EXPECT_EQ(d.y, w.y) << "width " << width;
        EXPECT_EQ(d.hi, w.hi) << "width " << width;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(fitted, 0);
    System narrow = make(band + 1);
    EXPECT_FALSE(solve(narrow, band + 1));
}
