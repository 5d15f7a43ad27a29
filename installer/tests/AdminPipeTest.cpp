// The helper's wire against byte goldens, its serving loop over scripted input, the inputs that
// end a session and the requests it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "installer/AdminPipe.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads from a script, records what is written.
class ScriptEnd : public AdminPipeEnd {
public:
    explicit ScriptEnd(Bytes in = {}) : input(std::move(in)) {}
    // All or nothing, like a pipe that closes in the middle of a message: a short rest is used up
    // and the read fails. Asked for 8 bytes with 3 left, it moves to the end and returns false, so
    // later reads fail as well. The position stays within the input, which keeps the unsigned
    // subtraction from wrapping.
    bool ReadAll(void* data, std::size_t n) override
    {
        if (input.size() - at < n) {
            at = input.size();
            return false;
        }
        std::memcpy(data, input.data() + at, n);
        at += n;
        return true;
    }
    bool WriteAll(const void* data, std::size_t n) override
    {
        const auto* p = static_cast<const unsigned char*>(data);
        output.insert(output.end(), p, p + n);
        return true;
    }
    Bytes input, output;
    std::size_t at = 0;
};

struct Call {
    e_AdminCommand command;
    std::string path, second;
};

class RecordingExecutor : public AdminExecutor {
public:
    bool Execute(e_AdminCommand command, const char* path, const char* second) override
    {
        // A null second is recorded as empty, so the record does not tell the two apart.
        calls.push_back({command, path, second ? second : ""});
        return result;
    }
    std::vector<Call> calls;
    // Set to false to play a step that was permitted but failed.
    bool result = true;
};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A command message built by hand: an eight-byte length of 4, then the code, both low byte first.
// It takes a plain integer rather than the enum so that codes outside the enum can be sent.
Bytes Command(std::uint32_t code)
{
    return {4,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            (unsigned char)code,
            (unsigned char)(code >> 8),
            (unsigned char)(code >> 16),
            (unsigned char)(code >> 24)};
}

// Uses the writer under test, so the inputs and expected bytes built from it rest on the literal
// bytes checked in Goldens.
Bytes Text(const char* utf8)
{
    ScriptEnd end;
    EXPECT_TRUE(WritePipeString(end, utf8));
    return end.output;
}

// An answer is framed like the other messages: a length of 1, then one byte, 1 for done and 0 for
// refused or failed.
const Bytes kYes = {1, 0, 0, 0, 0, 0, 0, 0, 1};
const Bytes kNo = {1, 0, 0, 0, 0, 0, 0, 0, 0};

// Two folders that may be changed and one payload folder that copies may read from; the payload is
// not itself a root.
AdminRoots Roots()
{
    AdminRoots r;
    r.roots = {"C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins", "D:\\LW\\Plugins"};
    r.payload = "C:\\Setup\\payload";
    return r;
}

}  // namespace

TEST(AdminPipeWireTest, Goldens)
{
    ScriptEnd greet;
    ASSERT_TRUE(WriteAdminGreeting(greet, 0x01020304u));
    EXPECT_EQ(greet.output, (Bytes{4, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1}));

    // The length counts bytes and includes the terminator: four characters and a zero unit are 5
    // units, so 10 bytes, 0x0A.
    EXPECT_EQ(Text("C:\\a"), (Bytes{0x0A, 0, 0, 0, 0, 0, 0, 0, 0x43, 0, 0x3A, 0, 0x5C, 0, 0x61, 0, 0, 0}));
    EXPECT_EQ(Text(""), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Null goes out as an empty string, which is still a terminator of 2 bytes and not a length of
    // 0.
    EXPECT_EQ(Text(nullptr), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Outside the Basic Multilingual Plane: a surrogate pair, low byte first.
    EXPECT_EQ(Text("\xF0\x9F\x98\x80"), (Bytes{6, 0, 0, 0, 0, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
    ScriptEnd bad;
    // The byte 0xFF cannot occur in UTF-8, so the text has no UTF-16 form to send.
    EXPECT_FALSE(WritePipeString(bad, "\xFF"));

    // A copy: command 2, source, destination, then the answer is read.
    ScriptEnd copy(kYes);
    EXPECT_TRUE(SendAdminRequest(copy, AdminCommand_CopyFile, "C:\\a", ""));
    // The empty destination is still sent as a string of its own, since the reader expects two
    // after a copy command.
    EXPECT_EQ(copy.output, Cat({Command(2), Text("C:\\a"), Text("")}));
    ScriptEnd no(kNo), none;
    EXPECT_FALSE(SendAdminRequest(no, AdminCommand_DeleteFile, "C:\\a", nullptr));
    EXPECT_EQ(no.output, Cat({Command(3), Text("C:\\a")}));
    // With no answer to read, as when the helper is gone, the request counts as failed.
    EXPECT_FALSE(SendAdminRequest(none, AdminCommand_MakeDir, "C:\\a", nullptr));

    std::uint32_t pid = 0;
    ScriptEnd back(greet.output);
    ASSERT_TRUE(ReadAdminGreeting(back, pid));
    EXPECT_EQ(pid, 0x01020304u);
}

TEST(AdminPipeWireTest, SessionAnswersEachRequestAndSkipsUnknownCodes)
{
    const std::string dir = "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\kaldo";
    // Codes 7 and 0xFFFFFFFF carry no strings here: the reader must go straight on to the next
    // command, or it would take that command's bytes for a path.
    ScriptEnd end(Cat({Command(0), Text(dir.c_str()), Command(7), Command(0xFFFFFFFFu), Command(2),
                       Text("C:\\Setup\\payload\\k.dlo"), Text((dir + "\\k.dlo").c_str()), Command(3),
                       Text("D:\\LW\\Plugins\\old.p"), Command(4), Command(0), Text(dir.c_str())}));
    RecordingExecutor ex;
    ServeAdminSession(end, Roots(), ex, 0);
    EXPECT_EQ(end.output, Cat({kYes, kYes, kYes}));  // code 4 ends without an answer, the rest unread
    ASSERT_EQ(ex.calls.size(), 3u);
    EXPECT_EQ(ex.calls[1].command, AdminCommand_CopyFile);
    EXPECT_EQ(ex.calls[1].path, "C:\\Setup\\payload\\k.dlo");
    EXPECT_EQ(ex.calls[1].second, dir + "\\k.dlo");
    EXPECT_EQ(ex.calls[2].path, "D:\\LW\\Plugins\\old.p");

    // A failed step is answered 0 and serving goes on.
    ScriptEnd fail(Cat({Command(1), Text(dir.c_str()), Command(1), Text(dir.c_str())}));
    ex.result = false;
    ServeAdminSession(fail, Roots(), ex, 0);
    EXPECT_EQ(fail.output, Cat({kNo, kNo}));
}

TEST(AdminPipeWireTest, MalformedInputClosesTheSession)
{
    // Builds the length prefix by itself, so that it can disagree with the rules or with the bytes
    // that follow.
    auto length = [](std::uint64_t n) {
        Bytes b(8);
        for (int i = 0; i < 8; ++i) b[i] = (unsigned char)(n >> (8 * i));
        return b;
    };
    // One unit over the limit of 65536 bytes. The number is even and the bytes are really there,
    // so neither an odd length nor a short read can be what ends the session.
    const Bytes big = Cat({length(65538), Bytes(65538, 'a')});
    Bytes unterminated = length(4);
    unterminated.insert(unterminated.end(), {'a', 0, 'b', 0});
    // Ends in a zero unit as it should, but has another before it; a reader stopping at the first
    // zero would see a shorter path than was sent.
    Bytes inner = length(6);
    inner.insert(inner.end(), {'a', 0, 0, 0, 0, 0});
    Bytes odd = length(3);
    odd.insert(odd.end(), {'a', 0, 0});
    // 0xD800 is the first half of a surrogate pair with no second half after it, so it has no
    // UTF-8 form.
    Bytes lone = length(4);
    lone.insert(lone.end(), {0x00, 0xD8, 0, 0});
    Bytes zero = length(0);
    Bytes cmd3 = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes cmd5 = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        Bytes input;
    } cases[] = {
        {"command length 3", cmd3},
        {"command length 5", cmd5},
        {"odd string length", Cat({Command(0), odd})},
        {"65538 bytes", Cat({Command(0), big})},
        {"no terminator", Cat({Command(0), unterminated})},
        {"inner zero unit", Cat({Command(0), inner})},
        {"lone surrogate", Cat({Command(0), lone})},
        {"length 0", Cat({Command(0), zero})},
        {"copy without destination", Cat({Command(2), Text("C:\\Setup\\payload\\a")})},
        {"short length", Bytes{4, 0, 0}},
    };
    // The valid request appended to each input shows whether reading went on. For the copy without
    // a destination, its command message is read as the missing string: length 4, then two zero
    // units, which breaks the inner zero rule. For the short length, the three bytes join the next
    // five into 4, 0, 0, 4, 0, 0, 0, 0, a length far above the limit.
    for (const auto& c : cases) {
        // What follows a malformed message is never read as a request.
        ScriptEnd end(Cat({c.input, Command(0), Text("D:\\LW\\Plugins\\x")}));
        RecordingExecutor ex;
        ServeAdminSession(end, Roots(), ex, 0);
        // A malformed message gets no answer at all, unlike a refused request, which is answered
        // 0.
        EXPECT_TRUE(end.output.empty()) << c.name;
        EXPECT_TRUE(ex.calls.empty()) << c.name;
    }
    // The largest string accepted: 32767 units and the terminator.
    std::string longest(32767, 'x');
    // 32767 units and the terminator make 32768 units, exactly 65536 bytes.
    ScriptEnd ok(Text(longest.c_str()));
    std::string back;
    EXPECT_TRUE(ReadPipeString(ok, back));
    EXPECT_EQ(back, longest);
    ScriptEnd tooLong;
    // The writer keeps the same limit as the reader, so one unit more fails before the helper
    // would have to close the session.
    EXPECT_FALSE(WritePipeString(tooLong, (longest + "x").c_str()));
}

TEST(AdminPipeRootsTest, RefusedRequestsAreAnsweredZero)
{
    const AdminRoots roots = Roots();
    const std::string max = roots.roots[0];
    // Paths match without regard to case or slash direction, and by whole names: PluginsX is not
    // inside Plugins. Making a folder may also name a root or a level above it, since these may
    // not exist yet, while removing needs a path below a root. A copy needs its source in the
    // payload and its destination below a root. Relative paths, dot or empty parts, network and
    // device prefixes and a colon inside a name are refused even where the rest would match.
    const struct {
        e_AdminCommand command;
        const char* path;
        const char* second;
        bool allowed;
    } cases[] = {
        {AdminCommand_MakeDir, "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\k", nullptr, true},
        {AdminCommand_MakeDir, "c:/program files/AUTODESK/3ds Max 2018/Plugins", nullptr, true},
        {AdminCommand_MakeDir, "C:\\Program Files\\Autodesk", nullptr, true},  // a level on the way
        {AdminCommand_MakeDir, "C:\\Program Files\\Other", nullptr, false},
        {AdminCommand_RemoveDir, "C:\\Program Files\\Autodesk", nullptr, false},
        {AdminCommand_RemoveDir, "D:\\LW\\Plugins", nullptr, false},  // the root itself stays
        {AdminCommand_DeleteFile, "D:\\LW\\Plugins\\a\\b.p", nullptr, true},
        {AdminCommand_DeleteFile, "D:\\LW\\PluginsX\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "C:\\Windows\\keep", nullptr, false},
        {AdminCommand_DeleteFile, "LW\\Plugins\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "D:LW\\Plugins\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "D:\\LW\\Plugins\\..\\..\\Windows\\keep", nullptr, false},
        {AdminCommand_DeleteFile, "D:\\LW\\Plugins\\.\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "D:\\LW\\Plugins\\\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "\\\\server\\share\\LW\\Plugins\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "\\\\?\\D:\\LW\\Plugins\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "\\\\.\\D:\\LW\\Plugins\\b.p", nullptr, false},
        {AdminCommand_DeleteFile, "D:\\LW\\Plugins\\a:b", nullptr, false},
        {AdminCommand_DeleteFile, "", nullptr, false},
        {AdminCommand_CopyFile, "C:\\Setup\\payload\\x.p", "D:\\LW\\Plugins\\x.p", true},
        {AdminCommand_CopyFile, "C:\\Windows\\secret", "D:\\LW\\Plugins\\x.p", false},
        {AdminCommand_CopyFile, "C:\\Setup\\payload\\x.p", "C:\\Windows\\x.p", false},
        {AdminCommand_CopyFile, "C:\\Setup\\payload\\..\\x.p", "D:\\LW\\Plugins\\x.p", false},
    };
    // Each row is checked twice, by the rule itself and through a session, so a session that
    // skipped the rule would show.
    for (const auto& c : cases) {
        EXPECT_EQ(AdminRequestAllowed(roots, c.command, c.path, c.second), c.allowed) << c.path;
        Bytes in = Cat({Command(std::uint32_t(c.command)), Text(c.path)});
        // The second string goes in for copies alone; after another command it would be read as
        // the next message.
        if (c.second) in = Cat({in, Text(c.second)});
        ScriptEnd end(in);
        RecordingExecutor ex;
        ServeAdminSession(end, roots, ex, 0);
        EXPECT_EQ(end.output, c.allowed ? kYes : kNo) << c.path;
        // A refused request must not reach the executor; the answer 0 alone would not show that,
        // as a failed step gives the same.
        EXPECT_EQ(ex.calls.size(), c.allowed ? 1u : 0u) << c.path;
    }
}

TEST(AdminPipeRootsTest, PipeNames)
{
    // A name is 36 characters, hexadecimal digits in groups of 8, 4, 4, 4 and 12 with dashes
    // between, in either case and without braces.
    EXPECT_TRUE(AdminPipeNameValid("6B29FC40-CA47-1067-B31D-00DD010662DA"));
    EXPECT_TRUE(AdminPipeNameValid("6b29fc40-ca47-1067-b31d-00dd010662da"));
    // Among these are names one digit short and one too long, one with a letter in place of the
    // first dash, and one of the right length that ends in a backslash and a dot, so checking the
    // length is not enough.
    for (const char* bad : {"..\\x", "", "6B29FC40-CA47-1067-B31D-00DD010662D", "6B29FC40-CA47-1067-B31D-00DD010662DAX",
                            "6B29FC40ACA47-1067-B31D-00DD010662DA", "6B29FC40-CA47-1067-B31D-00DD010662\\."})
        EXPECT_FALSE(AdminPipeNameValid(bad)) << bad;
    EXPECT_FALSE(AdminPipeNameValid(nullptr));
}
