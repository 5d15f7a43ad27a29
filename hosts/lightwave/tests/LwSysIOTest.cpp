// LwSysIO over the headless Modeler's scripted services: messages, requesters, the text dialog,
// the colour picker, paths, versions and names; one request per call, a missing service.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/foundation/Language.h"
#include "hosts/lightwave/LwSysIO.h"
#include "standins/lightwave/LwHost.h"
#include "testing/host/TestSysIO.h"

namespace {
// Fixture for every test in the suite. Members are built in declaration order and destroyed in
// reverse, so the temporary home exists before the host and outlives it. m_io is borrowed from sys
// and is not deleted here.
class LwSysIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function handed to SetGlobalFunc carries no host argument, so the host whose scripts
        // and logs it should use has to be made current first.
        m_host.MakeCurrent();
        SetGlobalFunc(&LwHost::Global);
        // The cast proves that sys hands out the LightWave implementation. With any other type the
        // result is null, and a fatal failure in SetUp keeps the test body from running with a
        // null m_io.
        m_io = dynamic_cast<LwSysIO*>(sys.ObjDefer());
        ASSERT_NE(m_io, nullptr);
    }
    // The global function outlives the fixture unless it is cleared, and m_host is destroyed right
    // after this, so a later lookup must not find it.
    void TearDown() override { SetGlobalFunc(nullptr); }

    // The one request a call made.
    void ExpectOneRequest(const char* name)
    {
        // The assertion guards the [0] below. It leaves only this helper: the calling test goes
        // on, and the logs are then not cleared.
        ASSERT_EQ(m_host.Requests().size(), 1u) << name;
        EXPECT_EQ(m_host.Requests()[0].name, name);
        EXPECT_EQ(m_host.Requests()[0].useMode, 0);
        // Clearing here lets a test call the helper after each request and count from zero every
        // time.
        m_host.ClearLogs();
    }

    TempHome m_home;
    LwHost m_host;
    LwSysIO* m_io = nullptr;
};
}  // namespace

TEST_F(LwSysIOTest, MessagesGoToTheHostsBoxes)
{
    m_io->MessageInfo("i", "i2");
    m_io->MessageWarning("w", nullptr);
    m_io->MessageError("e", "e2");
    // The scripted answer is read when the box is shown, so it is set before each MessageOkCancel
    // call.
    m_host.okCancelAnswer = 1;
    EXPECT_EQ(m_io->MessageOkCancel("q", "q2"), 1);
    m_host.okCancelAnswer = 0;
    EXPECT_EQ(m_io->MessageOkCancel("r", ""), 0);
    // The log holds the boxes in call order, so the indexes below match the five calls above.
    const auto& m = m_host.Messages();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].kind, LwHost::Info);
    EXPECT_EQ(m[0].text + "|" + m[0].text2, "i|i2");
    EXPECT_EQ(m[1].kind, LwHost::Warning);
    // A null second line reaches the host as an empty text, which gives "w|" with nothing after
    // the bar.
    EXPECT_EQ(m[1].text + "|" + m[1].text2, "w|");
    EXPECT_EQ(m[2].kind, LwHost::Error);
    EXPECT_EQ(m[2].text + "|" + m[2].text2, "e|e2");
    EXPECT_EQ(m[3].kind, LwHost::OkCancel);
    EXPECT_EQ(m[3].title, "KALDO");
    EXPECT_EQ(m[3].text + "|" + m[3].text2, "q|q2");
    EXPECT_EQ(m[4].title, "KALDO");
}

TEST_F(LwSysIOTest, RequestersByType)
{
    // One row per requester: type and baseName are what the host must receive, and call hides
    // which of the three dialogs is used.
    struct Case {
        const char* what;
        int type;
        const char* baseName;
        std::function<bool(LwSysIO&, Path<char>&)> call;
    };
    const Case cases[] = {
        {"open a 3D shape", kLwFileReqLoad, "s3d",
         [](LwSysIO& io, Path<char>& p) { return io.OpenFileDialog(p, "Open", FileFilter_Shape3D); }},
        {"save any file", kLwFileReqSave, "",
         [](LwSysIO& io, Path<char>& p) { return io.SaveFileDialog(p, "Save", FileFilter_All); }},
        {"a folder", kLwFileReqDir, "", [](LwSysIO& io, Path<char>& p) { return io.SelectFolderDialog(p, "Pick"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Path<char> path("/old/place");
        // Answers are queued and each dialog takes one, so the answer has to be pushed before the
        // call.
        m_host.fileAnswers.push_back({true, "/chosen/name.s3d"});
        EXPECT_TRUE(c.call(*m_io, path));
        EXPECT_STREQ(path.Text(), "/chosen/name.s3d");
        ASSERT_EQ(m_host.fileRequests.size(), 1u);
        const LwHost::FileRequest& r = m_host.fileRequests[0];
        EXPECT_EQ(r.version, 3);
        EXPECT_EQ(r.reqType, c.type);
        // The length handed over counts the terminator: 260 bytes leave room for 259 characters,
        // the limit the next test checks.
        EXPECT_EQ(r.bufLen, 260);
        EXPECT_EQ(r.fileType, "");
        EXPECT_EQ(r.baseName, c.baseName);
        ExpectOneRequest(kLwFileActivateName);

        // Cancelled: the path stays.
        m_host.fileAnswers.push_back({false, ""});
        EXPECT_FALSE(c.call(*m_io, path));
        // The path still holds the choice of the first call. A cancel that emptied it, or that put
        // the old start value back, would fail here.
        EXPECT_STREQ(path.Text(), "/chosen/name.s3d");
        ExpectOneRequest(kLwFileActivateName);

        // No requester: false, the path stays.
        m_host.Withdraw(kLwFileActivateName);
        EXPECT_FALSE(c.call(*m_io, path));
        EXPECT_STREQ(path.Text(), "/chosen/name.s3d");
        // A withdrawn service is still asked for once. The lookup is logged even though it finds
        // nothing, and there is no second try.
        ExpectOneRequest(kLwFileActivateName);
        // The withdrawal lasts until it is undone, so without this the next row would find no
        // requester.
        m_host.OfferAll();
        m_host.ClearLogs();
    }
}

TEST_F(LwSysIOTest, RequesterNameIsCutToTheBuffer)
{
    // A long name, and a host that fills the whole buffer without a terminator: at most 259
    // bytes are read either way.
    for (bool unterminated : {false, true}) {
        Path<char> path;
        // 300 characters are more than the 260-byte buffer holds. In the second round the buffer
        // comes back full with no zero in it, so the reader has to set its own end.
        m_host.fileAnswers.push_back({true, std::string(300, 'n'), unterminated});
        EXPECT_TRUE(m_io->OpenFileDialog(path, "Open", FileFilter_All));
        // 260 bytes less one for the terminator leaves 259; the rest of the name is dropped and
        // the call still succeeds.
        EXPECT_EQ(path.Length(), 259);
        EXPECT_EQ(std::string(path.Text()), std::string(259, 'n'));
    }
}

TEST_F(LwSysIOTest, TextDialogCopiesAndRefusesTooLongTexts)
{
    // tooLong separates the two ways of getting no text: a cancel is silent, while a refused text
    // also shows an error.
    struct Case {
        const char* what;
        LwHost::TextAnswer answer;
        int resultLength;  // -1: no text
        bool tooLong;
    };
    // The limit lies between rows two and three: 260 characters come back whole, 261 are refused
    // outright and not cut, unlike the file requester's names.
    const Case cases[] = {
        {"typed", {true, "abc"}, 3, false},
        {"260 characters", {true, std::string(260, 'x')}, 260, false},
        {"261 characters", {true, std::string(261, 'x')}, -1, true},
        {"cancelled", {false, "ignored"}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This also resets the panel counters, which is why each round can expect exactly one
        // panel created and one destroyed.
        m_host.ClearLogs();
        m_host.textAnswers.push_back(c.answer);
        const DynamicString<char> got = m_io->GetStringDialog("start");
        // No text is recognised by Count() being 0; a returned text is measured by Length().
        if (c.resultLength < 0) {
            EXPECT_EQ(got.Count(), 0);
        } else {
            EXPECT_EQ(got.Length(), c.resultLength);
            EXPECT_EQ(std::string(got.Text()), c.answer.typed);
        }
        EXPECT_EQ(m_host.panelsCreated, 1);
        // The panel has to be destroyed on each way out, the cancelled and the too long one
        // included.
        EXPECT_EQ(m_host.panelsDestroyed, 1);
        ASSERT_EQ(m_host.textDialogs.size(), 1u);
        const LwHost::TextDialog& d = m_host.textDialogs[0];
        EXPECT_EQ(d.panelType, 2);
        EXPECT_EQ(d.label, "name");
        EXPECT_EQ(d.ctrlClass, "string");
        EXPECT_EQ(d.dataType, "string");
        EXPECT_EQ(d.initial, "start");
        if (c.tooLong) {
            ASSERT_EQ(m_host.Messages().size(), 1u);
            EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
            EXPECT_EQ(m_host.Messages()[0].text, "Too long name!");
            EXPECT_EQ(m_host.Messages()[0].text2, "");
        } else {
            EXPECT_TRUE(m_host.Messages().empty());
        }
    }
    m_host.ClearLogs();
    // Without the panel service the call ends after the single failed lookup and returns no text.
    m_host.Withdraw(kLwXPanelName);
    EXPECT_EQ(m_io->GetStringDialog("start").Count(), 0);
    ExpectOneRequest(kLwXPanelName);
}

TEST_F(LwSysIOTest, ColourPickerGivesZeroAlphaAndZerosForCancel)
{
    // The first two values of an answer are the picker's result code, where 1 means failure, and
    // the confirmed flag. The colour counts only for the pair 0 and 1.
    struct Case {
        const char* what;
        LwHost::ColorAnswer answer;
        ColorVec<float> expected;
    };
    const Case cases[] = {
        {"picked", {0, 1, 0.25f, 0.5f, 0.75f}, {0.25f, 0.5f, 0.75f, 0}},
        {"cancelled", {0, 0, 0.25f, 0.5f, 0.75f}, {0, 0, 0, 0}},
        {"picker failed", {1, 1, 0.25f, 0.5f, 0.75f}, {0, 0, 0, 0}},
        // A confirmed black is all zeros too: it reads as a cancel.
        {"black", {0, 1, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.ClearLogs();
        m_host.colorAnswers.push_back(c.answer);
        // The start colour has alpha 1, yet every result has alpha 0: the alpha passed in is not
        // carried through.
        const ColorVec<float> got = m_io->ColorDialog(ColorVec<float>(0.1f, 0.2f, 0.3f, 1), "Colour");
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.z, c.expected.z);
        EXPECT_EQ(got.w, 0.0f);
        ASSERT_EQ(m_host.colorRequests.size(), 1u);
        EXPECT_EQ(m_host.colorRequests[0].version, 4);
        EXPECT_EQ(m_host.colorRequests[0].title, "Colour");
        EXPECT_EQ(m_host.colorRequests[0].red, 0.1f);
        EXPECT_EQ(m_host.colorRequests[0].green, 0.2f);
        EXPECT_EQ(m_host.colorRequests[0].blue, 0.3f);
        ExpectOneRequest(kLwColorActivateName);
    }
    // A missing picker gives the same four zeros as a cancel, so a caller cannot tell the two
    // apart.
    m_host.Withdraw(kLwColorActivateName);
    const ColorVec<float> none = m_io->ColorDialog(ColorVec<float>(0.1f, 0.2f, 0.3f, 1), "Colour");
    EXPECT_EQ(none.x + none.y + none.z + none.w, 0.0f);
}

TEST_F(LwSysIOTest, EveryCallAsksItsServiceOnce)
{
    struct Case {
        const char* service;
        std::function<void(LwSysIO&)> call;
    };
    const Case cases[] = {
        {kLwMessageFuncsName, [](LwSysIO& io) { io.MessageInfo("a", "b"); }},
        {kLwMessageFuncsName, [](LwSysIO& io) { io.MessageWarning("a", "b"); }},
        {kLwMessageFuncsName, [](LwSysIO& io) { io.MessageError("a", "b"); }},
        {kLwMessageFuncsName, [](LwSysIO& io) { io.MessageOkCancel("a", "b"); }},
        {kLwDirInfoName,
         [](LwSysIO& io) {
             Path<char> p;
             io.PathToCurrentDLLDir(p);
         }},
        {kLwProductInfoName, [](LwSysIO& io) { io.PlatfVersion(); }},
    };
    // Round 0 runs with the services present and round 1 after withdrawing them; the number of
    // lookups must be the same in both.
    for (int round = 0; round < 2; ++round) {
        // Without the services nothing breaks and nothing is shown.
        if (round == 1)
            for (const Case& c : cases) m_host.Withdraw(c.service);
        for (const Case& c : cases) {
            c.call(*m_io);
            ExpectOneRequest(c.service);
        }
    }
    EXPECT_TRUE(m_host.Messages().empty());
    // With the message service gone the question counts as refused: 0 is also the answer for a
    // cancel.
    EXPECT_EQ(m_io->MessageOkCancel("a", "b"), 0);
}

TEST_F(LwSysIOTest, FoldersVersionsNamesAndUnits)
{
    Path<char> path;
    // The false asks for the path alone. The IsDir check below confirms that no folder was made in
    // the temporary home.
    EXPECT_TRUE(m_io->PathToLangCfg(path, false));
    EXPECT_EQ(std::string(path.Text()), m_home / "Library/Preferences/Ostrafen/LightWave/ver5.5/lang.cfg");
    EXPECT_TRUE(m_io->PathToOptionsCfg(path, false));
    EXPECT_EQ(std::string(path.Text()), m_home / "Library/Preferences/Ostrafen/LightWave/ver5.5/options.cfg");
    EXPECT_FALSE(SysIO::IsDir((m_home / "Library").c_str()));

    Path<char> dll("/kept");
    // No plug-in folder is scripted yet, so the call fails and must leave the caller's path as it
    // was.
    EXPECT_FALSE(m_io->PathToCurrentDLLDir(dll));
    EXPECT_STREQ(dll.Text(), "/kept");
    m_host.pluginDir = "/host/plug-ins";
    EXPECT_TRUE(m_io->PathToCurrentDLLDir(dll));
    EXPECT_STREQ(dll.Text(), "/host/plug-ins");

    // The version sits in two hex digits of the word: in 0x00B50000 the B gives 11 and the 5 gives
    // the tenths, so 11.5. In 0x00900000 they are 9 and 0, so 9.0.
    m_host.productWord = 0x00B50000;
    EXPECT_EQ(m_io->PlatfVersion(), 11.5);
    m_host.productWord = 0x00900000;
    EXPECT_EQ(m_io->PlatfVersion(), 9.0);
    EXPECT_EQ(m_io->SoftwareVersion(), 5.51);
    EXPECT_STREQ(m_io->PlatfFullName(), "LightWave");
    EXPECT_STREQ(m_io->PlatfShortName(), "LW");
    EXPECT_EQ(m_io->HostBuild(), SysIO::HostBuild_LightWave);

    // Both directions leave the values alone: for this host the platform's unit is the metre. The
    // negative component shows that signs survive too.
    double d = 2.5;
    Vec3<double> v(1, -2, 3);
    m_io->PlatfToMeters(d);
    m_io->PlatfToMeters(v);
    m_io->MetersToPlatf(d);
    m_io->MetersToPlatf(v);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, -2.0);
    EXPECT_EQ(v.z, 3.0);
}

TEST(LwSysIOTables, TranslatedTextsEndInNull)
{
    // The tables are read up to their null entry, so the check covers the texts, their order and
    // the null right after the last one.
    const char* const corners[] = {"Left-Bottom", "Right-Bottom", "Right-Top", "Left-Top"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(pivotCorners[i], corners[i]);
    EXPECT_EQ(pivotCorners[4], nullptr);
    const char* const axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(axisXYZ[i], axes[i]);
    EXPECT_EQ(axisXYZ[3], nullptr);
}
