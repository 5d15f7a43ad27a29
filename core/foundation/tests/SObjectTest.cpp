/*
 * Checks the owning holder SObject: lazy creation, deep copy, replacement, hand-over of ownership,
 * and its byte stream form for MemBlock. Object lifetimes are followed through counters, either
 * statics in TestCounted or a local int whose address is given to the object. The statics keep
 * their values from one test to the next, so tests compare them with a value read beforehand.
 * Stream tests build raw bytes with Bytes, import them through a MemBlockReader and compare
 * contents.
 */
#include "core/foundation/SObject.h"

#include "core/foundation/SMasterSlave.h"
#include "testing/host/HandleFixtures.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reached from this file's dynamic initialisation, whatever the order of the source files.
TestCounted* const g_early_object = g_test_counted_holder.ObjDefer();
// Must stay below g_early_object: variables in one source file are initialised in order of
// definition, so this reads the counter after ObjDefer has run.
const int g_constructed_at_init = TestCounted::constructed;

struct Vec3f {
    float x, y, z;
};

// An empty vector gives a size of 0, possibly with a null data pointer; the "nothing" case below
// depends on that being accepted.
MemBlock Bytes(const std::vector<unsigned char>& bytes)
{
    MemBlock b;
    MemBlockWriter(b).AddRaw(bytes.data(), bytes.size());
    return b;
}

}  // namespace

TEST(SObject, ObjDeferMakesOneObject)
{
    SObject<TestCounted> h;
    const int before = TestCounted::constructed;
    TestCounted* first = h.ObjDefer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(h.ObjDefer(), first);
    EXPECT_EQ(TestCounted::constructed, before + 1);
}

// If the holder's own initialisation ran after the early ObjDefer and cleared its pointer, Obj()
// would no longer match g_early_object.
TEST(SObject, GlobalHolderWorksFromStaticInitialisation)
{
    ASSERT_NE(g_early_object, nullptr);
    EXPECT_EQ(g_constructed_at_init, 1);
    EXPECT_EQ(g_test_counted_holder.ObjDefer(), g_early_object);
    EXPECT_EQ(g_test_counted_holder.Obj(), g_early_object);
}

TEST(SObject, ResetAndCopy)
{
    int destroyed = 0;
    {
        SObject<TestPlainObj> empty;
        empty.ResetObj();
        EXPECT_EQ(empty.Obj(), nullptr);

        SObject<TestPlainObj> target(new TestPlainObj(&destroyed, 5));
        target.CopyObj(empty);  // an empty source empties the target
        EXPECT_EQ(target.Obj(), nullptr);
        EXPECT_EQ(destroyed, 1);

        SObject<TestPlainObj> source(new TestPlainObj(&destroyed, 9));
        target.CopyObj(source);
        ASSERT_NE(target.Obj(), nullptr);
        EXPECT_NE(target.Obj(), source.Obj());
        EXPECT_EQ(target->value, 9);

        TestPlainObj* kept = target.Obj();
        // Deleting the old object before copying would destroy the source here, so the same
        // pointer must survive.
        target.CopyObj(target);  // copying onto itself keeps the object
        EXPECT_EQ(target.Obj(), kept);
        EXPECT_EQ(destroyed, 1);
    }
    // One from the emptied target, plus the source's 9 and its copy at the end of the scope: the
    // copy reports to the same counter.
    EXPECT_EQ(destroyed, 3);

    SObject<Vec3f> a(new Vec3f{1, 2, 3}), b;
    b.CopyObj(a);
    // Writing through b must leave a at 2, which shows that the two holders do not share one
    // Vec3f.
    b->y = 20;
    EXPECT_EQ(a->y, 2);
    EXPECT_EQ(b->x, 1);
    EXPECT_EQ(b->z, 3);
}

TEST(SObject, AllocReplacesAndExcludeHandsOver)
{
    int destroyed = 0;
    SObject<TestCounted> h;
    ASSERT_NE(h.Alloc(), nullptr);
    // Read after the first Alloc, so the difference below covers just the replacement.
    const int gone = TestCounted::destroyed;
    TestCounted* second = h.Alloc();
    EXPECT_EQ(TestCounted::destroyed, gone + 1);  // the earlier object does not leak
    EXPECT_EQ(h.Obj(), second);

    SObject<TestPlainObj> p(new TestPlainObj(&destroyed));
    TestPlainObj* out = p.ExcludeObj();
    EXPECT_EQ(p.Obj(), nullptr);
    // ExcludeObj leaves the holder empty and passes ownership to the caller, who has to delete the
    // object.
    delete out;
    EXPECT_EQ(destroyed, 1);

    SObject<const TestPlainObj> c(new TestPlainObj(&destroyed));
    c.ResetObj();
    EXPECT_EQ(destroyed, 2);
}

TEST(SObject, HolderDeletesASelfMasteringObject)
{
    int destroyed = 0;
    // Declared outside the holder's scope so that they outlive the object and can be seen to go
    // empty.
    SSlave<TestEarlyObj> s1, s2;
    {
        SObject<TestEarlyObj> h(new TestEarlyObj(&destroyed));
        s1 = h.Obj();
        s2 = s1;
        // The object's own master plus s1 and s2; after the deletion the two slaves still share
        // the block, hence 2.
        EXPECT_EQ(s1.Count(), 3);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(s1.IsEmpty());
    EXPECT_TRUE(s2.IsEmpty());
    EXPECT_EQ(s1.Count(), 2);
}

TEST(SObject, MemBlockStreamForm)
{
    // Empty holder: one byte 0.
    {
        SObject<MemBlock> h;
        MemBlock out;
        MemBlockWriter w(out);
        EXPECT_TRUE(h.Export(w));
        EXPECT_EQ(BlockBytes(out), std::vector<unsigned char>{0x00});

        MemBlockReader r(out);
        SObject<MemBlock> back;
        EXPECT_TRUE(back.Import(r));
        EXPECT_EQ(back.Obj(), nullptr);
        EXPECT_FALSE(back.Import(r));  // the reader is at its end
    }
    // 2500 bytes in three pieces: 01, the u64 count, then 1024 + 1024 + 452 bytes.
    std::vector<unsigned char> data(2500);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
    SObject<MemBlock> h(new MemBlock(Bytes(data)));
    ASSERT_EQ(h->PieceCount(), 3u);

    MemBlock out;
    MemBlockWriter w(out);
    EXPECT_TRUE(h.Export(w));
    // 2500 is 0x09C4, stored low byte first as C4 09 and six zero bytes, so the data starts at
    // offset 9.
    std::vector<unsigned char> expect = {0x01, 0xC4, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    expect.insert(expect.end(), data.begin(), data.end());
    EXPECT_EQ(BlockBytes(out), expect);

    MemBlockReader r(out);
    SObject<MemBlock> back;
    EXPECT_TRUE(back.Import(r));
    ASSERT_NE(back.Obj(), nullptr);
    EXPECT_EQ(back->PieceSize(), 1024u);
    EXPECT_EQ(BlockBytes(*back), data);
    EXPECT_EQ(r.RemainingBytes(), 0u);
}

TEST(SObject, MemBlockImportOfBadForms)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool holds;
    };
    // A failed import still leaves an empty MemBlock in the holder once a non-zero presence byte
    // was read; holds records that. The third case has 2 of the 8 count bytes, the fourth claims 5
    // bytes where 2 follow.
    const Case cases[] = {
        {"nothing", {}, false},
        {"presence only", {0x01}, true},
        {"short count", {0x01, 0x05, 0x00}, true},
        {"count beyond the data", {0x01, 0x05, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}, true},
        {"huge count", {0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemBlock in = Bytes(c.bytes);
        MemBlockReader r(in);
        SObject<MemBlock> h;
        EXPECT_FALSE(h.Import(r));
        EXPECT_EQ(h.Obj() != nullptr, c.holds);
        if (h.Obj()) {
            EXPECT_FALSE(h->HasPieces());  // nothing was allocated for the claimed size
        }
    }
    // Any non-zero presence byte means a block follows.
    MemBlock in = Bytes({0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 'x', 'y'});
    MemBlockReader r(in);
    SObject<MemBlock> h;
    EXPECT_TRUE(h.Import(r));
    EXPECT_EQ(BlockBytes(*h), (std::vector<unsigned char>{'x', 'y'}));
}
