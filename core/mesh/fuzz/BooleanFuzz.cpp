// The real-time boolean on box scenes read from bytes (SceneBytes.h: one or two existing boxes,
// one to five steps on whole centimetres or on earlier face planes moved by multiples of tol, the
// last tool possibly turned, quads or triangles, a turned frame), run as the corpus runs them.
// A finding is a broken result: NaN, an open result, crossing triangles or a shell turned inside
// out, or a step failing RunCase's checks (an invalid mesh, a refused step that changed the
// objects). A NaN always aborts; the others abort when KALDO_BOOLEAN_FUZZ_STRICT is defined
// non-zero at compile time or set (not "0") in the environment, so that libFuzzer keeps the input
// as an artifact. A refused step (the objects left as they were) is allowed, and a volume off the
// expected one in a scene whose volume the rules decide is not a break of the result: both are
// only counted. Every kind, and the refusals by cause, are summed up at exit;
// KALDO_BOOLEAN_FUZZ_REPORT in the environment prints each failing scene.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/SceneBytes.h"
#include "core/mesh/tests/SolidCheck.h"

#ifndef KALDO_BOOLEAN_FUZZ_STRICT
#define KALDO_BOOLEAN_FUZZ_STRICT 0
#endif

namespace {

using namespace volume_test;

bool FromEnvironment(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != 0 && std::strcmp(v, "0") != 0;
}

// What the inputs gave, printed when the process ends.
struct Tally {
    long long inputs = 0, scenes = 0, failing = 0, stepFaults = 0;
    std::array<long long, kFailKinds> kinds{};
    std::map<std::string, long long> refusals;  // by reason and check
    ~Tally()
    {
        std::fprintf(stderr, "BooleanFuzz: %lld inputs, %lld scenes, %lld failing:", inputs, scenes, failing);
        for (int k = 0; k < kFailKinds; ++k) std::fprintf(stderr, " %s %lld", FailKindName(k), kinds[size_t(k)]);
        std::fprintf(stderr, " step checks %lld\n", stepFaults);
        for (const auto& r : refusals)
            std::fprintf(stderr, "BooleanFuzz: refused %lld: %s\n", r.second, r.first.c_str());
    }
};
Tally g_tally;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool strict = KALDO_BOOLEAN_FUZZ_STRICT != 0 || FromEnvironment("KALDO_BOOLEAN_FUZZ_STRICT");
    static const bool report = FromEnvironment("KALDO_BOOLEAN_FUZZ_REPORT");
    ++g_tally.inputs;
    if (size > 256) return 0;
    BoxScene s;
    SceneVariant v;
    if (!DecodeScene(data, size, s, v)) return 0;
    ++g_tally.scenes;
    const Case c = SceneCase(s, v, "fuzz", "fuzz");
    // RunCase's own checks (a valid mesh after every step, a refused step writing and removing
    // nothing) record their failures outside any test.
    const testing::TestResult& checks = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    const int checksBefore = checks.total_part_count();
    const Outcome o = RunCase(c);
    const bool stepFault = checks.total_part_count() != checksBefore;
    const SolidReport r = CheckSolid(o.faces, c.tol);
    if (!r.base.finite) {
        std::fprintf(stderr, "BooleanFuzz: NaN in the result of %s\n", SceneText(s).c_str());
        std::abort();
    }
    // The volume counts only where the rules decide the answer.
    Verdict verdict = JudgeRun(o.refused, r, c.volume, c.slack, kVolumeRel, c.decided && c.manifold);
    if (!c.decided) verdict.fail[kFailVolume] = false;
    if (verdict.Ok() && !stepFault) return 0;
    ++g_tally.failing;
    if (o.refused) ++g_tally.refusals[o.refusal.empty() ? std::string("no reason given") : o.refusal];
    g_tally.stepFaults += stepFault;
    for (int k = 0; k < kFailKinds; ++k) g_tally.kinds[size_t(k)] += verdict.fail[k];
    const bool broken =
        stepFault || verdict.fail[kFailOpen] || verdict.fail[kFailCrossing] || verdict.fail[kFailNegative];
    if (report || (strict && broken))
        std::fprintf(stderr, "BooleanFuzz: %s%s: %s%s; %s, expected volume %.12g\n", SceneText(s).c_str(),
                     VariantSuffix(v).c_str(), verdict.Kinds().c_str(), stepFault ? ", a step's check failed" : "",
                     r.Text().c_str(), c.volume);
    if (strict && broken) std::abort();
    return 0;
}
