// The bracketing bisection and the value objects of the rounding searches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/curves/IterValFunctor.h"
#include "core/curves/Iterator.h"
#include "core/curves/tests/SurfaceTestUtil.h"

namespace {

// value = g(x), valid where ok(x); counts its evaluations.
class FnFunctor : public IterValFunctor<double> {
public:
    std::function<double(double)> g;
    std::function<bool(double)> ok;
    int* calls;
    FnFunctor(std::function<double(double)> fn, std::function<bool(double)> okFn, int* counter)
        : g(std::move(fn)), ok(std::move(okFn)), calls(counter)
    {
    }
    void Calculate(double px) override
    {
        ++*calls;
        x = px;
        value = g(px);
        valid = ok ? ok(px) : true;
    }
};

struct Solve {
    Container<IterValFunctor<double>> f;
    int calls = 0;
    Solve(const std::function<double(double)>& g, const std::function<bool(double)>& ok = nullptr)
    {
        for (int k = 0; k < 3; ++k) f.Move(new FnFunctor(g, ok, &calls), 3);
    }
    bool Run(double lo, double hi, double target, double tol, int maxIter = 128)
    {
        return Iterator<double>::IterateValue(f, lo, hi, target, tol, maxIter);
    }
    const IterValFunctor<double>& Mid() const { return *f.m_array[1]; }
};

TEST(IterateValue, FindsTheRootOfMonotoneFunctionsWithinTolerance)
{
    struct Case {
        const char* name;
        std::function<double(double)> g;
        double lo, hi, target, root;
    };
    const Case cases[] = {
        {"rising cube", [](double x) { return x * x * x; }, 0, 2, 1, 1},
        {"falling line", [](double x) { return 3 - 2 * x; }, -1, 4, 0.5, 1.25},
        {"rising over a reversed range", [](double x) { return std::exp(x); }, 1, -1, 2, std::log(2.0)},
        {"falling tangent", [](double x) { return -std::tan(x); }, 0, 1.5, -1, std::atan(1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solve s(c.g);
        ASSERT_TRUE(s.Run(c.lo, c.hi, c.target, 1e-10));
        EXPECT_TRUE(s.Mid().valid);
        EXPECT_LT(std::fabs(s.Mid().value - c.target), 1e-10);
        EXPECT_NEAR(s.Mid().x, c.root, 1e-8);
        EXPECT_LT(s.calls, 3 + 64);
    }
}

TEST(IterateValue, AnEndAlreadyCloseIsTheAnswer)
{
    Solve low([](double x) { return x; });
    ASSERT_TRUE(low.Run(0.25, 1, 0.25, 1e-9));
    EXPECT_EQ(low.calls, 1);  // the high end is never evaluated
    EXPECT_EQ(low.Mid().x, 0.25);
    EXPECT_EQ(low.Mid().value, 0.25);

    Solve high([](double x) { return x; });
    ASSERT_TRUE(high.Run(0, 0.75, 0.75, 1e-9));
    EXPECT_EQ(high.calls, 2);
    EXPECT_EQ(high.Mid().x, 0.75);
}

TEST(IterateValue, StopsAtItsStepBound)
{
    // A tolerance of 0 is never met: the middle is evaluated once more per halving.
    for (int maxIter : {0, 1, 5, 128}) {
        SCOPED_TRACE(maxIter);
        Solve s([](double x) { return x; });
        EXPECT_FALSE(s.Run(0, 1, 0.3, 0, maxIter));
        EXPECT_EQ(s.calls, 3 + maxIter);
        EXPECT_NEAR(s.Mid().x, 0.3, maxIter >= 60 ? 1e-15 : 0.5);
    }
    // Met exactly at the last step allowed: 0.5 -> 0.25 -> 0.375.
    Solve s([](double x) { return x; });
    EXPECT_TRUE(s.Run(0, 1, 0.375, 1e-12, 2));
    EXPECT_EQ(s.Mid().x, 0.375);
    Solve t([](double x) { return x; });
    EXPECT_FALSE(t.Run(0, 1, 0.375, 1e-12, 1));
}

TEST(IterateValue, FailsWhenTheTargetIsNotBracketed)
{
    const std::function<double(double)> fns[] = {[](double x) { return x; }, [](double x) { return -x; }};
    for (const auto& g : fns)
        for (double target : {-2.0, 2.0}) {
            Solve s(g);
            EXPECT_FALSE(s.Run(0, 1, target, 1e-9));
            EXPECT_EQ(s.calls, 3);
        }
}

TEST(IterateValue, InvalidSamples)
{
    // An invalid low end moves up to a valid middle; the search then brackets on.
    Solve up([](double x) { return x; }, [](double x) { return x >= 0.4; });
    ASSERT_TRUE(up.Run(0, 1, 0.8, 1e-9));
    EXPECT_NEAR(up.Mid().x, 0.8, 1e-8);
    // An invalid middle beside a valid low end ends the search.
    Solve mid([](double x) { return x; }, [](double x) { return x < 0.4; });
    EXPECT_FALSE(mid.Run(0, 1, 0.8, 1e-9));
    EXPECT_EQ(mid.calls, 3);
    // An invalid high end moves down to the middle.
    Solve down([](double x) { return x; }, [](double x) { return x <= 0.6; });
    ASSERT_TRUE(down.Run(0, 1, 0.3, 1e-9));
    EXPECT_NEAR(down.Mid().x, 0.3, 1e-8);
    // Nothing valid, or only NaN: false without looping.
    Solve none([](double x) { return x; }, [](double) { return false; });
    EXPECT_FALSE(none.Run(0, 1, 0.5, 1e-9));
    Solve nan([](double) { return std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_FALSE(nan.Run(0, 1, 0.5, 1e-9));
    EXPECT_EQ(nan.calls, 3);
}

TEST(IterateValue, NeedsThreeValueObjects)
{
    Container<IterValFunctor<double>> f;
    int calls = 0;
    f.Move(new FnFunctor([](double x) { return x; }, nullptr, &calls), 2);
    f.Move(new FnFunctor([](double x) { return x; }, nullptr, &calls), 2);
    EXPECT_FALSE(Iterator<double>::IterateValue(f, 0, 1, 0.5, 1e-9, 128));
    f.Move(nullptr, 1);
    EXPECT_FALSE(Iterator<double>::IterateValue(f, 0, 1, 0.5, 1e-9, 128));
    EXPECT_EQ(calls, 0);
}

// ---- value objects on surfaces ----

// The plane z = 0 over [0, 1]², u along x, v along y, degree 1 with spans across v of a quarter;
// its normal is (0, 0, -1).
class FlatPatch : public ::testing::Test {
protected:
    Points<double> pool;
    NurbsSurface<double> s{pool};
    void SetUp() override
    {
        FillNet<double>(s, Clamped<double>(1, 2), Knots<double>(1, {0, 0, 0.25, 0.5, 0.75, 1, 1}), 2, 5,
                        [](int i, int j) { return Vec3<double>(i, 0.25 * j, 0); });
    }
};

TEST_F(FlatPatch, FlatFaceValuesAcrossTheSide)
{
    // Side 0 (y = 0) beside the face y = 0 with the normal (0, -1, 0), a 90 degree edge.
    const BRay<double> plane({0, 0, 0}, {0, -1, 0});
    IterChamferFlatFunctor<double> ch(s, 0, plane, 1);
    ExpectNear3(ch.dir, {0, -std::sqrt(0.5), std::sqrt(0.5)}, 1e-15);
    IterFilletFlatFunctor<double> fi(s, 0, plane, 0.3);
    for (double x : {0.0, 0.2, 0.7}) {
        ch.Calculate(x);
        EXPECT_TRUE(ch.valid);
        EXPECT_DOUBLE_EQ(ch.u, 0.5);  // the middle along the side
        EXPECT_DOUBLE_EQ(ch.v, x);
        EXPECT_NEAR(ch.value, x * std::sqrt(2.0), 1e-14);
        fi.Calculate(x);
        EXPECT_TRUE(fi.valid);
        ExpectNear3(fi.centre, {0.5, x, 0.3}, 1e-15);
        EXPECT_NEAR(fi.value, x, 1e-15);
    }
    // The copy takes the result fields.
    IterFilletFlatFunctor<double> other(s, 0, plane, 0.3);
    IterValFunctor<double>& base = other;
    base = fi;
    EXPECT_EQ(other.x, 0.7);
    EXPECT_EQ(other.value, fi.value);
    ExpectNear3(other.centre, {0.5, 0.7, 0.3}, 0);
}

TEST_F(FlatPatch, OddSidesRunAcrossU)
{
    const BRay<double> plane({1, 0, 0}, {1, 0, 0});
    IterFilletFlatFunctor<double> fi(s, 1, plane, 0.25);
    fi.Calculate(0.6);
    EXPECT_DOUBLE_EQ(fi.u, 0.6);
    EXPECT_DOUBLE_EQ(fi.v, 0.5);
    EXPECT_NEAR(fi.value, 0.4, 1e-15);
}

TEST_F(FlatPatch, DegenerateDirectionsAreNeverValid)
{
    // A flat face continuing the patch's own normal gives no chamfer direction, a plane without a
    // normal no distance: invalid, and nothing undefined in the value.
    IterChamferFlatFunctor<double> ch(s, 0, BRay<double>({0, 0, 0}, {0, 0, -1}), 1);
    ch.Calculate(0.5);
    EXPECT_FALSE(ch.valid);
    EXPECT_TRUE(std::isfinite(ch.value));
    IterFilletFlatFunctor<double> fi(s, 0, BRay<double>({0, 0, 0}, {0, 0, 0}), 1);
    fi.Calculate(0.5);
    EXPECT_FALSE(fi.valid);
    EXPECT_TRUE(std::isfinite(fi.value));
    // Two NURBS faces whose side directions agree.
    IterChamferUVFunctor<double> uv(s, s, 0, 0, 1, 1e-9);
    uv.Calculate(0.5);
    EXPECT_FALSE(uv.valid);
}

TEST_F(FlatPatch, NurbsPairValuesSearchTheOtherSurface)
{
    // b: the face y = 0 above the patch (z from 0 to 1), normal (0, -1, 0), its v-minimum side on
    // the common edge: the two bound the quadrant y, z >= 0.
    Points<double> pool2;
    NurbsSurface<double> b(pool2);
    FillNet<double>(b, Clamped<double>(1, 2), Knots<double>(1, {0, 0, 0.5, 1, 1}), 2, 3,
                    [](int i, int j) { return Vec3<double>(1 - i, 0, 0.5 * j); });
    // Fillet centre one radius above the patch point (0.5, 0.25, 0): 0.25 from b.
    IterFilletUVFunctor<double> fi(s, b, 0, 0.25, 1e-9);
    EXPECT_EQ(fi.isoU.m_count, 2);
    EXPECT_EQ(fi.isoV.m_count, 3);
    fi.Calculate(0.25);
    EXPECT_TRUE(fi.valid);
    EXPECT_NEAR(fi.value, 0.25, 1e-9);
    EXPECT_NEAR(fi.uB, 0.5, 1e-6);  // the foot (0.5, 0, 0.25)
    EXPECT_NEAR(fi.vB, 0.25, 1e-6);
    // Off the radius: the value still tells the side.
    fi.Calculate(0.4);
    EXPECT_TRUE(fi.valid);
    EXPECT_GT(fi.value, 0.25 + 1e-9);
    fi.Calculate(0.1);
    EXPECT_LT(fi.value, 0.25 - 1e-9);
    // Chamfer: from (0.5, s, 0) along (0, -1, 1)/sqrt 2 to (0.5, 0, s).
    IterChamferUVFunctor<double> ch(s, b, 0, 0, 1, 1e-9);
    ExpectNear3(ch.dir, {0, -std::sqrt(0.5), std::sqrt(0.5)}, 1e-15);
    ch.Calculate(0.3);
    ASSERT_TRUE(ch.valid);
    EXPECT_NEAR(ch.value, 0.3 * std::sqrt(2.0), 1e-8);
    Vec3<double> hit;
    b.CalcPnt(hit, ch.uB, ch.vB);
    ExpectNear3(hit, {0.5, 0, 0.3}, 1e-8);
}

}  // namespace
