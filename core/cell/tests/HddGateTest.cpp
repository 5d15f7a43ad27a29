/*
 * Exercises HddGate on real files, from single Open, Write, Read and Close calls up to whole
 * documents saved and reopened through GCell. Chunk lists go through SaveChunks into a file and
 * come back through LoadChunks, with a password adding a 16-byte block cipher between the two. A
 * gate with an empty path asks for one in a dialog, whose answers the tests queue in the shared
 * TestSysIO before the call that needs them. The later tests pin down how a save replaces a file:
 * output goes to a ".tmp" neighbour first, and the old document survives unless the save
 * completes.
 */
#include "core/cell/gates/HddGate.h"

#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <string>

namespace {

class HddGateTest : public FileGateTest {};

// Byte i is (7i + 3) mod 256: 3, 10, 17 and so on, with 255 at index 36 and 6 at index 37. As 7 is
// odd, the sequence repeats after 256 bytes and not sooner, so data shifted by a smaller distance
// does not compare equal.
std::vector<unsigned char> Pattern(size_t n)
{
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = (unsigned char)(i * 7 + 3);
    return bytes;
}

// Gives -1 when stat fails, which tells an absent file from an empty one. stat follows links, so
// tests that ask about a link itself use lstat.
long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

DynamicString<char> Text(const std::string& s) { return DynamicString<char>(s.c_str()); }

}  // namespace

TEST(HddGateKeys, PasswordExpansion)
{
    unsigned char key[32];
    ASSERT_TRUE(HddGate::PasswordKey(DynamicString<char>("abc"), key));
    // The password is repeated to fill 32 bytes: "abc" fits ten times and leaves room for "ab".
    // The key has no terminator, hence the explicit length.
    EXPECT_EQ(std::string((const char*)key, 32), "abcabcabcabcabcabcabcabcabcabcab");

    const char* forty = "0123456789abcdefghijABCDEFGHIJ0123456789";
    ASSERT_TRUE(HddGate::PasswordKey(DynamicString<char>(forty), key));
    // A longer password is cut, so characters after the 32nd make no difference to the key.
    EXPECT_EQ(std::string((const char*)key, 32), std::string(forty, 32));

    // An empty password has nothing to repeat and is refused.
    EXPECT_FALSE(HddGate::PasswordKey(DynamicString<char>(""), key));
}

TEST(HddGateKeys, DocumentExtension)
{
    // The extension is added when the file name has no dot. A dot in a directory before '/' does
    // not count as one, but a dot before a backslash does, unless the backslash ends the path:
    // "a.b\plan" stays as it is while "a.b\" gains ".kaldo".
    const struct {
        const char* chosen;
        const char* result;
    } cases[] = {
        {"plan", "plan.kaldo"},
        {"plan.old", "plan.old"},
        {"dir.x/plan", "dir.x/plan.kaldo"},
        {"/home/u/plan.kaldo", "/home/u/plan.kaldo"},
        {"dir/", "dir/.kaldo"},
        {"a.b\\", "a.b\\.kaldo"},
        {"a.b\\plan", "a.b\\plan"},
    };
    for (const auto& c : cases) {
        Path<char> path(c.chosen);
        HddGate::AddDocumentExtension(path);
        EXPECT_STREQ(path.Text(), c.result) << c.chosen;
    }
}

TEST_F(HddGateTest, PlainFileIsTheChunkFile)
{
    const std::string path = File("plain.kaldo");
    // Nothing has been saved under this path yet, and OpenByKey still returns a document to fill.
    GCell* doc = GCell::OpenByKey(HddGateKey(path.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->ConnectAdd(new TestShape());
    ASSERT_TRUE(doc->ExportHiearchyChunks(false));

    ChunkList list;
    ASSERT_TRUE(doc->ExportChunks(list, false));
    MemGate memory;
    ASSERT_TRUE(memory.SaveChunks(list));
    const std::string onDisk = ReadTestFile(path);
    // Equal bytes mean that, without a password, the file gate adds no header or padding of its
    // own to what SaveChunks produces.
    EXPECT_EQ(std::vector<unsigned char>(onDisk.begin(), onDisk.end()), memory.bytes);

    // Opening the file again by its key loads the tree.
    GCell* again = GCell::OpenByKey(HddGateKey(path.c_str()));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->ChildCount(), 1);
    EXPECT_EQ(again->ChildAt(0)->ShortKey(), TestShape::kShortKey);
    // Opening the same key twice leaves one table entry, not two.
    EXPECT_EQ(GCell::s_gcelltable.Count(), 1);
}

TEST_F(HddGateTest, AnEmptyPathAsksForAFile)
{
    TestSysIO& io = TheTestSysIO();
    HddGate gate{DynamicString<char>("")};
    // A false answer stands for a cancelled dialog: Open fails and the gate stays closed, and the
    // next Open asks again.
    io.AddAnswer(false, "");
    EXPECT_FALSE(gate.Open(e_RW_Write));
    ASSERT_EQ(io.dialogTitles.Count(), 1);
    EXPECT_STREQ(io.dialogTitles[0]->Text(), "Save Kaldo file");
    EXPECT_FALSE(gate.IsOpen());

    io.AddAnswer(true, File("plan").c_str());
    ASSERT_TRUE(gate.Open(e_RW_Write));
    // The extension is added to the chosen name before the gate stores it, so the key and the file
    // on disk agree.
    EXPECT_EQ(std::string(gate.HddKey().PathC().Text()), File("plan.kaldo"));
    ASSERT_TRUE(gate.Write("abc", 3));
    ASSERT_TRUE(gate.Close());
    EXPECT_EQ(ReadTestFile(File("plan.kaldo")), "abc");

    // The path stays with the gate: no second question.
    ASSERT_TRUE(gate.Open(e_RW_Read));
    EXPECT_EQ(io.dialogTitles.Count(), 2);
    EXPECT_TRUE(gate.Close());

    HddGate reader{DynamicString<char>("")};
    io.AddAnswer(true, File("plan.kaldo").c_str());
    ASSERT_TRUE(reader.Open(e_RW_Read));
    // Titles accumulate over both gates: 0 is the cancelled save, 1 the accepted save and 2 this
    // open. The title depends on the mode.
    EXPECT_STREQ(io.dialogTitles[2]->Text(), "Open Kaldo file");
    char back[3];
    EXPECT_TRUE(reader.Read(back, 3));
    // The file holds 3 bytes and all are consumed, so one more is a failed read.
    EXPECT_FALSE(reader.Read(back, 1));
    EXPECT_TRUE(reader.Close());
}

// The table entry of a document named in a dialog follows the new name.
TEST_F(HddGateTest, TableKeyFollowsTheChosenPath)
{
    GCell* doc = GCell::OpenByKey(HddGateKey(""));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GateP(), nullptr);
    doc->ConnectAdd(new HCell());
    TheTestSysIO().AddAnswer(true, File("chosen").c_str());
    // The export opens the gate, which asks for the path, and the table entry moves from the empty
    // key to the chosen one. The document itself stays the same object.
    ASSERT_TRUE(doc->ExportHiearchyChunks(false));

    const std::string path = File("chosen.kaldo");
    EXPECT_EQ(GCell::s_gcelltable.FindCell(HddGateKey(path.c_str())), doc);
    EXPECT_EQ(GCell::s_gcelltable.FindMP(HddGateKey("")), nullptr);
    EXPECT_TRUE(*doc->GateKeyC() == HddGateKey(path.c_str()));
    EXPECT_GT(FileSize(path), 0);

    // A name already registered for another document is not taken over.
    GCell* other = GCell::OpenByKey(HddGateKey(File("taken.kaldo").c_str()));
    // The empty key is free again after the first document was renamed, so this registers a second
    // unnamed document.
    GCell* unnamed = GCell::OpenByKey(HddGateKey(""));
    ASSERT_NE(unnamed, nullptr);
    TheTestSysIO().AddAnswer(true, File("taken.kaldo").c_str());
    // The open itself succeeds on the taken path, but both table entries keep their keys.
    ASSERT_TRUE(unnamed->GateP()->Open(e_RW_Write));
    EXPECT_TRUE(unnamed->GateP()->Close());
    EXPECT_EQ(GCell::s_gcelltable.FindCell(HddGateKey(File("taken.kaldo").c_str())), other);
    EXPECT_EQ(GCell::s_gcelltable.FindCell(HddGateKey("")), unnamed);
}

TEST_F(HddGateTest, PasswordEnciphersInWholeBlocks)
{
    const DynamicString<char> password("secret");
    const std::vector<unsigned char> data = Pattern(1000);
    {
        HddGate gate(Text(File("c.kaldo")), password);
        ASSERT_TRUE(gate.Open(e_RW_Write));
        ASSERT_TRUE(gate.Write(data.data(), 300));
        // The two writes split the data inside a cipher block (300 is 18 * 16 + 12), so the gate
        // has to carry the remainder over to the next call.
        ASSERT_TRUE(gate.Write(data.data() + 300, 700));
        ASSERT_TRUE(gate.Close());
    }
    // 1000 bytes are filled up to 63 blocks of 16, which makes 1008.
    EXPECT_EQ(FileSize(File("c.kaldo")), 1008);
    const std::string cipher = ReadTestFile(File("c.kaldo"));
    EXPECT_NE(cipher.substr(0, 16), std::string((const char*)data.data(), 16));

    {
        HddGate gate(Text(File("c.kaldo")), password);
        ASSERT_TRUE(gate.Open(e_RW_Read));
        std::vector<unsigned char> back(1000);
        // The reads are split differently from the writes; the sizes of the calls must not affect
        // the data.
        ASSERT_TRUE(gate.Read(back.data(), 10));
        ASSERT_TRUE(gate.Read(back.data() + 10, 990));
        EXPECT_EQ(back, data);
        EXPECT_TRUE(gate.Close());
    }

    // Every Open restarts the chaining: the same bytes give the same file.
    {
        HddGate gate(Text(File("d.kaldo")), password);
        ASSERT_TRUE(gate.Open(e_RW_Write));
        ASSERT_TRUE(gate.Write(data.data(), 1000));
        ASSERT_TRUE(gate.Close());
        ASSERT_TRUE(gate.Open(e_RW_Write));
        ASSERT_TRUE(gate.Write(data.data(), 1000));
        ASSERT_TRUE(gate.Close());
    }
    // This file was written in one call and then overwritten through the same gate, while cipher
    // came from two calls. Equality therefore also shows that the split of the writes leaves no
    // trace in the file.
    EXPECT_EQ(ReadTestFile(File("d.kaldo")), cipher);

    // Exactly 512 bytes stay buffered until Close, which writes them.
    {
        HddGate gate(Text(File("e.kaldo")), password);
        ASSERT_TRUE(gate.Open(e_RW_Write));
        ASSERT_TRUE(gate.Write(data.data(), 512));
        ASSERT_TRUE(gate.Close());
    }
    // 512 is already 32 whole blocks, so no padding block is added.
    EXPECT_EQ(FileSize(File("e.kaldo")), 512);

    // Cut to a length that is no multiple of 16: the read that reaches the end fails.
    ASSERT_TRUE(WriteTestFile(File("cut.kaldo"), cipher.substr(0, 1000)));
    {
        HddGate gate(Text(File("cut.kaldo")), password);
        ASSERT_TRUE(gate.Open(e_RW_Read));
        std::vector<unsigned char> back(1000);
        EXPECT_TRUE(gate.Read(back.data(), 500));
        EXPECT_FALSE(gate.Read(back.data() + 500, 500));
        EXPECT_TRUE(gate.Close());
    }
}

TEST_F(HddGateTest, EncipheredDocumentsLoadOnlyWithTheirPassword)
{
    ChunkList list;
    HCell* tree = new HCell();
    tree->ConnectAdd(new TestShape());
    ASSERT_TRUE(tree->ExportChunks(list, false));
    // The list is saved after its tree is gone, so the chunks must not depend on the cells they
    // were exported from.
    delete tree;
    {
        HddGate gate(Text(File("p.kaldo")), DynamicString<char>("pw"));
        ASSERT_TRUE(gate.SaveChunks(list));
        EXPECT_FALSE(gate.IsOpen());
    }
    EXPECT_EQ(FileSize(File("p.kaldo")) % 16, 0);

    ChunkList back;
    HddGate right(Text(File("p.kaldo")), DynamicString<char>("pw"));
    ASSERT_TRUE(right.LoadChunks(back));
    // Two chunks, the parent before its child.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[1]->key, TestShape::kShortKey);

    ChunkList wrong;
    HddGate other(Text(File("p.kaldo")), DynamicString<char>("wp"));
    EXPECT_FALSE(other.LoadChunks(wrong));
    HddGate none(Text(File("p.kaldo")));
    // Without a password the enciphered bytes are parsed as a plain chunk file and must be
    // refused, just as with the wrong password.
    EXPECT_FALSE(none.LoadChunks(wrong));
}

TEST_F(HddGateTest, ModesAndFailures)
{
    HddGate gate(Text(File("m.kaldo")));
    char byte = 0;
    // A closed gate refuses reads and writes, but closing it again counts as success.
    EXPECT_FALSE(gate.Write("x", 1));
    EXPECT_FALSE(gate.Read(&byte, 1));
    EXPECT_TRUE(gate.Close());
    EXPECT_FALSE(gate.Open(e_RW_Read));  // no such file
    ASSERT_TRUE(gate.Open(e_RW_Write));
    // A second Open on an open gate fails and leaves the first in force: the zero-length write
    // after it still succeeds.
    EXPECT_FALSE(gate.Open(e_RW_Write));
    EXPECT_FALSE(gate.Read(&byte, 1));
    EXPECT_TRUE(gate.Write("x", 0));
    EXPECT_TRUE(gate.Close());

    // Output lost when the stream is flushed is a failed close, with or without a password.
    for (const char* password : {"", "pw"}) {
        HddGate full(DynamicString<char>("/dev/full"), DynamicString<char>(password));
        ASSERT_TRUE(full.Open(e_RW_Write)) << password;
        // Ten bytes fit in the buffers, so Write reports success and the device's error appears at
        // Close. The gate must end up closed even though Close fails.
        EXPECT_TRUE(full.Write("0123456789", 10));
        EXPECT_FALSE(full.Close()) << password;
        EXPECT_FALSE(full.IsOpen());
    }
    ChunkList list;
    ASSERT_TRUE(AppendSingleCellChunk(list, IntCell(7), false));
    HddGate full(DynamicString<char>("/dev/full"));
    // SaveChunks has to pass on a failure that may not show before its closing step.
    EXPECT_FALSE(full.SaveChunks(list));
}

// A save that fails part-way keeps the previous document: its temporary file is made a link to
// the full device, so every write lands on a full disk. A save that succeeds leaves no
// temporary file behind.
TEST_F(HddGateTest, AFailedSaveKeepsTheOldDocument)
{
    const std::string path = File("kept.kaldo");
    const std::string temp = path + ".tmp";
    for (const char* password : {"", "pw"}) {
        HddGate first(Text(path), Text(password));
        ChunkList small;
        ASSERT_TRUE(AppendSingleCellChunk(small, IntCell(7), false));
        ASSERT_TRUE(first.SaveChunks(small)) << password;
        EXPECT_EQ(FileSize(temp), -1) << "no temporary file after a save";
        const std::string old = ReadTestFile(path);
        ASSERT_FALSE(old.empty());

#if !defined(_WIN32)  // a full disk: a link to /dev/full, which Windows has not
        // The gate opens its temporary name and, through the link, writes to the device, so the
        // real document is never the file that runs out of space.
        ASSERT_EQ(symlink("/dev/full", temp.c_str()), 0);
        HddGate second(Text(path), Text(password));
        ChunkList big;
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(AppendSingleCellChunk(big, IntCell(i), false));
        EXPECT_FALSE(second.SaveChunks(big)) << password;
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(ReadTestFile(path), old) << password;
        // lstat looks at the link itself; stat would follow it to the device.
        struct stat st;
        EXPECT_NE(lstat(temp.c_str(), &st), 0) << "the temporary file is removed";

        // Output that only the close writes out fails the same way.
        ASSERT_EQ(symlink("/dev/full", temp.c_str()), 0);
        HddGate third(Text(path), Text(password));
        ASSERT_TRUE(third.Open(e_RW_Write));
        EXPECT_TRUE(third.Write("0123456789", 10));
        EXPECT_FALSE(third.Close());
        EXPECT_EQ(ReadTestFile(path), old) << password;
        EXPECT_NE(lstat(temp.c_str(), &st), 0);
#endif

        // A save given up before its end (a damaged list) and a gate destroyed while saving also
        // keep it.
        ChunkList damaged;
        ASSERT_TRUE(AppendSingleCellChunk(damaged, IntCell(1), false));
        // Handing null to Move is what damages the list, after one good cell has gone in.
        damaged.Move(nullptr, 1);
        HddGate fourth(Text(path), Text(password));
        EXPECT_FALSE(fourth.SaveChunks(damaged));
        EXPECT_EQ(ReadTestFile(path), old) << password;
        {
            // The gate is destroyed with output written but no Close. Close is what puts a new
            // file in place, so the destructor has to discard the temporary file, not finish the
            // save.
            HddGate fifth(Text(path), Text(password));
            ASSERT_TRUE(fifth.Open(e_RW_Write));
            EXPECT_TRUE(fifth.Write("0123456789", 10));
        }
        EXPECT_EQ(ReadTestFile(path), old) << password;
        EXPECT_EQ(FileSize(temp), -1);
    }
}

TEST_F(HddGateTest, ASaveKeepsTheFilesPermissions)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows files have no POSIX permission bits to keep";
#else
    const std::string path = File("mode.kaldo");
    ASSERT_TRUE(WriteTestFile(path, "old"));
    // A file newly created under the common umask of 022 would have mode 0644, so finding 0640
    // after the save shows that the mode was carried over to the replacement.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ChunkList list;
    ASSERT_TRUE(AppendSingleCellChunk(list, IntCell(7), false));
    HddGate gate(Text(path));
    ASSERT_TRUE(gate.SaveChunks(list));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Shows that the save really replaced the content; an untouched file would keep its mode as
    // well.
    EXPECT_NE(ReadTestFile(path), "old");
#endif
}
