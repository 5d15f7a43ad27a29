// The description table, its 48 listed entries and the helper's, and the build's start-up and
// shut-down.
#include "hosts/max/MaxPluginDesc.h"

#include <new>

#include "core/cell/model/Cell.h"
#include "core/foundation/Crc.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/library/PluginDesc.h"
#include "core/scene/GObj.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxText.h"

// The listed entries in table order: E(class, descriptor or null, toolbar, icon, group, English
// tool-tip). The helper's entry 48 follows them.
#define KALDO_MAX_DESC_TABLE(E)                                                                                      \
    E(WebSupportCmd, nullptr, 1, "support", "support", "KALDO Support web page")                                     \
    E(WebForumCmd, nullptr, 1, "forum", "support", "KALDO Forum web page")                                           \
    E(KaldoOptUtil, KaldoOptUtil_GetClassDesc(), 1, "options", "support", "KALDO Options Panel")                     \
    E(ResetOptCmd, nullptr, 1, "reset_opt", "support", "Reset KALDO Options")                                        \
    E(ConvertCmd, nullptr, 1, "convert", "convert", "Convert to Max mesh")                                           \
    E(CollapseCmd, nullptr, 1, "collapse", "convert", "Convert to Kaldo mesh")                                       \
    E(AutoUcsCmd, nullptr, 0, "auto_ucs", "", "Automatic UCS")                                                       \
    E(FixUcsCmd, nullptr, 0, "fix_ucs", "", "Fixed UCS")                                                             \
    E(GridCmd, nullptr, 0, "grid", "", "Grid")                                                                       \
    E(BoxObj, BoxObj_GetClassDesc(), 1, "box", "box", "Create Box object")                                           \
    E(CylObj, CylObj_GetClassDesc(), 1, "cylinder", "box", "Create Cylinder object")                                 \
    E(SphObj, SphObj_GetClassDesc(), 1, "sphere", "box", "Create Sphere object")                                     \
    E(ArcsecObj, ArcsecObj_GetClassDesc(), 1, "arc_section", "box", "Create Arc Section object")                     \
    E(PipeObj, PipeObj_GetClassDesc(), 1, "pipe", "box", "Create Pipe object")                                       \
    E(WallObj, WallObj_GetClassDesc(), 1, "wall", "wall", "Create Wall object")                                      \
    E(FloorObj, FloorObj_GetClassDesc(), 1, "floor", "wall", "Generate Floor object")                                \
    E(WinDoorObj, WinDoorObj_GetClassDesc(), 1, "windoor", "wall", "Create Window or Door object")                   \
    E(ElementObj, ElementObj_GetClassDesc(), 1, "element", "wall", "Create Shape from library")                      \
    E(FenceObj, FenceObj_GetClassDesc(), 1, "fence", "wall", "Create Fence object")                                  \
    E(RectRoofObj, RectRoofObj_GetClassDesc(), 1, "rect_roof", "line_roof", "Create Rectangle Roof object")          \
    E(NGonRoofObj, NGonRoofObj_GetClassDesc(), 1, "ngon_roof", "line_roof", "Create regular NGon Roof object")       \
    E(LineRoofObj, LineRoofObj_GetClassDesc(), 1, "line_roof", "line_roof", "Create Line Roof object")               \
    E(AutoRoofObj, AutoRoofObj_GetClassDesc(), 1, "auto_roof", "line_roof", "Create Automatic Roof object")          \
    E(ExtendRoofObj, ExtendRoofObj_GetClassDesc(), 1, "extend_roof", "line_roof", "Extend edges of Roof object")     \
    E(ShinglesObj, ShinglesObj_GetClassDesc(), 1, "shingles", "line_roof", "Generate Shingles object")               \
    E(RectStairObj, RectStairObj_GetClassDesc(), 1, "rect_stair", "line_stair", "Create Rectangle Stairs object")    \
    E(LineStairObj, LineStairObj_GetClassDesc(), 1, "line_stair", "line_stair", "Create Line Stairs object")         \
    E(ArcStairObj, ArcStairObj_GetClassDesc(), 1, "arc_stair", "line_stair", "Create Arc Stairs object")             \
    E(SpiralStairObj, SpiralStairObj_GetClassDesc(), 1, "spiral_stair", "line_stair", "Create Spiral Stairs object") \
    E(EdgToStairUtil, EdgToStairUtil_GetClassDesc(), 0, "edg_stair", "line_stair",                                   \
      "Create Stairs from selected edges")                                                                           \
    E(AddToLibUtil, AddToLibUtil_GetClassDesc(), 1, "add_to_lib", "add_to_lib", "Add shape to library")              \
    E(MoveUtil, MoveUtil_GetClassDesc(), 1, "move", "", "Move tool")                                                 \
    E(RotateUtil, RotateUtil_GetClassDesc(), 1, "rotate", "", "Rotate tool")                                         \
    E(ScaleUtil, ScaleUtil_GetClassDesc(), 1, "scale", "", "Scale tool")                                             \
    E(MirrorUtil, MirrorUtil_GetClassDesc(), 1, "mirror", "", "Mirror tool")                                         \
    E(KnifeUtil, KnifeUtil_GetClassDesc(), 1, "knife", "knife", "Knife")                                             \
    E(PointCutUtil, PointCutUtil_GetClassDesc(), 0, "point_cut", "knife", "Point Cut")                               \
    E(LineCutUtil, LineCutUtil_GetClassDesc(), 1, "line_cut", "knife", "Line Cut")                                   \
    E(RectCutUtil, RectCutUtil_GetClassDesc(), 1, "rect_cut", "knife", "Rectangle Cut")                              \
    E(CircCutUtil, CircCutUtil_GetClassDesc(), 1, "circ_cut", "knife", "Circle Cut")                                 \
    E(ArcCutUtil, ArcCutUtil_GetClassDesc(), 1, "arc_cut", "knife", "Arc Cut")                                       \
    E(RectUVUtil, RectUVUtil_GetClassDesc(), 1, "rect_uv", "quad_uv", "Rectangle UV tool")                           \
    E(QuadUVUtil, QuadUVUtil_GetClassDesc(), 1, "quad_uv", "quad_uv", "Quad UV mapping")                             \
    E(RandUVUtil, RandUVUtil_GetClassDesc(), 1, "rand_uv", "quad_uv", "Randomize UV maps")                           \
    E(JoinUtil, JoinUtil_GetClassDesc(), 0, "join", "join", "Join")                                                  \
    E(ExplodeUtil, ExplodeUtil_GetClassDesc(), 0, "explode", "join", "Explode")                                      \
    E(KaldoObj, KaldoObj_GetClassDesc(), 0, "logo", "", nullptr)                                                     \
    E(HCellVerTestUtil, HCellVerTestUtil_GetClassDesc(), 0, "logo", "logo", nullptr)

// Ties three ways of naming a plug-in class together: the index of its row, the ClassDesc2 that
// creates it and the 64-bit key of its cell class. Init fills the rows through
// CreateMaxPluginDescTable and Add, and since rows are only appended, the order of
// KALDO_MAX_DESC_TABLE fixes the indices. Searches by key or by Class_ID are linear and stop at
// the first match; CreatePluginObject chains such a search to the descriptor's Create. Get hands
// out the one shared table, which also owns the translated tool-tip texts that its rows point to.
MaxPluginDescTable& MaxPluginDescTable::Get()
{
    // Built empty on the first call. Rows appear only after Init; until then Count() is 0 and the
    // searches find nothing.
    static MaxPluginDescTable table;
    return table;
}

MaxPluginDescTable::~MaxPluginDescTable()
{
    // Each block came from new[], hence delete[]. From here on the tool_tip pointers of the rows
    // lead nowhere, so the rows are dropped along with the blocks.
    for (int b = 0; b < m_tip_blocks.Count(); ++b) delete[] m_tip_blocks[b];
    m_tip_blocks.ReAlloc(0);
    m_items.ReAlloc(0);
}

void MaxPluginDescTable::Init()
{
    // The test is on the row count, not on a flag: a row added by hand before Init would keep the
    // listed entries out.
    if (Count() > 0) return;
    CreateMaxPluginDescTable(*this);
    // Must come after the listed entries, or their indices would shift by one. Key 0 keeps the
    // helper out of CreatePluginObject and IsObjectAt, while ClassDescAt(48) still finds its
    // descriptor.
    Add(ToolDisplayHelper_GetClassDesc(), 0, false, L"", L"", nullptr);
}

// Row i and tip slot i belong together. The icon and group pointers are stored as they are, so
// they must outlive the table. The tip is translated once, here, and a later change of language
// does not reach it.
int MaxPluginDescTable::Add(ClassDesc2* classDesc, std::uint64_t cellSKey, bool toolbar, const wchar_t* icon,
                            const wchar_t* group, const char* englishTip)
{
    const int i = Count();
    // A new block is due when i reaches a multiple of 64: row 0 gives 0 >= 0 and makes the first,
    // rows 1 to 63 make none, row 64 gives 1 >= 1 and makes the second.
    if (i / kBlock >= m_tip_blocks.Count())
        if (DynamicString<wchar_t>* block = new (std::nothrow) DynamicString<wchar_t>[kBlock])
            m_tip_blocks.Add(block, 4);
    const wchar_t* tip = L"";
    // Asked again because the allocation may have failed. The row is then still added, with the
    // empty literal as its tip, so that the indices of later rows stay right.
    if (i / kBlock < m_tip_blocks.Count()) {
        // Row 70 would use block 1, slot 6. Growing m_tip_blocks moves only the block pointers,
        // not the strings, so tips handed out earlier stay valid.
        DynamicString<wchar_t>& text = m_tip_blocks[i / kBlock][i % kBlock];
        // A null tip, as the logo entries have, never goes to the translator. When the translator
        // returns null, the English text is used.
        const char* translated = englishTip ? LWMakeString(englishTip) : nullptr;
        text = englishTip ? WideOfUtf8(translated ? translated : englishTip) : DynamicString<wchar_t>(L"");
        // Points into the string kept in the block, so that string must not be assigned again
        // while the row exists.
        tip = text.Text();
    }
    m_items.Add(s_MaxPluginDescTableItem{classDesc, cellSKey, std::uint8_t(toolbar ? 1 : 0), icon, group, tip, -1, -1},
                16);
    return i;
}

ClassDesc2* MaxPluginDescTable::ClassDescAt(int i) const
{
    // Null has two meanings here: an index outside the table, or a command's row, which has no
    // descriptor.
    return i >= 0 && i < Count() ? m_items[i].class_desc : nullptr;
}

void MaxPluginDescTable::SetButton(int i, std::int32_t buttonId, std::int32_t flyoffPos)
{
    // An index outside the table is ignored without a sign to the caller.
    if (i < 0 || i >= Count()) return;
    m_items[i].button_id = buttonId;
    m_items[i].flyoff_pos = flyoffPos;
}

int MaxPluginDescTable::FindByCellSKey(std::uint64_t key) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].cell_skey == key) return i;
    return -1;
}

void* MaxPluginDescTable::CreatePluginObject(std::uint64_t key) const
{
    // Without this test key 0 would match the helper's row, which does have a descriptor, and a
    // helper would be created.
    if (key == 0) return nullptr;
    const int i = FindByCellSKey(key);
    // A failed search gives -1, which ClassDescAt turns into null, so unknown keys and commands
    // take the same way out.
    ClassDesc2* desc = ClassDescAt(i);
    // The pointer travels as void*. For the classes of KALDO_MAX_CLASSES it is an Animatable* or a
    // UtilityObj*, and the receiver must cast it back to that same type.
    return desc ? desc->Create(FALSE) : nullptr;
}

bool MaxPluginDescTable::IsInstanceOfMaxObject(const Class_ID& id) const
{
    for (int i = 0; i < Count(); ++i) {
        // Commands have no descriptor to ask for an id, so they are passed over before the call.
        if (!m_items[i].class_desc) continue;
        if (m_items[i].class_desc->ClassID() == id) return IsObjectAt(i);
    }
    return false;
}

bool MaxPluginDescTable::IsObjectAt(int i) const
{
    // The order counts: the range is tested before the row is read, and key 0 is refused before
    // the inheritance question is put.
    return i >= 0 && i < Count() && m_items[i].cell_skey != 0 &&
           Cell::IsInherited(m_items[i].cell_skey, GObj::kShortKey);
}

void CreateMaxPluginDescTable(MaxPluginDescTable& table)
{
// The key is computed from the class name as spelled in the list, so BoxObj gives
// Crc64OfName("BoxObj") and a changed spelling changes the key. L"" in front of a literal joins
// with it to a wide one, "box" becoming L"box"; icon and group must therefore be literals.
#define KALDO_MAX_ADD_ENTRY(X, desc, toolbar, icon, group, tip) \
    table.Add(desc, Crc64OfName(#X), toolbar != 0, L"" icon, L"" group, tip);
    // Expands to one Add call per listed entry. Run on a table that already has rows, it would
    // append them a second time; Init's test prevents that.
    KALDO_MAX_DESC_TABLE(KALDO_MAX_ADD_ENTRY)
#undef KALDO_MAX_ADD_ENTRY
}

// Does not fill the description table, which depends on Init alone.
void MaxPluginDesc::StartUp() { PluginDesc::StartUp(); }

void MaxPluginDesc::ShutDown() { PluginDesc::ShutDown(); }
