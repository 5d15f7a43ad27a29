/*
 * Checks joining, extension handling, trailing separator removal and splitting of Path. The typed
 * tests run once with the slash and once with the backslash as separator, and Sep translates the
 * tables for the second run. The plain tests at the end cover mixed separators, wide characters
 * and a global that is initialised at compile time.
 */
#include "core/foundation/Path.h"

#include "core/foundation/Container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The tables are written with "/"; each test runs them with the slash and with the backslash as
// the separator.  With the backslash build, "/" in a table stands for "\\".
template <class P>
std::string Sep(std::string s)
{
    if (P::Separator == '\\')
        for (char& c : s)
            if (c == '/') c = '\\';
    return s;
}
template <class P>
std::string Str(const DynamicString<char>& s)
{
    // Takes the length from the string itself, so a wrong stored length shows up as a mismatch.
    return std::string(s.Text(), size_t(s.Length()));
}

template <class P>
class PathRules : public ::testing::Test {
};
using Separators = ::testing::Types<Path<char, '/'>, Path<char, '\\'>>;
TYPED_TEST_SUITE(PathRules, Separators);
}  // namespace

TYPED_TEST(PathRules, Joining)
{
    using P = TypeParam;
    struct Case {
        const char* base;
        const char* part;
        const char* joined;
    } const cases[] = {
        {"a", "b", "a/b"},  {"a/", "b", "a/b"},    {"a/", "/b", "a/b"},
        {"a", "/b", "a/b"}, {"a//", "/b", "a//b"}, {"a", "//b", "a//b"},  // one separator on each side is looked at
        {"", "b", "b"},     {"a", "", "a"},
    };
    // At most one separator is added or dropped at the seam: "a/" and "/b" give "a/b", but "a//"
    // and "/b" keep two. An empty side adds no separator.
    for (const Case& c : cases) {
        P p(Sep<P>(c.base).c_str());
        p.JoinPath(Sep<P>(c.part).c_str());
        EXPECT_EQ(Str<P>(p), Sep<P>(c.joined)) << c.base << " + " << c.part;
    }
    P none;
    none.JoinPath("b");
    EXPECT_EQ(Str<P>(none), "b");
    P a("a");
    // A null part leaves the path as it was.
    a.JoinPath(nullptr);
    EXPECT_EQ(Str<P>(a), "a");

    const P base(Sep<P>("dir").c_str());
    const P joined = base + DynamicString<char>("f.txt");
    EXPECT_EQ(Str<P>(base), "dir");
    EXPECT_EQ(Str<P>(joined), Sep<P>("dir/f.txt"));
    P self(Sep<P>("x/y").c_str());
    // The argument points into the buffer that JoinPath is about to extend, so the part must
    // survive any reallocation. Offset 2 of "x/y" is "y".
    self.JoinPath(self.Text() + 2);  // a part from the path's own text
    EXPECT_EQ(Str<P>(self), Sep<P>("x/y/y"));
    // Here the source and the target are the same object, and the text must not grow while it is
    // being copied.
    self += self;
    EXPECT_EQ(Str<P>(self), Sep<P>("x/y/y/x/y/y"));
}

TYPED_TEST(PathRules, ExtensionsAndTrailingSeparators)
{
    using P = TypeParam;
    struct Case {
        const char* text;
        const char* withoutExt;
        bool hasExt;
        const char* ext;
    } const cases[] = {
        {"wall.s2d", "wall", true, "s2d"},
        {"file.tar.gz", "file.tar", true, "gz"},
        {"folder/a.b.c", "folder/a.b", true, "c"},
        {"dir.old/file", "dir.old/file", false, ""},
        {"file", "file", false, ""},
        {"name.", "name", true, ""},
        {".hidden", "", true, "hidden"},  // a leading dot: the whole name is the extension
        {"x/.hidden", "x/", true, "hidden"},
        {"dir/", "dir/", false, ""},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        // The second constructor argument asks for the extension to be dropped. A dot counts only
        // after the last separator, so "dir.old/file" stays whole.
        const P dropped(Sep<P>(c.text).c_str(), true);
        EXPECT_EQ(Str<P>(dropped), Sep<P>(c.withoutExt)) << c.text;
        EXPECT_TRUE(dropped.IsWithoutErrors());
        // Starting with old text shows that Ext clears the output even when there is no extension.
        DynamicString<char> ext("stale");
        P(Sep<P>(c.text).c_str()).Ext(ext);
        // Count tells an empty extension from none: "name." gives an empty text with a count above
        // 0, because the terminator is counted, while "file" gives 0.
        EXPECT_EQ(ext.Count() > 0, c.hasExt) << c.text;
        EXPECT_EQ(std::string(ext.Text()), c.ext) << c.text;
    }
    const P kept("file.txt", false);
    EXPECT_EQ(Str<P>(kept), "file.txt");
    DynamicString<char> ext;
    P(Sep<P>("dir/").c_str()).Ext(ext);
    EXPECT_EQ(ext.Count(), 0);
    // Both characters end a folder path for Ext, whatever the separator.
    P("a.b/").Ext(ext);
    EXPECT_EQ(ext.Count(), 0);
    P("a.b\\").Ext(ext);
    EXPECT_EQ(ext.Count(), 0);

    P trailing(Sep<P>("a/b///").c_str());
    trailing.DelEndSeparators();
    EXPECT_EQ(Str<P>(trailing), Sep<P>("a/b"));
    P root(Sep<P>("/").c_str());
    root.DelEndSeparators();
    // Count includes the terminator, so 1 means an empty text: a path made of a single separator
    // loses it too.
    EXPECT_EQ(root.Count(), 1);
    P plain("a");
    plain.DelEndSeparators();
    EXPECT_EQ(Str<P>(plain), "a");
}

TYPED_TEST(PathRules, Decomposing)
{
    using P = TypeParam;
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    } const cases[] = {
        {"/Users/me/file", {"", "Users", "me", "file"}},
        {"a//b", {"a", "", "b"}},
        {"a/b/", {"a", "b"}},
        {"/", {""}},
        {"abc", {"abc"}},
        {"", {}},
    };
    // A leading or doubled separator yields an empty part, but a trailing one does not: "/" gives
    // one empty part and "a/b/" gives two parts.
    for (const Case& c : cases) {
        Container<DynamicString<char>> out;
        P(Sep<P>(c.text).c_str()).DecomposePath(out);
        std::vector<std::string> got;
        for (int i = 0; i < out.Count(); ++i) got.emplace_back(out[i]->Text());
        EXPECT_EQ(got, c.parts) << c.text;
    }
    Container<DynamicString<char>> out;
    P().DecomposePath(out);
    EXPECT_EQ(out.Count(), 0);
    P("x").DecomposePath(out);
    P("y").DecomposePath(out);
    EXPECT_EQ(out.Count(), 2) << "out is appended to";
    // Two parts already reserve 16 slots, so the container grows in steps and not by single
    // entries.
    EXPECT_EQ(out.Capacity(), 16);
}

TEST(Path, TheOtherSeparatorIsAnOrdinaryCharacter)
{
    Path<char, '\\'> win("a\\b");
    win.JoinPath("c");
    EXPECT_STREQ(win.Text(), "a\\b\\c");
    Path<char, '\\'> slash("a/b");
    slash.JoinPath("c");
    // The slash already in the text is neither converted nor treated as a separator; only the new
    // seam gets a backslash.
    EXPECT_STREQ(slash.Text(), "a/b\\c");
    Path<char, '/'> posix("a\\b");
    posix.JoinPath("c");
    EXPECT_STREQ(posix.Text(), "a\\b/c");
    EXPECT_EQ(Path<char>::Separator, kPathSeparator);  // the build's: the backslash on Windows

    Path<wchar_t, L'\\'> wide(L"C:\\dir\\file.txt", true);
    wide.JoinPath(L"x");
    EXPECT_EQ(std::wstring(wide.Text()), L"C:\\dir\\file\\x");
}

// constinit makes the build fail if the default constructor ever needs run-time code, so the
// global is usable before dynamic initialisation begins.
constinit Path<char> g_constinit_path;

TEST(Path, ConstantInitialisedGlobal) { EXPECT_EQ(g_constinit_path.Count(), 0); }
