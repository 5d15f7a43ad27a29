// The description table, its rows (the list's expansion) and the registration of each row.
#include "hosts/c4d/C4dPluginDesc.h"

#include <new>

#include "core/edit/CutShapes.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/commands/SupportCommands.h"
#include "core/scene/AutoUcsCmd.h"
#include "core/scene/CleanupCmd.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/KaldoOptUtil.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginList.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"

// ---- the rows ----
#define KALDO_C4D_ROW(X, KIND, ID, NAME, TAB, CAT, PUB, ICON, HELP, CREATION) \
    template <>                                                               \
    struct C4dPluginRow<X> {                                                  \
        static constexpr const char* kClass = #X;                             \
        static constexpr e_C4dPluginKind kKind = e_C4dPluginKind::KIND;       \
        static constexpr int kId = ID;                                        \
        static constexpr const char* kName = NAME;                            \
        static constexpr const char* kTab = TAB;                              \
        static constexpr const char* kCategory = CAT;                         \
        static constexpr bool kPublic = PUB;                                  \
        static constexpr const char* kIcon = ICON;                            \
        static constexpr const char* kHelp = HELP;                            \
        static constexpr int kCreationId = CREATION;                          \
    };                                                                        \
    static_assert(C4dPluginDesc_<X>::kCellSKey == X::kShortKey);
// An object row alone brings a creation command id; the tool and command wrappers fill that column
// with 0, which RegisterRow does not read for them.
#define KALDO_C4D_ROW_O(X, ID, NAME, TAB, CAT, PUB, ICON, HELP, CREATION) \
    KALDO_C4D_ROW(X, Object, ID, NAME, TAB, CAT, PUB, ICON, HELP, CREATION)
#define KALDO_C4D_ROW_U(X, ID, NAME, TAB, CAT, PUB, ICON, HELP) \
    KALDO_C4D_ROW(X, UtilityTool, ID, NAME, TAB, CAT, PUB, ICON, HELP, 0)
#define KALDO_C4D_ROW_C(X, ID, NAME, TAB, CAT, PUB, ICON, HELP) \
    KALDO_C4D_ROW(X, Command, ID, NAME, TAB, CAT, PUB, ICON, HELP, 0)
// C4dPluginRow has no general definition, so this expansion must stand before anything that reads
// a row. It also checks each row while compiling: the key hashed from the class name as spelled in
// the list must equal the class's own kShortKey, so changing one without the other stops the
// build.
KALDO_C4D_PLUGINS(KALDO_C4D_ROW_O, KALDO_C4D_ROW_U, KALDO_C4D_ROW_C)

// A creation command creates the class its row's descriptor names.
static_assert(C4dObjCreationCmd_<BoxObj>::kGObjSKey == C4dPluginDesc_<BoxObj>::kCellSKey);
// Pins one key to its literal value, so a change in the hashing that alters the key of BoxObj
// stops the build instead of silently changing what is looked up at run time.
static_assert(C4dPluginDesc_<BoxObj>::kCellSKey == 0xbcdf0cb64ec15917ull);

template <class X>
String C4dPluginDesc_<X>::Text(const char* english)
{
    return kTranslated ? C4dText(english) : String(english);
}

// ---- the table ----
constinit Container<C4dPluginDesc> C4dPluginDescTable::s_c4d_plugin_desc_table;

void C4dPluginDescTable::Move(C4dPluginDesc* desc)
{
    // CreateC4dPluginDescTable passes the result of a non-throwing new directly; a failed
    // allocation is dropped here, so the table ends up one row shorter.
    if (desc) s_c4d_plugin_desc_table.Move(desc, 16);
}

C4dPluginDesc* C4dPluginDescTable::FindByCellSKey(unsigned long long key)
{
    for (int i = 0; i < s_c4d_plugin_desc_table.Count(); ++i)
        if (C4dPluginDesc* d = s_c4d_plugin_desc_table[i]; d && d->CellSKey() == key) return d;
    return nullptr;
}

C4dPluginDesc* C4dPluginDescTable::FindByCinemaId(int id)
{
    // Compares the rows' own ids only: 1037406 finds BoxObj, while 1038892, the id of its creation
    // command, gives null.
    for (int i = 0; i < s_c4d_plugin_desc_table.Count(); ++i)
        if (C4dPluginDesc* d = s_c4d_plugin_desc_table[i]; d && d->Id() == id) return d;
    return nullptr;
}

bool C4dPluginDescTable::IsInstanceOfC4dObject(int id)
{
    // The kind is part of the match, so a row with the right id but the wrong kind does not end
    // the search: 1037406 (BoxObj) gives true, 1038825 (MoveUtil) runs to the end and gives false.
    for (int i = 0; i < s_c4d_plugin_desc_table.Count(); ++i)
        if (const C4dPluginDesc* d = s_c4d_plugin_desc_table[i]; d && d->Id() == id && d->IsC4dObject()) return true;
    return false;
}

BaseObject* C4dPluginDescTable::CreatePluginObject(BaseDocument* doc, unsigned long long key)
{
    const C4dPluginDesc* d = FindByCellSKey(key);
    if (!doc || !d || !d->IsC4dObject()) return nullptr;
    BaseObject* op = BaseObject::Alloc(d->Id());
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    // Without a bridge there is no core object to initialise; op is not yet in the document, so it
    // must be freed here.
    if (!bridge) {
        BaseObject::Free(op);
        return nullptr;
    }
    bridge->GObjM().IniObj();
    C4dScene::FindSceneDefer(doc)->C4dUndoM().ObjectWasCreatedPlatf(op);
    doc->InsertObject(op, nullptr, nullptr);
    // The host sends this message itself when an object is made from its menus; an object inserted
    // by code has to be sent it by hand. The document owns op by now, so the caller must not free
    // the returned pointer.
    op->Message(MSG_MENUPREPARE);
    return op;
}

bool C4dPluginDescTable::IsInstanceOfC4dUtilObj(int id)
{
    // Not the opposite of IsInstanceOfC4dObject: an id that no row has gives false from both.
    for (int i = 0; i < s_c4d_plugin_desc_table.Count(); ++i)
        if (const C4dPluginDesc* d = s_c4d_plugin_desc_table[i]; d && d->Id() == id && !d->IsC4dObject()) return true;
    return false;
}

void CreateC4dPluginDescTable()
{
    // Without this a second call would append the rows again behind the old ones.
    C4dPluginDescTable::s_c4d_plugin_desc_table.Reset();
#define KALDO_C4D_DESC(X, ...) C4dPluginDescTable::Move(new (std::nothrow) C4dPluginDesc_<X>());
    KALDO_C4D_PLUGINS(KALDO_C4D_DESC, KALDO_C4D_DESC, KALDO_C4D_DESC)
#undef KALDO_C4D_DESC
}

// ---- the registration ----
namespace {

template <class X>
String RowName()
{
    return C4dPluginDesc_<X>::Text(C4dPluginRow<X>::kName);
}

// Empty help texts pass as they are.
template <class X>
String RowHelp()
{
    const char* help = C4dPluginRow<X>::kHelp;
    // KaldoObj is the case that matters: its help is empty and its texts are translated, so the
    // test keeps the empty text away from C4dText.
    return help[0] ? C4dPluginDesc_<X>::Text(help) : String(help);
}

// The kind is tested while compiling, so only the host classes that fit the row are instantiated
// for X, such as C4dUtilObj_ for a tool.
template <class X>
void RegisterRow()
{
    using Row = C4dPluginRow<X>;
    const int info = C4dCommandInfo(Row::kPublic);
    const String versioned = RowName<X>() + String(kC4dVersionSuffix);
    if constexpr (Row::kKind == e_C4dPluginKind::Object) {
        // An object row makes two registrations. For BoxObj, 1037406 is the object type under its
        // plain name, hidden whatever kPublic says; 1038892 is the command that users pick, named
        // with the suffix " 5.51" and hidden only when the row is not public.
        RegisterObjectPlugin(Row::kId, RowName<X>(), kC4dObjectInfo, &C4dObj_<X>::Create, String(""),
                             AutoBitmap(Row::kIcon, 1.0), 0);
        RegisterCommandPlugin(Row::kCreationId, versioned, info, AutoBitmap(Row::kIcon, 1.0), RowHelp<X>(),
                              NewHostObj<C4dObjCreationCmd_<X>>());
    } else if constexpr (Row::kKind == e_C4dPluginKind::UtilityTool) {
        RegisterToolPlugin(Row::kId, versioned, info, AutoBitmap(Row::kIcon, 1.0), RowHelp<X>(),
                           NewHostObj<C4dUtilObj_<X>>());
    } else {
        RegisterCommandPlugin(Row::kId, versioned, info, AutoBitmap(Row::kIcon, 1.0), RowHelp<X>(),
                              NewHostObj<C4dCmdObj_<X>>());
    }
}

}  // namespace

void RegisterC4dPluginObjects()
{
// Rows come straight from the list, not from the description table, and a refused row does not
// stop those after it.
#define KALDO_C4D_REGISTER(X, ...) RegisterRow<X>();
    KALDO_C4D_PLUGINS(KALDO_C4D_REGISTER, KALDO_C4D_REGISTER, KALDO_C4D_REGISTER)
#undef KALDO_C4D_REGISTER
}
