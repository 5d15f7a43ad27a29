#include "standins/win32/Win32StandIn.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "testing/host/TestSysIO.h"

namespace {

namespace fs = std::filesystem;

// Returns by value, so W(x).c_str() is good until the end of the full expression it stands in.
// That suits an argument, but such a pointer must not be kept.
std::u16string W(const std::string& utf8)
{
    std::u16string out;
    Utf8ToUtf16Units<char16_t>(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                               [&](char16_t u) { out.push_back(u); });
    return out;
}

// Counts the units up to the terminating zero first, so the pointer must not be null and the text
// must be terminated.
std::string Utf8(const WCHAR* units)
{
    std::string out;
    size_t n = 0;
    while (units[n]) ++n;
    Utf16UnitsToUtf8(units, n, [&](char c) { out.push_back(c); });
    return out;
}

// Ties the sandbox to a temporary home for the length of a test; without a sandbox MapPath refuses
// its input.
class Win32StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(home.Dir().empty());
        root = home / "win32";
        ASSERT_TRUE(win32_standin::SetSandbox(root.c_str()));
        win32_standin::Reset();
    }
    void TearDown() override
    {
        win32_standin::Reset();
        win32_standin::SetSandbox(nullptr);
    }
    // Host path of a sandbox entry: the drive letter is the first folder, so C:\have is
    // At("C/have").
    std::string At(const std::string& rel) const { return root + "/" + rel; }
    TempHome home;
    std::string root;
};

TEST_F(Win32StandInTest, PathsMapIntoTheSandboxWithoutCase)
{
    // Mixed case on purpose: "C:\data\SUB\new" has to find Data and Sub on the disk, while "new"
    // does not exist and is kept as it was written.
    fs::create_directories(At("C/Data/Sub"));
    // Rooted and relative paths both start at drive C, and network shares go below UNC. Dots are
    // resolved in the text, so "x/.." vanishes although there is no folder x, and a separator at
    // the end is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\data\\SUB\\new", "C/Data/Sub/new"},  // existing components found without case
        {"c:/Data/./x/../Sub\\", "C/Data/Sub"},
        {"\\\\srv\\share\\a", "UNC/srv/share/a"},
        {"\\x", "C/x"},
        {"rel\\y", "C/rel/y"},
        {"D:\\", "D"},
        {"C:\\..\\..\\x", "C/x"},  // never above the drive
        {"C:\\a\xF0\x9F\x98\x80", "C/a\xF0\x9F\x98\x80"},
    };
    for (const auto& [win, rel] : cases) {
        char out[PATH_MAX];
        ASSERT_TRUE(win32_standin::MapPath(win, out, sizeof out)) << win;
        EXPECT_EQ(std::string(out), At(rel)) << win;
    }
    // Wildcards, a colon after the drive part and control characters cannot be in a Windows file
    // name, so these paths are refused rather than mapped.
    for (const char* bad : {"C:\\a?b", "C:\\a:b", "C:\\a*", "C:\\a\x01"}) {
        char out[PATH_MAX];
        EXPECT_FALSE(win32_standin::MapPath(bad, out, sizeof out)) << bad;
    }
    char out[PATH_MAX];
    win32_standin::SetSandbox(nullptr);
    EXPECT_FALSE(win32_standin::MapPath("C:\\x", out, sizeof out));
}

TEST_F(Win32StandInTest, FolderCallsAndTheirErrors)
{
    fs::create_directories(At("C/have"));
    // Written in another case than the table uses, so the refusal must match without case as well.
    win32_standin::RefusePath("c:\\HAVE\\no");
    std::FILE* f = std::fopen(At("C/have/file").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("12345", f);
    std::fclose(f);
    // A path and the errno it should give, 0 for success. The first row really makes C:\have\new,
    // which the _wstat check below relies on. A missing parent, a parent that is a file and a
    // missing drive all give ENOENT; a folder that is already there gives EEXIST.
    const std::tuple<const char*, int> mkdirs[] = {
        {"C:\\have\\new", 0},    {"C:\\have", EEXIST},          {"C:\\", EEXIST},          {"C:\\have\\no", EACCES},
        {"C:\\none\\x", ENOENT}, {"C:\\have\\file\\x", ENOENT}, {"C:\\have\\a?b", EINVAL}, {"Q:\\x", ENOENT},
    };
    for (const auto& [path, err] : mkdirs) {
        errno = 0;
        EXPECT_EQ(_wmkdir(W(path).c_str()), err ? -1 : 0) << path;
        if (err) {
            EXPECT_EQ(errno, err) << path;  // unspecified on success
        }
    }
    EXPECT_EQ(_wmkdir(nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    // Half of a surrogate pair has no valid UTF-8 form, so the path cannot be converted and the
    // call reports EINVAL.
    const WCHAR lone[] = {u'C', u':', u'\\', 0xD800, 0};
    EXPECT_EQ(_wmkdir(lone), -1);
    EXPECT_EQ(errno, EINVAL);

    struct _stat st {};
    ASSERT_EQ(_wstat(W("C:\\HAVE\\FILE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, _S_IFREG);
    EXPECT_EQ(st.st_size, 5);
    ASSERT_EQ(_wstat(W("C:\\have\\new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, _S_IFDIR);
    // A refused path gives EACCES and a missing one ENOENT, so callers can tell the two apart.
    EXPECT_EQ(_wstat(W("C:\\have\\no").c_str(), &st), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wstat(W("C:\\have\\gone").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Win32StandInTest, RefusalsLocksAttributesAndTheCopysLastErrors)
{
    fs::create_directories(At("C/d/sub"));
    fs::create_directories(At("C/target"));
    for (const char* f : {"C/d/src", "C/d/ro", "C/d/locked", "C/d/refused"}) {
        std::FILE* f2 = std::fopen(At(f).c_str(), "wb");
        ASSERT_NE(f2, nullptr);
        std::fputs("data", f2);
        std::fclose(f2);
    }
    // A symbolic link plays the part of a junction: Windows sees a reparse point that is also a
    // directory.
    ASSERT_EQ(::symlink(At("C/target").c_str(), At("C/d/j").c_str()), 0);
    ASSERT_TRUE(SetFileAttributesW(W("C:\\d\\ro").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // The attributes come back through another spelling of the name, and exactly as they were set.
    EXPECT_EQ(GetFileAttributesW(W("C:\\d\\RO").c_str()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesW(W("C:\\d\\j").c_str()), FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(W("C:\\d\\none").c_str()), INVALID_FILE_ATTRIBUTES);
    win32_standin::LockPath("C:\\d\\locked");
    // These refusals concern one operation each: copying onto the first path and removing the
    // second. The lock above also blocks the file as the source of a copy.
    win32_standin::RefusePathFor(win32_standin::RefuseCopyTo, "C:\\d\\refused");
    win32_standin::RefusePathFor(win32_standin::RefuseRemoveDir, "C:\\d\\sub");

    // The order counts: the first row creates C:\d\new, and the second needs it to be there so
    // that failIfExists has something to refuse. A missing source and a missing target folder have
    // different codes, "file not found" and "path not found".
    const std::tuple<const char*, const char*, BOOL, DWORD> copies[] = {
        {"C:\\d\\src", "C:\\d\\new", FALSE, 0},
        {"C:\\d\\src", "C:\\d\\new", TRUE, ERROR_FILE_EXISTS},
        {"C:\\d\\src", "C:\\d\\ro", FALSE, ERROR_ACCESS_DENIED},
        {"C:\\d\\src", "C:\\d\\refused", FALSE, ERROR_ACCESS_DENIED},
        {"C:\\d\\src", "C:\\d\\locked", FALSE, ERROR_SHARING_VIOLATION},
        {"C:\\d\\locked", "C:\\d\\x", FALSE, ERROR_SHARING_VIOLATION},
        {"C:\\d\\src", "C:\\d\\sub", FALSE, ERROR_ACCESS_DENIED},
        {"C:\\d\\none", "C:\\d\\x", FALSE, ERROR_FILE_NOT_FOUND},
        {"C:\\d\\src", "C:\\d\\no\\x", FALSE, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& [from, to, failIfExists, error] : copies) {
        // Cleared first, since the successful row also compares the last error, with 0.
        SetLastError(0);
        EXPECT_EQ(CopyFileW(W(from).c_str(), W(to).c_str(), failIfExists), error ? FALSE : TRUE) << from << " " << to;
        EXPECT_EQ(GetLastError(), error) << from << " " << to;
    }
    // The order counts again: C:\d is tried while it still has entries, and C:\d\new can be
    // removed because the copies above made it. Removing a folder with _wremove gives EACCES, and
    // a file with _wrmdir gives EINVAL.
    const std::tuple<int (*)(const WCHAR*), const char*, int> calls[] = {
        {&_wremove, "C:\\d\\ro", EACCES},  {&_wremove, "C:\\d\\locked", EACCES},
        {&_wremove, "C:\\d\\sub", EACCES}, {&_wremove, "C:\\d\\none", ENOENT},
        {&_wrmdir, "C:\\d\\sub", EACCES},  {&_wrmdir, "C:\\d\\src", EINVAL},
        {&_wrmdir, "C:\\d", ENOTEMPTY},    {&_wrmdir, "C:\\d\\j", 0},
        {&_wremove, "C:\\d\\new", 0},      {&_wmkdir, "", ENOENT},
    };
    for (const auto& [call, path, err] : calls) {
        errno = 0;
        EXPECT_EQ(call(W(path).c_str()), err ? -1 : 0) << path;
        if (err) {
            EXPECT_EQ(errno, err) << path;
        }
    }
    EXPECT_TRUE(fs::is_directory(At("C/target")));  // the junction went as a link
    // Appending would write, so the read-only attribute refuses it; reading the same file works
    // below. A locked file cannot even be read.
    EXPECT_EQ(_wfopen(W("C:\\d\\ro").c_str(), W("ab").c_str()), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wfopen(W("C:\\d\\locked").c_str(), W("rb").c_str()), nullptr);
    std::FILE* readOnly = _wfopen(W("C:\\d\\ro").c_str(), W("rb").c_str());
    ASSERT_NE(readOnly, nullptr);
    std::fclose(readOnly);
    // The flag permits replacing a file, but it does not override the read-only attribute of the
    // target.
    EXPECT_FALSE(MoveFileExW(W("C:\\d\\src").c_str(), W("C:\\d\\ro").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    win32_standin::Reset();  // attributes, locks and refusals go
    // The same two removals failed with EACCES in the table above; they succeed now because the
    // attribute and the lock are gone.
    EXPECT_EQ(_wremove(W("C:\\d\\ro").c_str()), 0);
    EXPECT_EQ(_wremove(W("C:\\d\\locked").c_str()), 0);
}

TEST_F(Win32StandInTest, ShellMessageBoxesAndDialogsAreRecordedWithTheirScriptedAnswers)
{
    // With nothing scripted the answer is OK.
    EXPECT_EQ(MessageBoxW(nullptr, W("t\n").c_str(), nullptr, MB_OKCANCEL), IDOK);
    win32_standin::SetMessageBoxAnswer(IDCANCEL);
    // The scripted answer is returned whatever buttons the box has: this one has just OK and still
    // answers IDCANCEL.
    EXPECT_EQ(MessageBoxW(nullptr, W("u").c_str(), W("KALDO").c_str(), MB_OK | MB_ICONERROR), IDCANCEL);
    int n = 0;
    const win32_standin::MessageBoxCall* boxes = win32_standin::MessageBoxes(n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(boxes[0].text, "t\n");
    EXPECT_TRUE(boxes[0].captionNull);
    EXPECT_EQ(boxes[1].caption, "KALDO");
    // MB_OK is 0, so the icon is the only bit left in the recorded type.
    EXPECT_EQ(boxes[1].type, MB_ICONERROR);

    // Starts out non-null, so the check below can see that a failed creation clears it.
    void* object = &n;
    // Until a dialog is scripted its class counts as not registered, which lets a test take the
    // path of a system without this dialog.
    EXPECT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    win32_standin::ScriptFileDialog(true, "C:\\x.kaldo");
    ASSERT_EQ(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, &object), S_OK);
    auto* dialog = static_cast<IFileDialog*>(object);
    // Show must come before GetResult, which hands out what the user chose.
    EXPECT_EQ(dialog->Show(nullptr), S_OK);
    IShellItem* item = nullptr;
    ASSERT_EQ(dialog->GetResult(&item), S_OK);
    LPWSTR name = nullptr;
    ASSERT_EQ(item->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &name), S_OK);
    EXPECT_EQ(Utf8(name), "C:\\x.kaldo");
    // The name belongs to the caller and is freed apart from the item; namesFreed counts it below.
    CoTaskMemFree(name);
    item->Release();
    dialog->Release();
    EXPECT_TRUE(win32_standin::FileDialogs().save);
    EXPECT_EQ(win32_standin::FileDialogs().released, 2);
    EXPECT_EQ(win32_standin::FileDialogs().namesFreed, 1);
}

TEST_F(Win32StandInTest, FindCallsFollowTheSystemsRules)
{
    fs::create_directories(At("C/f/sub"));
    for (const char* name : {"noext", "x.s3d", "Y.TXT", "a.b.c", "ab"}) {
        std::FILE* f = std::fopen(At(std::string("C/f/") + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The target is relative to the folder of the link, so dirlink leads to C/f/sub.
    fs::create_directory_symlink("sub", At("C/f/dirlink"));
    fs::create_symlink("ab", At("C/f/filelink"));
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // The order in which the calls must deliver the names: sorted without case, so "Y.TXT" comes
    // after "x.s3d".
    const std::vector<std::string> all = {".",        "..",    "a.b.c", "ab",    "dirlink",
                                          "filelink", "noext", "sub",   "x.s3d", "Y.TXT"};
    // A ".*" at the end also fits a name with no further dot: "A*.*" finds "ab", and "x.s3d.*"
    // finds "x.s3d" itself. No match and a missing folder both leave the list empty.
    const Case cases[] = {
        {"C:\\f\\*", all},           {"C:\\f\\*.*", all},  // also the names without a dot
        {"C:\\f\\*.S3D", {"x.s3d"}}, {"C:\\f\\?b", {"ab"}},         {"C:\\f\\A*.*", {"a.b.c", "ab"}},
        {"c:/F/*.txt", {"Y.TXT"}},   {"C:\\f\\x.s3d.*", {"x.s3d"}}, {"C:\\f\\z*", {}},
        {"C:\\missing\\*", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(W(c.pattern).c_str(), &data);
        // FindFirstFileW already delivers the first entry, so the loop stores a name before it
        // asks for the next. With no match there is no handle to close.
        if (h != INVALID_HANDLE_VALUE) {
            do names.push_back(Utf8(data.cFileName));
            while (FindNextFileW(h, &data));
            EXPECT_EQ(FindClose(h), TRUE);
        }
        EXPECT_EQ(names, c.names) << c.pattern;
    }
    // A path without wildcards finds that one entry, so the next call below must report the end.
    // Links are described as themselves, and a link to a folder has the directory bit as well.
    const std::pair<const char*, DWORD> attributes[] = {
        {"C:\\f\\sub", FILE_ATTRIBUTE_DIRECTORY},
        {"C:\\f\\dirlink", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
        {"C:\\f\\filelink", FILE_ATTRIBUTE_REPARSE_POINT},
        {"C:\\f\\ab", FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto& [pattern, attr] : attributes) {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(W(pattern).c_str(), &data);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << pattern;
        EXPECT_EQ(data.dwFileAttributes, attr) << pattern;
        EXPECT_EQ(FindNextFileW(h, &data), FALSE);
        FindClose(h);
    }
    // Refusing a folder also stops the listing of its contents, not just access to the folder
    // itself.
    win32_standin::RefusePath("C:\\f");
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(W("C:\\f\\*").c_str(), &data), INVALID_HANDLE_VALUE);
}

TEST_F(Win32StandInTest, ProfileQueriesChooserAndKeys)
{
    PWSTR path = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &path), S_OK);
    EXPECT_EQ(Utf8(path), "C:\\Users\\me");
    CoTaskMemFree(path);
    // One flipped bit makes an unknown folder id, which gives E_INVALIDARG and a null path.
    GUID other = FOLDERID_Profile;
    other.Data1 ^= 1;
    EXPECT_EQ(SHGetKnownFolderPath(other, 0, nullptr, &path), E_INVALIDARG);
    EXPECT_EQ(path, nullptr);
    WCHAR buffer[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE + 1, nullptr, SHGFP_TYPE_CURRENT, buffer), E_INVALIDARG);

    // 259 units fit the buffer with its terminator, 260 do not.
    const std::string fits = "C:\\" + std::string(256, 'p');
    win32_standin::SetProfile(fits.c_str());
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer), S_OK);
    EXPECT_EQ(Utf8(buffer), fits);
    win32_standin::SetProfile((fits + "q").c_str());
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer), E_FAIL);
    // The failed call leaves an empty string, so the profile read just before does not remain in
    // the buffer.
    EXPECT_EQ(buffer[0], 0);
    // Null stands for a user without a profile: both queries then fail with E_FAIL rather than
    // with an empty path.
    win32_standin::SetProfile(nullptr);
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path), E_FAIL);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer), E_FAIL);

    // A record with a wrong size is refused even when the user would confirm.
    COLORREF custom[16] = {};
    custom[3] = 0x123456;
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose - 1;
    choose.rgbResult = 0x00ABCDEF;
    choose.lpCustColors = custom;
    win32_standin::SetChooserAnswer(true, 0x000000FF);
    EXPECT_EQ(ChooseColorW(&choose), FALSE);
    // The refusal leaves the caller's colour alone, but the call is still recorded with its custom
    // colours, which is why the counter reaches 2 below.
    EXPECT_EQ(choose.rgbResult, 0x00ABCDEFu);
    EXPECT_EQ(win32_standin::LastChooser().custom[3], 0x123456u);
    choose.lStructSize = sizeof choose;
    EXPECT_EQ(ChooseColorW(&choose), TRUE);
    EXPECT_EQ(choose.rgbResult, 0x000000FFu);
    EXPECT_EQ(win32_standin::LastChooser().calls, 2);

    // The first flag is "down now", the second "pressed since the last query". They become bits
    // 0x8000 and 0x0001 of the answer, so both give 0x8001 and the second alone gives 1.
    win32_standin::SetKeyState(VK_MENU, true, true);
    win32_standin::SetKeyState(VK_LSHIFT, false, true);
    // The answer is a signed 16-bit value and negative while the key is down; the cast lets it be
    // compared with 0x8001.
    EXPECT_EQ(std::uint16_t(GetAsyncKeyState(VK_MENU)), 0x8001u);
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 1);
    // Setting the left shift key does not set the generic one.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    // Virtual keys end at 255; a number beyond them reads as not pressed.
    EXPECT_EQ(GetAsyncKeyState(256), 0);
    win32_standin::Reset();
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(Win32StandInTest, ResourcesMessagesAndTheCursorWithoutWindows)
{
    const unsigned char a[] = {1, 2, 3}, b[] = {4, 5};
    win32_standin::RegisterResource(103, "PNG", a, sizeof a);
    win32_standin::RegisterResource(104, "PNG", b, sizeof b);
    const WCHAR png[] = {'p', 'n', 'g', 0}, ico[] = {'I', 'C', 'O', 0};
    struct Case {
        int id;
        const WCHAR* type;
        const unsigned char* data;
        DWORD size;
    };
    const Case cases[] = {
        {103, png, a, 3},  // the type without case
        {104, png, b, 2},
        {105, png, nullptr, 0},
        {103, ico, nullptr, 0},
    };
    for (const Case& c : cases) {
        HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(c.id), c.type);
        // A miss runs through the whole chain without a special case: null from the search gives
        // null data and size 0.
        EXPECT_EQ(r != nullptr, c.data != nullptr) << c.id;
        HGLOBAL loaded = LoadResource(nullptr, r);
        // The address must be that of the registered array, so the bytes are not copied and the
        // array has to live as long as the resource is in use.
        EXPECT_EQ(LockResource(loaded), static_cast<const void*>(c.data)) << c.id;
        EXPECT_EQ(SizeofResource(nullptr, r), c.size) << c.id;
    }
    // The type matches without case, so this takes the place of the 3-byte entry and the size
    // drops to 2.
    win32_standin::RegisterResource(103, "png", b, sizeof b);  // replaces
    EXPECT_EQ(SizeofResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCEW(103), png)), 2u);

    // No window records: no window, no cursor, the keys up; a send is recorded all the same.
    POINT p{7, 7};
    EXPECT_EQ(WindowFromPoint(p), nullptr);
    // No position has been set yet, so the query fails instead of answering (0, 0).
    EXPECT_EQ(GetCursorPos(&p), FALSE);
    win32_standin::SetCursor(-3, 12);
    ASSERT_EQ(GetCursorPos(&p), TRUE);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 12);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    RECT rect{1, 1, 1, 1};
    EXPECT_EQ(GetClientRect(nullptr, &rect), FALSE);
    EXPECT_EQ(GetWindowLongPtrW(nullptr, GWLP_USERDATA), 0);
    // MAKELPARAM keeps 16 bits of each number: -1 becomes 0xFFFF in the low word and 2 goes to the
    // high word, which gives 0x0002FFFF. A receiver has to widen the halves with their sign.
    EXPECT_EQ(SendMessageW(nullptr, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-1, 2)), 0);
    int n = 0;
    const win32_standin::SentMessage* sent = win32_standin::SentMessages(n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(sent[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(sent[0].lParam, LPARAM(0x0002FFFF));  // x in the low word, 16 bits each

    win32_standin::Reset();
    win32_standin::SentMessages(n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(GetCursorPos(&p), FALSE);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(104), png), nullptr);
}

}  // namespace

namespace {

// Exists for its address, which lies inside this test program and so leads to its module below.
void Win32ModulesHelper() {}

TEST_F(Win32StandInTest, SandboxPathsReadBackAsWindowsPaths)
{
    const std::string root = win32_standin::Sandbox();
    ASSERT_FALSE(root.empty());
    char out[512];
    // The way back from MapPath: the first folder below the sandbox becomes the drive, or the
    // share prefix if it is UNC.
    ASSERT_TRUE(win32_standin::WindowsPathOf((root + "/C/Program Files/x.dll").c_str(), out, sizeof out));
    EXPECT_STREQ(out, "C:\\Program Files\\x.dll");
    ASSERT_TRUE(win32_standin::WindowsPathOf((root + "/UNC/srv/share/a").c_str(), out, sizeof out));
    EXPECT_STREQ(out, "\\\\srv\\share\\a");
    // A path outside the sandbox has no Windows form and is refused rather than guessed.
    EXPECT_FALSE(win32_standin::WindowsPathOf("/elsewhere/x.dll", out, sizeof out));
    // "C:\x.dll" has 8 characters and does not fit in 4 bytes; the call fails instead of giving a
    // cut path.
    EXPECT_FALSE(win32_standin::WindowsPathOf((root + "/C/x.dll").c_str(), out, 4));
}

TEST_F(Win32StandInTest, ModuleNameAnswerIsCutToTheBuffer)
{
    // Has no terminator, so the length 5 is passed along with it.
    const WCHAR name[] = {u'C', u':', u'\\', u'a', u'b'};
    win32_standin::SetModuleFileNameAnswer(name, 5);
    WCHAR buffer[8];
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 8), 5u);
    EXPECT_EQ(buffer[5], 0);
    // Three units take "C:" and the terminator. The result equals the buffer size, which together
    // with the last error tells the caller that the name was cut; a complete name gives a smaller
    // number, like the 5 above.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 3), 3u);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    win32_standin::Reset();
    // A module outside the sandbox (this test program) has no Windows name.
    HMODULE self = nullptr;
    // With this flag the name parameter is not a name but an address inside the module that is
    // wanted, hence the cast.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                   reinterpret_cast<LPCWSTR>(&Win32ModulesHelper), &self));
    EXPECT_NE(self, nullptr);
    EXPECT_EQ(GetModuleFileNameW(self, buffer, 8), 0u);
    EXPECT_EQ(DisableThreadLibraryCalls(self), TRUE);
    // The Reset above came before the one call, so the count is exactly 1.
    EXPECT_EQ(win32_standin::DisableThreadLibraryCallsCount(), 1);
}

}  // namespace
