// The OpenGL camera's matrices (no context needed) and the PNG decode-and-flip step.
#include "platform/opengl/GlCameraGx.h"
#include "platform/opengl/GlTextureGx.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// is nested because a preprocessor without __has_feature could not parse the call.
#define GL_TEST_SEES_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GL_TEST_SEES_ALLOCATIONS 1
#endif
#endif
#ifdef GL_TEST_SEES_ALLOCATIONS
// The sanitizer runtime's allocation hooks (g++ ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

// The tolerance is one millionth of the expected value, so 1.5 may be off by 1.5e-6. An expected
// zero would leave no tolerance at all and gets an absolute 1e-12 instead.
void ExpectRelative(float actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, expected == 0 ? 1e-12 : 1e-6 * std::abs(expected)) << what;
}

}  // namespace

// The expected numbers follow from a near plane of 0.1 and a far plane of 1000. Perspective:
// -(1000 + 0.1) / 999.9 = -1.00020002 at index 10 and -2 * 1000 * 0.1 / 999.9 = -0.200020002 at
// index 14. Orthographic: -2 / 999.9 = -0.00200020002 at index 10.
TEST(GlCamera, ProjectionsOfTheDefaultCamera)
{
    // Column-major storage: (2, 3) is index 14, (3, 2) index 11.
    struct Case {
        const char* what;
        bool ortho;
        double m[16];
    } const cases[] = {
        {"SetOrthoTop", true, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.00200020002, 0, 0, 0, -1.00020002, 1}},
        {"perspective",
         false,
         {1.50204408, 0, 0, 0, 0, 1.50204408, 0, 0, 0, 0, -1.00020002, -1, 0, 0, -0.200020002, 0}},
    };
    for (const Case& c : cases) {
        // A new camera for each case keeps the projection kind of one from reaching the next.
        GlCameraGx camera;
        if (c.ortho) camera.SetOrthoTop();
        else camera.Refresh();
        EXPECT_EQ(camera.m_projection_kind, c.ortho ? CameraGx::kOrthographic : CameraGx::kPerspective);
        for (int i = 0; i < 16; ++i) ExpectRelative(camera.m_projection.m[i], c.m[i], c.what);
        // Eye and target coincide: the view is zero but for (3, 3).
        for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.m_view.m[i], i == 15 ? 1.0f : 0.0f) << c.what << " " << i;
    }
}

TEST(GlCamera, OrthographicLookAtAlongZ)
{
    GlCameraGx camera;
    camera.SetOrthoLookAt(Vec3<float>(0, 0, 10), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 1000.0f, 1, 1);
    // Looking down -z with +y up leaves the axes as they are, so the view is a plain translation
    // by -10 at index 14, and the values can be compared exactly.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.m_view.m[i], view[i]) << i;
    const Vec3<float> s = camera.WorldToScreen(Vec3<float>(0, 0, 0));
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.y, 0.0f);
    // The target lies at z = -10 in view space: -10 * -0.00200020002 - 1.00020002 = -0.98019802,
    // close to the near plane's -1.
    ExpectRelative(s.z, -0.98019802, "depth of the target");
    // The kind switches keep eye, target, up and extents.
    for (void (GlCameraGx::*to)() : {&GlCameraGx::SetOrthoTop, &GlCameraGx::SetOrthoLeft, &GlCameraGx::SetOrthoFront}) {
        GlCameraGx c;
        // Starting from a perspective camera shows what a kind switch carries over: the 2 given
        // here must still be in m_fov_x afterwards, while m_ortho_width stays 1.
        c.SetPerspectiveLookAt(Vec3<float>(0, 0, 10), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 1000.0f, 2, 1);
        (c.*to)();
        EXPECT_EQ(c.m_projection_kind, CameraGx::kOrthographic);
        EXPECT_EQ(c.m_eye, Vec3<float>(0, 0, 10));
        EXPECT_EQ(c.m_up, Vec3<float>(0, 1, 0));
        EXPECT_EQ(c.m_ortho_width, 1.0f);
        EXPECT_EQ(c.m_fov_x, 2.0f);
        // The view still comes from the kept eye and target, so all three switches give the same
        // translation and none turns the camera to another side.
        EXPECT_EQ(c.m_view.m[14], -10.0f);
    }
}

namespace {

// Encodes 8-bit RGBA with the top row first. The vector must hold w * h * 4 bytes, since lodepng
// receives just the pointer and the sides.
std::vector<unsigned char> Png(unsigned w, unsigned h, const std::vector<unsigned char>& rgba)
{
    unsigned char* png = nullptr;
    size_t size = 0;
    EXPECT_EQ(lodepng_encode32(&png, &size, rgba.data(), w, h), 0u);
    std::vector<unsigned char> out(png, png + size);
    std::free(png);
    return out;
}

// A PNG whose header claims w x h (its data is that of a 1 x 1 image).
std::vector<unsigned char> ClaimedSize(unsigned w, unsigned h)
{
    std::vector<unsigned char> png = Png(1, 1, {1, 2, 3, 4});
    // Writes both sides big-endian into the IHDR chunk, highest byte first: 8192 = 0x2000 becomes
    // 00 00 20 00.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = (unsigned char)(w >> (24 - 8 * i));
        png[20 + i] = (unsigned char)(h >> (24 - 8 * i));
    }
    // Renews the checksum of the header chunk, so that a refusal is due to the claimed size and
    // not to a damaged chunk.
    lodepng_chunk_generate_crc(png.data() + 8);
    return png;
}

}  // namespace

TEST(GlPng, DecodingTurnsRowsBottomUpAndRgbaIntoArgbWords)
{
    // Rows top first: red, green / blue, half-transparent white.
    const std::vector<unsigned char> png =
        Png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    unsigned* pixels = nullptr;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(GlTextureGx::DecodePng(png.data(), png.size(), pixels, w, h));
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    // The bottom row comes first. Blue (0, 0, 255, 255) packs to 0xFF0000FF and half-transparent
    // white to 0x80FFFFFF, with alpha in the highest byte; red and green of the top row follow.
    const unsigned expected[4] = {0xFF0000FFu, 0x80FFFFFFu, 0xFFFF0000u, 0xFF00FF00u};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[i], expected[i]) << i;
    // A successful decode hands over an array that the caller releases with delete[].
    delete[] pixels;
}

namespace {

// A valid black PNG of w x h one-bit grey pixels (small even for large sides).
std::vector<unsigned char> BlackPng(unsigned w, unsigned h)
{
    // Rounds the bits of a row up to whole bytes and adds one spare byte: 16385 x 1 gives 2049 + 1
    // = 2050 zero bytes.
    const std::vector<unsigned char> bits(size_t((w + 7) / 8) * h + 1, 0);
    unsigned char* png = nullptr;
    size_t size = 0;
    EXPECT_EQ(lodepng_encode_memory(&png, &size, bits.data(), w, h, LCT_GREY, 1), 0u);
    std::vector<unsigned char> out(png, png + size);
    std::free(png);
    return out;
}

}  // namespace

// The oversized images from BlackPng are complete PNGs, so their refusal can come from the limits
// alone. 8193 x 8192 is 67117056 pixels, just over 2^26 = 67108864, with both sides within 16384.
// 8192 x 8192 is exactly 2^26 and has to fail on its data. The truncated case ends inside the
// header chunk, which takes up the first 33 bytes.
TEST(GlPng, HeadersBeyondTheLimitsAndBrokenBytesAreRefused)
{
    const std::vector<unsigned char> one = Png(1, 1, {1, 2, 3, 4});
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool decodes;
    } const cases[] = {
        {"1 x 16384", BlackPng(1, 16384), true},
        {"1 x 16385", BlackPng(1, 16385), false},
        {"16385 x 1", BlackPng(16385, 1), false},
        {"8193 x 8192: over 2^26 pixels", BlackPng(8193, 8192), false},
        {"header width 0", ClaimedSize(0, 1), false},
        {"8192 x 8192 over 1 x 1 data", ClaimedSize(8192, 8192), false},
        {"truncated", std::vector<unsigned char>(one.begin(), one.begin() + 30), false},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        unsigned* pixels = nullptr;
        // Marker values: a refused decode must leave the pointer and both sides as the caller set
        // them.
        unsigned w = 7, h = 9;
        EXPECT_EQ(GlTextureGx::DecodePng(c.bytes.data(), c.bytes.size(), pixels, w, h), c.decodes) << c.what;
        if (c.decodes) {
            // Grey has no alpha channel, so black decodes to an opaque word.
            EXPECT_EQ(pixels[0], 0xFF000000u);
            delete[] pixels;
            continue;
        }
        EXPECT_EQ(pixels, nullptr) << c.what;
        EXPECT_EQ(w, 7u);
        EXPECT_EQ(h, 9u);
    }
}

#ifdef GL_TEST_SEES_ALLOCATIONS
namespace {

// Atomic because the hook runs on whichever thread allocates.
std::atomic<size_t> g_largestAllocation{0};

// Runs from within the allocator, so it must not allocate itself; it touches nothing but the
// atomic.
void NoteAllocation(const volatile void*, size_t size)
{
    size_t seen = g_largestAllocation.load();
    // A failed exchange reloads seen with the current maximum. The loop ends once this size is
    // stored or another thread has recorded one at least as large.
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {}
}

// The hooks are installed as a pair, so freeing needs one too, though there is nothing to record.
void NoteFree(const volatile void*) {}

}  // namespace
#endif

TEST(GlPng, AHeaderBeyondWhatTheFileCanHoldAllocatesNothingLarge)
{
#ifndef GL_TEST_SEES_ALLOCATIONS
    GTEST_SKIP() << "allocation sizes are seen through the address sanitizer only";
#else
    // Static, so that a repeated run of the test in one process does not install the pair again.
    // The call returns nonzero on success.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
    ASSERT_TRUE(hooked);
    // 8192 x 8192 RGBA over the data of one pixel: within the side and pixel limits, 256 MiB of
    // scanlines that no 70-byte file can inflate to.
    const std::vector<unsigned char> png = ClaimedSize(8192, 8192);
    unsigned* pixels = nullptr;
    unsigned w = 7, h = 9;
    // Reset after the PNG has been built, so that the encoder's own allocations do not count.
    g_largestAllocation = 0;
    EXPECT_FALSE(GlTextureGx::DecodePng(png.data(), png.size(), pixels, w, h));
    // The bound is 1 MiB, far below the 256 MiB that the header asks for but well above what a
    // small refused file needs.
    EXPECT_LT(g_largestAllocation.load(), size_t(1) << 20);
    EXPECT_EQ(pixels, nullptr);
#endif
}
