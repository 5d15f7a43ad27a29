// The stand-in host on its own: String's encodings, containers, the resources file's form, the
// registrations with their ownership and listing, the Python shim.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dTool.h"
#include "standins/c4d/C4dView.h"

namespace {

// Counts its living instances, so that the registry test can see who deletes a command: 1 while
// the host owns it, 0 after End or after a refused registration.
struct CountedCommand : CommandData {
    static int s_alive;
    CountedCommand() { ++s_alive; }
    ~CountedCommand() override { --s_alive; }
};
int CountedCommand::s_alive = 0;

PythonObject* Answer(PythonObject*, PythonObject*, PythonObject*)
{
    // The static's address serves as a non-null result that is the same on each call. It is no
    // real Python object: callers may compare the pointer but must not use it as one.
    static int s_answer = 42;
    return reinterpret_cast<PythonObject*>(&s_answer);
}

// Methods over the host's parser and results: the strings read, joined by "|".
const char* const kStr[] = {"str", nullptr};
// The null ends the list, which carries no length of its own. Both arguments have the name "str",
// so the script below passes them by position.
const char* const kStrStr[] = {"str", "str", nullptr};
const char* const kNone[] = {nullptr};
PythonObject* One(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    PythonLibrary lib;
    String a;
    // Each "$" reads one string and needs its own output pointer after the name list. On a refused
    // argument the method returns null at once, which the script sees as a TypeError.
    if (!lib.ParseTupleAndKeywords(args, keywords, "$", kStr, &a)) return nullptr;
    return lib.ReturnPyString(a);
}
PythonObject* Two(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    PythonLibrary lib;
    String a, b;
    if (!lib.ParseTupleAndKeywords(args, keywords, "$$", kStrStr, &a, &b)) return nullptr;
    return lib.ReturnPyString(String((a.ToUtf8() + "|" + b.ToUtf8()).c_str()));
}
PythonObject* Nothing(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    PythonLibrary lib;
    // An empty format with an empty name list takes no arguments, so nothing(1) and
    // nothing(str='a') both end here.
    if (!lib.ParseTupleAndKeywords(args, keywords, "", kNone)) return nullptr;
    return lib.ReturnPyNone();
}
PythonObject* Number(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    PythonLibrary lib;
    if (!lib.ParseTupleAndKeywords(args, keywords, "", kNone)) return nullptr;
    return lib.ReturnPyInt(1);
}

}  // namespace

TEST(C4dString, EncodingsAndInvalidBytes)
{
    const String s("Bo\xC3\xAEte \xE2\x82\xAC");  // "Boîte €"
    EXPECT_EQ(s.GetLength(), 7);
    // Five ASCII characters, two bytes for the accented letter and three for the euro sign make
    // 10; the terminator is not counted, so a buffer needs 11.
    EXPECT_EQ(s.GetCStringLen(STRINGENCODING_UTF8), 10);
    EXPECT_EQ(s.GetCStringLen(STRINGENCODING_8BIT), 7);
    char buf[16];
    s.GetCString(buf, sizeof buf, STRINGENCODING_7BIT);
    EXPECT_STREQ(buf, "Bo?te ?");
    s.GetCString(buf, sizeof buf, STRINGENCODING_8BIT);
    // The accented letter has a one-byte form, 0xEE, but the euro sign has none and becomes a
    // question mark, as both do in 7 bits.
    EXPECT_STREQ(buf, "Bo\xEEte ?");
    s.GetCString(buf, sizeof buf, STRINGENCODING_UTF8);
    EXPECT_STREQ(buf, "Bo\xC3\xAEte \xE2\x82\xAC");
    // A UTF-8 sequence is never cut: 9 bytes do not fit the euro sign.
    s.GetCString(buf, 10, STRINGENCODING_UTF8);
    // Seven bytes are kept. With the euro sign the text would need 10 bytes and a terminator, one
    // more than the buffer size given.
    EXPECT_STREQ(buf, "Bo\xC3\xAEte ");
    s.GetCString(buf, 0, STRINGENCODING_UTF8);  // nothing written
    // Invalid, overlong, surrogate and cut-off bytes each become U+FFFD.
    const String bad(
        "\xFF"
        "a\xC0\xAF"
        "b\xED\xA0\x80"
        "c\xE2\x82",
        11, STRINGENCODING_UTF8);
    // Replacement goes by byte, not by sequence: the eight bad bytes (1, 2, 3 and 2) give eight
    // U+FFFD, and the letters between them survive.
    EXPECT_EQ(bad.ToUtf8(),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "c\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(String("\xEE", 1, STRINGENCODING_8BIT).ToUtf8(), "\xC3\xAE");
    EXPECT_EQ(String(nullptr).GetLength(), 0);
    EXPECT_EQ((String("a") + String("b")).ToUtf8(), "ab");
}

TEST(C4dContainer, ValuesByIdOfFourKinds)
{
    BaseContainer bc(7);
    bc.SetInt32(1, 5);
    bc.SetFloat(2, 2.5);
    bc.SetString(3, "x");
    BaseContainer sub;
    sub.SetInt32(9, -1);
    bc.SetContainer(4, sub);
    // Id 1 is set a second time: the value is replaced in its entry, so the count below stays 4.
    bc.SetInt32(1, 6);
    EXPECT_EQ(bc.GetId(), 7);
    EXPECT_EQ(bc.GetCount(), 4);
    EXPECT_EQ(bc.GetInt32(1), 6);
    EXPECT_EQ(bc.GetFloat(2), 2.5);
    EXPECT_EQ(bc.GetString(3).ToUtf8(), "x");
    ASSERT_NE(bc.GetDataPointer(4)->GetContainer(), nullptr);
    EXPECT_EQ(bc.GetDataPointer(4)->GetContainer()->GetInt32(9), -1);
    EXPECT_EQ(bc.GetInt32(2, 3), 3);  // another type: the default
    EXPECT_EQ(bc.GetDataPointer(5), nullptr);
    const BaseContainer copy = bc;
    EXPECT_EQ(copy.GetDataPointer(4)->GetContainer()->GetInt32(9), -1);
}

TEST(C4dContainer, BoolsVectorsMemoryAndLinks)
{
    C4dHost host;
    // The baseline is taken before the document and the material exist, yet it is expected again
    // after the block while both are still alive. It therefore measures the containers' buffers,
    // not those two objects.
    const long live = C4dHost::LiveAllocations();
    BaseDocument* doc = BaseDocument::Alloc();
    Material* mat = Material::Alloc();
    doc->InsertMaterial(mat);
    {
        BaseContainer bc;
        bc.SetBool(1, true);
        bc.SetVector(2, Vector{1, 2, 3});
        // The container takes this buffer over, so it comes from the host's counted allocator and
        // must not be freed here.
        void* mem = C4dHostAlloc(3);
        std::memcpy(mem, "abc", 3);
        bc.SetMemory(3, mem, 3);  // taken over
        bc.SetLink(4, mat);
        bc.SetLink(5, nullptr);
        EXPECT_TRUE(bc.GetBool(1));
        EXPECT_TRUE(bc.GetBool(9, true));
        EXPECT_FALSE(bc.GetBool(2));  // another kind: the default
        EXPECT_EQ(bc.GetVector(2).z, 3.0);
        EXPECT_EQ(bc.GetVector(1, Vector{7, 7, 7}).x, 7.0);
        // Starts at -1 to show that the size is written in both cases: 3 for the buffer, 0 where
        // the entry is of another kind.
        Int64 n = -1;
        EXPECT_EQ(bc.GetMemory(3, n), mem);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(bc.GetMemory(1, n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(bc.GetMaterialLink(4, doc), mat);
        // The link resolves without a document too; the document is no precondition for reading
        // it.
        EXPECT_EQ(bc.GetMaterialLink(4, nullptr), mat);
        EXPECT_EQ(bc.GetMaterialLink(5, doc), nullptr);
        EXPECT_EQ(bc.GetLink(4, doc, Obase), nullptr);  // not an object
        // Entries in the order first set.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(bc.GetIndexId(i), i + 1);
        EXPECT_EQ(bc.GetIndexId(5), -1);
        EXPECT_EQ(bc.GetIndexData(-1), nullptr);

        // A copy copies the buffer; the sub-container moved in keeps its entries.
        const BaseContainer copy = bc;
        Int64 m = 0;
        const void* other = copy.GetMemory(3, m);
        ASSERT_NE(other, nullptr);
        // Two containers holding one pointer would free it twice, so the copy needs a buffer of
        // its own with the same bytes.
        EXPECT_NE(other, mem);
        EXPECT_EQ(std::memcmp(other, "abc", 3), 0);
        BaseContainer outer;
        // The copy was made before this line, because bc is moved from here on and its entries
        // must be read through outer. The unchanged pointer below shows that the move did not
        // duplicate the buffer.
        outer.SetContainer(8, std::move(bc));
        ASSERT_NE(outer.GetContainerInstance(8), nullptr);
        EXPECT_EQ(outer.GetContainerInstance(8)->GetMemory(3, m), mem);
        EXPECT_EQ(outer.GetContainerInstance(1), nullptr);
        // An entry set again frees its buffer.
        outer.GetContainerInstance(8)->SetMemory(3, C4dHostAlloc(1), 1);
    }
    // Covers three buffers: the original one replaced in outer, the one byte that replaced it, and
    // the copy's own.
    EXPECT_EQ(C4dHost::LiveAllocations(), live);
    // A freed material's link reads null.
    BaseContainer bc;
    bc.SetLink(1, mat);
    BaseMaterial* freed = mat;
    BaseMaterial::Free(freed);
    // The document is still alive and passed in, so the null comes from the freed material alone.
    // A link kept as a bare pointer would dangle here.
    EXPECT_EQ(bc.GetMaterialLink(1, doc), nullptr);
    BaseDocument::Free(doc);
}

TEST(C4dDialog, NumberFieldsAndFailingReads)
{
    C4dHost host;
    SubDialog d;
    d.AddEditNumberArrows(10, 57, 70, 0);
    Float f = 0;
    EXPECT_FALSE(d.GetFloat(10, f));  // never set
    EXPECT_TRUE(d.SetFloat(10, 0.5, -1, 1, 0.1, 0x66726561, 0, 0, false, false));
    // No gadget 11 was added, so there is nothing to set.
    EXPECT_FALSE(d.SetFloat(11, 0.5, -1, 1, 0.1, 0, 0, 0, false, false));
    EXPECT_TRUE(d.GetFloat(10, f));
    EXPECT_EQ(f, 0.5);
    EXPECT_EQ(d.Number(10)->format, 0x66726561);
    EXPECT_EQ(d.Layout()[0].kind, GeModalDialog::kEditNumber);
    d.AddEditNumberArrows(12, 57);
    EXPECT_TRUE(d.SetInt32(12, 4, -5, 5, 1, false, -5, 5));
    Int32 i = 0;
    EXPECT_TRUE(d.GetInt32(12, i));
    EXPECT_EQ(i, 4);
    // The last two arguments are the slider's range; the record keeps it as floating point for
    // integer fields too.
    EXPECT_EQ(d.Number(12)->sliderMax, 5.0);
    // Both fields hold values, 0.5 and 4, and only the switch makes their reads fail. The outputs
    // must then keep the 9 they had, so callers can preset a fallback.
    host.failGadgetReads = {10, 12};
    f = 9;
    i = 9;
    EXPECT_FALSE(d.GetFloat(10, f));
    EXPECT_FALSE(d.GetInt32(12, i));
    EXPECT_EQ(f, 9.0);
    EXPECT_EQ(i, 9);
}

TEST(C4dResources, TheFilesFormByLine)
{
    // The literal is split after \xA9 because a hex escape takes in all hex digits that follow,
    // and the "e" of "er" is one. Four entries result: lines with a letter before the id, no tab,
    // no id, or an id above 2147483647 are dropped, and so is the second 1000.
    const std::string text =
        "1000\tBox\n1001\tCr\xC3\xA9"
        "er\r\n"
        "x1002\tno\n1003 no tab\n\t1004\n"
        "12345678901\ttoo long\n2147483647\tlast\n2147483648\tover\n1000\tsecond\n1005\t";
    const auto s = C4dHost::ParseStrings(text.data(), text.size());
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.at(1000), "Box");  // the first of an id holds
    EXPECT_EQ(s.at(1001),
              "Cr\xC3\xA9"
              "er");
    EXPECT_EQ(s.at(2147483647), "last");
    // A tab with nothing after it, at the end of the text without a line break, still makes an
    // entry with an empty value.
    EXPECT_EQ(s.at(1005), "");
    EXPECT_TRUE(C4dHost::ParseStrings(nullptr, 0).empty());

    C4dHost host;
    host.SetStringFileText(text);
    // Entries set on the host win over the file's text for the same id, so 1001 no longer reads
    // its line.
    host.strings[1001] = "over the file";
    EXPECT_EQ(GeLoadString(1000).ToUtf8(), "Box");
    EXPECT_EQ(GeLoadString(1001).ToUtf8(), "over the file");
    EXPECT_EQ(GeLoadString(1002).ToUtf8(), "");  // missing: empty
    // The failed lookup of 1002 is logged like the others.
    EXPECT_EQ(host.loadStringCalls, (std::vector<int>{1000, 1001, 1002}));
}

TEST(C4dRegistry, RegistrationsListedAndOwned)
{
    {
        C4dHost host;
        EXPECT_TRUE(RegisterCommandPlugin(5, "Cmd", 0, AutoBitmap("a.png"), "help", NewHostObj<CountedCommand>()));
        // Makes the next registration fail. The object passed to it is freed all the same, or the
        // allocation count at the end of the test would not be 0.
        host.failGui = true;
        struct Gui : CustomGuiData {
            Int32 GetId() override { return 77; }
            CDialog* Alloc(const BaseContainer&) override { return nullptr; }
            void Free(CDialog*, void*) override {}
            const char* GetResourceSym() override { return "G"; }
            const void* GetProperties() override { return nullptr; }
            Int32 GetResourceDataType(Int32*&) override { return 0; }
        };
        EXPECT_FALSE(RegisterCustomGuiPlugin("G", 0, NewHostObj<Gui>()));
        CustomGuiLib lib{};
        FillBaseCustomGui(lib);
        EXPECT_TRUE(InstallLibrary(9, &lib, 3, 520));
        // An id already taken is refused and the first entry stays: the listing below still ends
        // in 520, not 521.
        EXPECT_FALSE(InstallLibrary(9, &lib, 3, 521));
        EXPECT_EQ(CountedCommand::s_alive, 1);
        // Two rows only: neither the refused dialog element nor the second library left one.
        EXPECT_EQ(host.Listing(),
                  "0\tcommand\t5\tCmd\t0x00000000\ta.png\thelp\t\t0\t0\t0\n"
                  "1\tlibrary\t9\t\t0x00000000\t\t\t\t0\t3\t520\n");
        EXPECT_EQ(host.Find(C4dHost::kGui, 77), nullptr);
        host.End();  // no module: the owned objects go
        EXPECT_EQ(CountedCommand::s_alive, 0);
        // The row outlives End, but its pointer is cleared, so the registry does not lead to a
        // deleted command.
        EXPECT_EQ(host.Registry()[0].object, nullptr);
    }
    // Without a host the object is freed and nothing registers.
    EXPECT_EQ(C4dHost::Current(), nullptr);
    // Ownership passes with the call even when it returns false; a caller that deleted the command
    // afterwards would free it twice.
    EXPECT_FALSE(RegisterCommandPlugin(6, "Cmd", 0, nullptr, "", NewHostObj<CountedCommand>()));
    EXPECT_EQ(CountedCommand::s_alive, 0);
    EXPECT_EQ(C4dHost::LiveAllocations(), 0);
}

TEST(C4dPython, ModulesOfMethodsUpToTheTerminator)
{
    C4dHost host;
    PythonMethodArray* methods = NewHostObj<PythonMethodArray>();
    // One method needs two slots. InitModule gets only a pointer to the first, so the last slot,
    // with an empty name and no function, marks the end; without it the read would run past the
    // array.
    ASSERT_TRUE(methods->Resize(2));
    (*methods)[0].Init("answer", &Answer, 2, "");
    (*methods)[1].Init(String(), nullptr, 0, String());
    PythonLibrary library;
    EXPECT_TRUE(library.InitModule("kaldo", methods->GetFirst(), "doc"));
    EXPECT_TRUE(library.InitModule("kaldo", methods->GetFirst(), "doc 2"));  // replaced
    ASSERT_EQ(host.modules.size(), 1u);
    EXPECT_EQ(host.modules[0].doc, "doc 2");
    ASSERT_EQ(host.modules[0].methods.size(), 1u);
    EXPECT_EQ(host.CallPython("kaldo", "answer"), Answer(nullptr, nullptr, nullptr));
    EXPECT_EQ(host.CallPython("kaldo", "none"), nullptr);
    EXPECT_EQ(host.CallPython("other", "answer"), nullptr);
    host.failPythonModule = true;
    EXPECT_FALSE(library.InitModule("x", methods->GetFirst(), ""));
    // InitModule does not take the array over: the caller frees it, and the count is 0 while the
    // host still exists.
    DeleteHostObj(methods);
    EXPECT_EQ(C4dHost::LiveAllocations(), 0);
}

TEST(C4dLoad, RefusesWhatIsNoPlugin)
{
    C4dHost host;
    std::string error;
    EXPECT_FALSE(host.Load("/no/such/module.so", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(host.IsLoaded());
    EXPECT_FALSE(host.Start());
    EXPECT_FALSE(host.Message(0));
    // Ending without a loaded module must simply return.
    host.End();
}

namespace {
// A dialog with an edit text and the two buttons; closing is allowed once asked twice.
class TwoButtons : public GeModalDialog {
public:
    Bool CreateLayout() override
    {
        SetTitle(String("T"));
        GroupBegin(10, BFH_SCALEFIT, 1, 0, String(), 0);
        AddEditText(11, BFH_SCALEFIT);
        AddButton(1, 0, 0, 0, String("Ok"));
        AddButton(2, 0, 0, 0, String("Cancel"));
        AddButton(3, 0, 0, 0, String("Other"));
        GroupEnd();
        return true;
    }
    Bool Command(Int32 id, const BaseContainer&) override
    {
        // The text is fetched while the dialog is still open, so the caller can read the member
        // after Open returns.
        if (id == 1) GetString(11, text);
        return true;
    }
    // The first request is refused and the second granted. In the script the close step uses up
    // the first, and pressing Ok makes the second.
    Bool AskClose() override { return ++asked >= 2; }
    String text;
    int asked = 0;
};

// Leaves its group open while returning GroupBegin's own result, so the refusal comes from the
// balance of groups, not from a layout that reports failure.
class Unbalanced : public GeModalDialog {
public:
    Bool CreateLayout() override { return GroupBegin(1, 0, 1, 0, String(), 0); }
};
}  // namespace

TEST(C4dDialogs, TheModalRunnerPlaysItsScript)
{
    C4dHost host;
    using Step = C4dHost::DialogStep;
    // A refused close keeps the dialog open; an unknown id, a text into a button and a press of
    // the edit text do nothing; Ok then closes.
    host.dialogScripts.push_back({{Step::kSetText, 11, String("typed")},
                                  {Step::kClose, 0, String()},
                                  {Step::kSetText, 1, String("into a button")},
                                  {Step::kPress, 11, String()},
                                  {Step::kPress, 99, String()},
                                  {Step::kPress, 3, String()},
                                  {Step::kPress, 1, String()},
                                  {Step::kSetText, 11, String("after the close")}});
    TwoButtons d;
    EXPECT_TRUE(d.Open(-1, -1, 0, 0, false));
    EXPECT_EQ(d.text.ToUtf8(), "typed");
    EXPECT_EQ(d.asked, 2);
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_TRUE(host.dialogs[0].closed);
    // Only buttons reach Command: the presses of the edit text 11 and of the unknown 99 are
    // missing here.
    EXPECT_EQ(host.dialogs[0].commands, (std::vector<int>{3, 1}));
    EXPECT_EQ(host.dialogs[0].title, "T");
    // The end of the group is an entry too: group, edit text, three buttons, end. Index 3 is thus
    // the second button.
    EXPECT_EQ(host.dialogs[0].layout.size(), 6u);
    EXPECT_EQ(host.dialogs[0].layout[3].text.ToUtf8(), "Cancel");

    // No script: closed at once without a command.
    TwoButtons e;
    EXPECT_TRUE(e.Open(-1, -1, 0, 0, false));
    // Open still returned true: this flag tells whether a script step closed the dialog, not
    // whether it was shown.
    EXPECT_FALSE(host.dialogs[1].closed);
    EXPECT_TRUE(host.dialogs[1].commands.empty());

    // A layout with a group left open is not shown.
    Unbalanced u;
    EXPECT_FALSE(u.Open(0, 0, 0, 0, true));
    // The refused dialog leaves a record as well, so a count of records is no count of dialogs
    // shown.
    EXPECT_EQ(host.dialogs.size(), 3u);
}

TEST(C4dDialogs, BoxesSelectionUnitsAndVersionWithoutAHostOrScript)
{
    {
        C4dHost host;
        MessageDialog(String("m"));
        EXPECT_EQ(QuestionDialog(String("q")), -1);  // nothing scripted: closed
        Filename f(String("/kept"));
        EXPECT_FALSE(f.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_LOAD, String("t"), String("dxf")));
        // A selection that returns false leaves the earlier path in place.
        EXPECT_EQ(f.GetString().ToUtf8(), "/kept");
        ASSERT_EQ(host.fileSelections.size(), 1u);
        EXPECT_EQ(host.fileSelections[0].forceSuffix, "dxf");
        EXPECT_EQ(host.messages, std::vector<std::string>{"m"});
        host.unitScale = 2.0;
        host.unitDocument = 77;
        UnitScaleData* data = UnitScaleData::Alloc();
        ASSERT_NE(data, nullptr);
        Float scale = 0;
        DOCUMENT_UNIT unit = DOCUMENT_UNIT_M;
        data->GetUnitScale(scale, unit);
        EXPECT_EQ(scale, 2.0);
        // The host's number is handed through the enum as it is, hence the comparison as an
        // integer. Both outputs start at other values to show that they are written.
        EXPECT_EQ(int(unit), 77);
        EXPECT_EQ(C4dHost::LiveUnitScaleRecords(), 1);
        UnitScaleData::Free(data);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(C4dHost::LiveUnitScaleRecords(), 0);
        EXPECT_EQ(GetC4DVersion(), 18057);
    }
    // The host is gone: nothing current answers.
    EXPECT_EQ(GetC4DVersion(), 0);
    // The same -1 as from a host with no scripted answer, so the result does not tell the two
    // cases apart.
    EXPECT_EQ(QuestionDialog(String("q")), -1);
}

TEST(C4dString, CharactersWithoutAUtf8Form)
{
    const String s = String::FromCharacters(U"a\xD800");
    // A lone surrogate has no UTF-8 form, so the length is -1 and not a size; code that allocates
    // from it has to check the sign first.
    EXPECT_EQ(s.GetCStringLen(STRINGENCODING_UTF8), -1);
    // Filled beforehand so that the empty string read below proves a terminator was written.
    char buf[8] = "xxxxxxx";
    s.GetCString(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    // Unlike GetCString, this conversion does not give up: it replaces the character by U+FFFD.
    EXPECT_EQ(s.ToUtf8(), "a\xEF\xBF\xBD");
    EXPECT_EQ(s.GetCStringLen(STRINGENCODING_7BIT), 2);
}

TEST(C4dPython, EmbeddedModuleParserResultsAndRunner)
{
    ASSERT_TRUE(C4dHost::StartPython());
    C4dHost host;
    PythonMethodArray* methods = NewHostObj<PythonMethodArray>();
    ASSERT_TRUE(methods->Resize(5));
    (*methods)[0].Init("one", &One, PYFN_FLAGS_KEYWORDS, "");
    (*methods)[1].Init("two", &Two, PYFN_FLAGS_KEYWORDS, "");
    (*methods)[2].Init("nothing", &Nothing, PYFN_FLAGS_KEYWORDS, "");
    (*methods)[3].Init("number", &Number, PYFN_FLAGS_KEYWORDS, "");
    (*methods)[4].Init(String(), nullptr, 0, String());
    PythonLibrary library;
    ASSERT_TRUE(library.InitModule("shim", methods->GetFirst(), "Extend"));
    DeleteHostObj(methods);  // the host keeps its own copy

    struct Case {
        const char* script;
        const char* error;  // "" when it runs
        const char* r;      // str(r) afterwards
    };
    const Case cases[] = {
        {"import shim, sys\nr = [m for m in dir(shim) if not m.startswith('_')], shim.__doc__, 'shim' in sys.modules",
         "", "(['nothing', 'number', 'one', 'two'], 'Extend', True)"},
        {"import shim\nr = shim.one('x\\u00e9')", "", "x\xC3\xA9"},
        {"import shim\nr = shim.one(str='k')", "", "k"},
        {"import shim\nr = shim.one('\\udc80')", "", "?"},  // a lone surrogate through UTF-8
        {"import shim\nr = shim.two('a', 'b')", "", "a|b"},
        {"import shim\nr = shim.nothing(), shim.number(), type(shim.number()).__name__", "", "(None, 1, 'int')"},
        {"import shim\nr = shim.one()", "TypeError: ", ""},
        {"import shim\nr = shim.one('a', 'b')", "TypeError: ", ""},
        {"import shim\nr = shim.one(b'a')", "TypeError: ", ""},
        {"import shim\nr = shim.one(1)", "TypeError: ", ""},
        {"import shim\nr = shim.one(text='a')", "TypeError: ", ""},
        {"import shim\nr = shim.one('a', str='b')", "TypeError: ", ""},
        {"import shim\nr = shim.nothing(1)", "TypeError: ", ""},
        {"import shim\nr = shim.nothing(str='a')", "TypeError: ", ""},
        {"r = 1 +", "SyntaxError: ", ""},
    };
    for (const Case& c : cases) {
        // Leaves the run of this case alone at index 0.
        host.scriptRuns.clear();
        EXPECT_EQ(host.RunPython(c.script), c.error[0] == 0) << c.script;
        ASSERT_EQ(host.scriptRuns.size(), 1u);
        const C4dHost::ScriptRun& run = host.scriptRuns[0];
        EXPECT_EQ(run.name, "c4dhost");
        // Compares the start only, the exception's type; the size check after it makes sure that a
        // message follows. For a case that runs, the prefix is empty and matches anything, so the
        // result of RunPython carries the check.
        EXPECT_EQ(run.error.substr(0, std::strlen(c.error)), c.error) << c.script << ": " << run.error;
        if (c.error[0]) {
            EXPECT_GT(run.error.size(), std::strlen(c.error)) << c.script;
        }
        const auto r = run.globals.find("r");
        // A script that fails never gets to assign r, so its absence counts as the empty string
        // the table expects.
        EXPECT_EQ(r == run.globals.end() ? "" : r->second, c.r) << c.script;
    }
    // Each run has fresh globals.
    ASSERT_TRUE(host.RunPython("g = 5"));
    // The g of the run before must not be visible; shared globals would make this succeed.
    EXPECT_FALSE(host.RunPython("h = g"));
    EXPECT_EQ(host.scriptRuns.back().error, "NameError: name 'g' is not defined");
    // A flag value the host does not take refuses the module; the module goes with its library.
    PythonMethodData other[2];
    other[0].Init("f", &One, 1, "");
    EXPECT_FALSE(library.InitModule("other", other, ""));
    host.Unload();
    EXPECT_FALSE(host.RunPython("import shim"));
    // Without a runner's Init nothing runs.
    PythonScriptRunner* runner = PythonScriptRunner::Alloc();
    ASSERT_NE(runner, nullptr);
    EXPECT_FALSE(runner->Run(String("x = 1")));
    PythonScriptRunner::Free(runner);
    EXPECT_EQ(runner, nullptr);
}

// A texture's record shares the clip map's pixels: drawing on afterwards, a new Init and the
// map's end leave the recorded pixels as they were drawn.
TEST(C4dView, RecordedTextureKeepsItsPixels)
{
    BaseDraw bd;
    GeClipMap* map = GeClipMap::Alloc();
    ASSERT_TRUE(map->Init(3, 2, 32));
    map->SetColor(10, 20, 30, 255);
    map->FillRect(0, 0, 3, 2);
    const Vector quad[4] = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}};
    bd.DrawTexture(map->GetBitmap(), quad, nullptr, nullptr, nullptr, 4, DRAW_ALPHA_NORMAL, 0);
    map->SetColor(1, 2, 3, 4);
    map->FillRect(0, 0, 1, 1);
    ASSERT_EQ(bd.calls.size(), 1u);
    const DrawCall& c = bd.calls[0];
    ASSERT_EQ(c.rgba.size(), 24u);
    // Each pixel sums to 10 + 20 + 30 = 60. Had the record followed the later drawing, the first
    // would give 1 + 2 + 3 = 6.
    for (std::size_t i = 0; i < 24; i += 4) EXPECT_EQ(c.rgba[i] + c.rgba[i + 1] + c.rgba[i + 2], 60) << i;
    EXPECT_EQ(map->GetBitmap()->Rgba()[0], 1);
    // Byte 4 starts the second pixel, so the later fill changed one pixel of the map itself and
    // the record is a state of its own.
    EXPECT_EQ(map->GetBitmap()->Rgba()[4], 10);
    ASSERT_TRUE(map->Init(3, 2, 32));
    // A new Init of the same size clears the pixels instead of keeping the old ones.
    EXPECT_EQ(map->GetBitmap()->Rgba()[0], 0);
    GeClipMap::Free(map);
    // Read after the map is gone: the record must hold the pixels itself. c stays valid because
    // nothing was drawn into bd since it was taken.
    EXPECT_EQ(c.rgba[0], 10);
    EXPECT_EQ(c.rgba[23], 255);
}
