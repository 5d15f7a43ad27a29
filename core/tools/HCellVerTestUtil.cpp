// HCellVerTestUtil: writing the current version's object samples and reading back every version's.
#include "core/tools/HCellVerTestUtil.h"

#include "core/cell/gates/HddGate.h"
#include "core/cell/model/CellLocation.h"
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/foundation/Log.h"
#include "core/foundation/NumberText.h"
#include "core/foundation/SysIO.h"
#include "core/scene/GObj.h"
#include "core/tools/UtilPanelOps.h"

#include <memory>
#include <new>

namespace {

// The folder is shared by all instances, and empty means the default one. constinit guarantees it
// is ready before any dynamic initialization runs.
constinit Path<char> s_sampleFolder;

constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");
// A registry whose bases loop is damaged; no real chain is this long.
constexpr int kMaxBaseSteps = 256;

// The product version as "%f" prints it ("5.510000").
void SampleVersionText(DynamicString<char>& text)
{
    char buf[64];
    // Six decimals are written as text; ReadHCellFile turns them back into a number with
    // GetDouble.
    FormatFixed(buf, sizeof buf, kCellProductVersion, 6);
    text.SetString(buf);
}

// The log file the framework set up, else its fixed debug log; false when neither is known.
bool LogFilePath(Path<char>& path)
{
    if (!g_log_path.IsEmpty()) {
        path = g_log_path;
        return true;
    }
    return LogDebugPath(path);
}

void LogCannotCreate(const Path<char>& file)
{
    LogPrintf<true>(nullptr,
                    "Cell from file '%s' cannot be created! It is not in cell table or it has empty Create function.\n",
                    file.Text());
}

}  // namespace

HCellVerTestUtil::HCellVerTestUtil()
{
    AllocTags();
    // The panel is set up after AllocTags because IniPanel passes on the cell that the "Pan" tag
    // holds.
    IniPanel();
}

HCellVerTestUtil::~HCellVerTestUtil() = default;

Path<char> HCellVerTestUtil::SetSampleFolder(const Path<char>& folder)
{
    // This is the folder in effect, so if none was set the caller gets the default path and can
    // hand it back later to restore the state.
    Path<char> previous = SampleFolder();
    s_sampleFolder = folder;
    return previous;
}

Path<char> HCellVerTestUtil::SampleFolder()
{
    return s_sampleFolder.IsEmpty() ? Path<char>(kDefaultSampleFolder) : s_sampleFolder;
}

bool HCellVerTestUtil::IsGObjClass(unsigned long long key)
{
    // The key itself is tested before its bases, so GObj counts as its own kind. The climb ends
    // with false at key 0, at a key without a descriptor, or at a class that names no base.
    for (int step = 0; key != 0 && step < kMaxBaseSteps; ++step) {
        if (key == GObj::kShortKey) return true;
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        if (!d || !d->BaseShortKeyStat) return false;
        key = d->BaseShortKeyStat();
    }
    return false;
}

void HCellVerTestUtil::ExecuteTest()
{
    const Path<char> samples = SampleFolder();
    Path<char> current = samples;
    current.JoinPath(kVersionFolder);
    // Writing comes first so that the folder scan below can find the fresh samples and read them
    // back too. A failed write is remembered in ok but does not stop the reading.
    bool ok = WriteHCells(current);

    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, samples.Text(), "*", true);
    for (int i = 0; i < dirs.Count(); ++i)
        if (!ReadHCells(Path<char>(dirs[i]->fullPath))) ok = false;

    // Without a SysIO object the messages are skipped, but the log is still opened.
    if (SysIO* io = sys.ObjDefer()) {
        if (ok) io->MessageInfo("All cell successfully loaded!", "");
        else io->MessageError("Error(s) found!", "See log for details.");
    }

    Path<char> log;
    if (LogFilePath(log)) SysIO::Execute(log, DynamicString<char>(""), false);
}

bool HCellVerTestUtil::WriteHCells(const Path<char>& folder)
{
    LogPrintf<true>(nullptr, "==== Exporting HCells to '%s'", folder.Text());
    if (!SysIO::IsDir(folder.Text())) SysIO::MakeDir(folder.Text());  // a failure shows at the save

    bool ok = true;
    DynamicString<char> version;
    SampleVersionText(version);
    DynamicArray<unsigned long long> keys;
    Cell::ListCellKeys(keys);
    for (int i = 0; i < keys.Count(); ++i) {
        const unsigned long long key = keys[i];
        if (!IsGObjClass(key)) continue;
        std::unique_ptr<Cell> cell(Cell::CreateByKey(key));
        // A class that cannot be created is passed over and does not make the export fail.
        if (!cell) continue;

        Path<char> file = folder;
        file.JoinPath((DynamicString<char>(cell->FullKey()) + DynamicString<char>(kSampleExtension)).Text());
        HddGate gate(file);
        ChunkList list;
        Chunk* chunk = new (std::nothrow) Chunk();
        if (!chunk) {
            ok = false;
            continue;
        }
        chunk->key = key;
        chunk->version = version;
        // Each file carries a single chunk without children, which matches the count of one that
        // ReadHCellFile insists on.
        chunk->childCount = 0;
        MemBlockWriter writer(chunk->data);
        // The export fills the chunk's data while this function still holds the chunk; Move then
        // hands it to the list. If the export failed, the short circuit below skips the save.
        const bool exported = cell->Export(writer, false);
        if (!list.Move(chunk, 1)) {
            ok = false;
            continue;
        }
        if (!exported || !gate.SaveChunks(list)) ok = false;
    }
    return ok;
}

bool HCellVerTestUtil::ReadHCellFile(const Path<char>& file)
{
    HddGate gate(file);
    ChunkList list;
    // A sample whose one chunk names a class not registered here, rather than a damaged file.
    VirtualGate::UnregisteredChunk refused;
    // refused separates two failures: exactly one unregistered chunk is logged as a class that
    // cannot be created, anything else as a file that cannot be loaded.
    if (!gate.LoadChunks(list, &refused)) {
        if (refused.count == 1) {
            LogCannotCreate(file);
            return false;
        }
        LogPrintf<true>(nullptr, "Cannot load file '%s'.\n", file.Text());
        return false;
    }
    if (list.Count() != 1) {
        LogPrintf<true>(nullptr, "Invalid number of chunks in file '%s'.\n", file.Text());
        return false;
    }
    const Chunk& chunk = *list[0];
    // The version stored with the sample, not the running product's, goes to Import, so the cell
    // knows which layout it is reading.
    const double version = chunk.version.GetDouble();
    std::unique_ptr<Cell> cell(Cell::CreateByKey(chunk.key));
    if (!cell) {
        LogCannotCreate(file);
        return false;
    }
    MemBlockReader reader(chunk.data);
    // The links are gathered because Import takes a list for them, then dropped unresolved
    // together with the cell; only the success of the reading counts.
    CellLinkList links;
    return cell->Import(reader, version, &links);
}

bool HCellVerTestUtil::ReadHCells(const Path<char>& folder)
{
    LogPrintf<true>(nullptr, "==== Importing HCells from '%s'", folder.Text());
    Container<WFILE> files;
    // kSampleExtension has to fit this pattern, or the samples WriteHCells saves are not found.
    SysIO::ScanFiles(files, folder.Text(), "*.kaldo", true);
    bool ok = true;
    // The loop goes on after a failure, so one run logs every file that cannot be read.
    for (int i = 0; i < files.Count(); ++i)
        if (!ReadHCellFile(Path<char>(files[i]->fullPath))) ok = false;
    return ok;
}

SSlave<Cell> HCellVerTestUtil::Processing(const Cell& message)
{
    if (message.ShortKey() == HCellVerTestUtil_ExecuteTest::kShortKey) {
        ExecuteTest();
        return SSlave<Cell>();
    }
    return Util::Processing(message);
}

void HCellVerTestUtil::AllocTags()
{
    if (TagCount() == 0) Choice::AllocTags();
    // The count equals kPan only when the base tags exist and "Pan" does not, so a second call
    // adds nothing. If no ObjPanel can be created, a plain HCell fills the slot and keeps the
    // tag's position.
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void HCellVerTestUtil::DefaultTags()
{
    if (HCell* pan = PanCell()) pan->DefaultTags();
    Choice::DefaultTags();
}

void HCellVerTestUtil::IniPanel()
{
    const s_UtilPanelRoot roots[] = {{this, true}};
    IniUtilPanel(PanCell(), kShortKey, roots, 1);
}

ObjPanel* HCellVerTestUtil::PanelM() { return UtilPanelOf(PanCell()); }

ObjPanel* HCellVerTestUtil_GetNumPanel() { return Choice::GetNumPanel(HCellVerTestUtil::kShortKey); }

HCell* HCellVerTestUtil::PanCell() const
{
    Tag* tag = TagValueAt(kPan);
    // The result is null both when the tag is missing and when its value is not an HCell;
    // DefaultTags tests for this.
    return tag ? dynamic_cast<HCell*>(tag->Value()) : nullptr;
}
