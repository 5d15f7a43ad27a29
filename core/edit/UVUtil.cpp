// UVUtil: the UV utilities' tags and option links, the map and material lists, the material
// choices, the mesh edit around the mapping and the outlines.
#include "core/edit/UVUtil.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/sort/Sort.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr e_Brush kOutlineBrush = BRUSH_WHITE;

// The base's tag names by position, "SetSuggest" first.
const char* const kTagNames[UVUtil::kUVUtilTags] = {"SetSuggest", "UvMapPointer", "UvMaps",  "Apply",
                                                    "Only",       "ApplyMat",     "OnlyMat", "Materials"};

// The option of the same position under "UtilUV", or null.
Tag* UvOption(int position)
{
    // Either level may be absent, the tree or its "UtilUV" item; both cases give null, which the
    // constructor takes as nothing to link.
    Opt* opt = g_opt.Obj();
    UVUtilOpt* uv = opt ? dynamic_cast<UVUtilOpt*>(opt->Item(Opt::kUtilUV)) : nullptr;
    return uv ? uv->TagValueAt(position) : nullptr;
}

// Ascending by DynamicString::Cmp (an empty name first); an absent entry goes before all.
void SortNames(Container<DynamicString<char>>& names)
{
    DynamicString<char>** items = names.ArrayM();
    const int n = names.Count();
    int absent = 0;
    // Present entries are packed towards the end, walking backwards. The write index w never falls
    // below i, so no unread entry is overwritten. For {b, null, a} this gives {?, b, a} with
    // absent = 1; the front is then set to null and the sort yields {null, a, b}.
    for (int i = n - 1, w = n - 1; i >= 0; --i) {
        if (items[i]) items[w--] = items[i];
        else ++absent;
    }
    for (int i = 0; i < absent; ++i) items[i] = nullptr;
    // The bounds are inclusive and start after the absent entries, so the comparison is never
    // given a null. Fewer than two names need no sorting.
    if (n - absent > 1) SortCont(items, absent, n - 1);
}

bool HasName(const Container<DynamicString<char>>& names, const char* name)
{
    for (int i = 0; i < names.Count(); ++i)
        if (names[i] && std::strcmp(names[i]->Text(), name) == 0) return true;
    return false;
}

// Appends a copy of name; false when memory is short.
bool AddName(Container<DynamicString<char>>& names, const char* name)
{
    DynamicString<char>* s = new (std::nothrow) DynamicString<char>(name);
    return s && names.Move(s, 4);
}

// The choice takes the listed material of its name, or the first listed one (the change passed
// on first) when its name is empty or unlisted.
void MatchChoice(BMaterial* choice, const MaterialsCell& list, BMaterial* (UVUtil::*dirtSynap)(), UVUtil& util)
{
    if (!choice) return;
    // An empty name skips the search and counts as unlisted. With a list of Brick and Glass,
    // "Glass" gives 1 and takes that material, while "Wood" gives -1 and falls through to Brick.
    const int found = *choice->NameP() ? list.FindName(choice->NameP()) : -1;
    if (found >= 0) {
        const BMaterial* m = list.At(found);
        if (!choice->IsEqual(*m)) choice->Copy(*m);
        return;
    }
    (util.*dirtSynap)();
    // The first present entry: an absent one is never read.
    for (int i = 0; i < list.Count(); ++i)
        if (const BMaterial* m = list.At(i)) {
            choice->Copy(*m);
            return;
        }
}

}  // namespace

UVUtil::UVUtil()
{
    // The tags must exist before the loop can link them. The two lists are left out of the pairs
    // below, as they are filled from the scene and not from the options.
    AllocTags();
    const int linked[] = {kUvMapPointer, kApply, kOnly, kApplyMat, kOnlyMat};
    const int options[] = {UVUtilOpt::kUvMapPointer, UVUtilOpt::kApply, UVUtilOpt::kOnly, UVUtilOpt::kApplyMat,
                           UVUtilOpt::kOnlyMat};
    // The two arrays are read in parallel, so an entry added to one needs its partner at the same
    // index and a new loop bound. A choice without its option simply stays unlinked.
    for (int i = 0; i < 5; ++i) {
        Tag* own = TagValueAt(linked[i]);
        Tag* option = UvOption(options[i]);
        if (own && option) own->ConnectOptRecur(*option);
    }
}

UVUtil::~UVUtil() = default;

void UVUtil::AllocTags()
{
    // Building starts only from a count of 0 or 1: with 0 the base call supplies position 0 first.
    // A list already holding two or more tags is left as it stands.
    if (TagCount() >= kUVUtilTags) return;
    if (TagCount() == 0) Util::AllocTags();
    // A tag the list could not take ends the build: the later ones would stand too early.
    if (TagCount() != kUvMapPointer) return;
    (void)(AddValueTag(kTagNames[kUvMapPointer], new StringCell()) &&
           AddValueTag(kTagNames[kUvMaps], new StringContCell()) &&
           AddValueTag(kTagNames[kApply], new BoolCell(false)) && AddValueTag(kTagNames[kOnly], new BoolCell(false)) &&
           AddValueTag(kTagNames[kApplyMat], MaterialsCell::NewMaterial()) &&
           AddValueTag(kTagNames[kOnlyMat], MaterialsCell::NewMaterial()) &&
           AddValueTag(kTagNames[kMaterials], new MaterialsCell()));
}

int UVUtil::StatTagFind(const char* name)
{
    if (!name) return -1;
    // The names are all different, so the direction of the search does not affect the result. The
    // comparison is exact, including case.
    for (int i = kUVUtilTags - 1; i >= 0; --i)
        if (std::strcmp(kTagNames[i], name) == 0) return i;
    return -1;
}

void UVUtil::DefaultTags()
{
    for (int position : {kOnly, kApply}) {
        Tag* tag = TagValueAt(position);
        if (BoolCell* b = tag ? dynamic_cast<BoolCell*>(tag->Value()) : nullptr) {
            b->ValueM() = false;
            tag->Dirty();
        }
    }
    Choice::SetSuggestDefault();
}

// A missing tag gives null, and a dynamic_cast of null is null again, so the typed accessors below
// need no check of their own. Their callers do: null also means a value of another type.
Cell* UVUtil::TagCell(int position) const
{
    const Tag* t = TagValueAt(position);
    return t ? t->Value() : nullptr;
}

StringCell* UVUtil::UvMapPointer() const { return dynamic_cast<StringCell*>(TagCell(kUvMapPointer)); }
StringContCell* UVUtil::UvMaps() const { return dynamic_cast<StringContCell*>(TagCell(kUvMaps)); }
BoolCell* UVUtil::ApplyCell() const { return dynamic_cast<BoolCell*>(TagCell(kApply)); }
BoolCell* UVUtil::OnlyCell() const { return dynamic_cast<BoolCell*>(TagCell(kOnly)); }
BMaterial* UVUtil::ApplyMat() const { return dynamic_cast<BMaterial*>(TagCell(kApplyMat)); }
BMaterial* UVUtil::OnlyMat() const { return dynamic_cast<BMaterial*>(TagCell(kOnlyMat)); }
MaterialsCell* UVUtil::Materials() const { return dynamic_cast<MaterialsCell*>(TagCell(kMaterials)); }

// Unlike TagCell this signals a change, so code that only reads a value should use the plain
// accessors.
Cell* UVUtil::DirtSynapAt(int position) { return DirtTagLinks(position); }

StringContCell* UVUtil::UvMapsDirtSynap() { return dynamic_cast<StringContCell*>(DirtSynapAt(kUvMaps)); }
StringCell* UVUtil::UvMapPointerDirtSynap() { return dynamic_cast<StringCell*>(DirtSynapAt(kUvMapPointer)); }
MaterialsCell* UVUtil::MaterialsDirtSynap() { return dynamic_cast<MaterialsCell*>(DirtSynapAt(kMaterials)); }
BMaterial* UVUtil::ApplyMatDirtSynap() { return dynamic_cast<BMaterial*>(DirtSynapAt(kApplyMat)); }
BMaterial* UVUtil::OnlyMatDirtSynap() { return dynamic_cast<BMaterial*>(DirtSynapAt(kOnlyMat)); }

void UVUtil::IniScene(SSlave<Scene> scene)
{
    // The order matters. The base call stores the scene that the refresh steps read, the map list
    // is filled before the current name is looked up in it, and the materials are scanned before
    // the two choices are matched against them. Each change is passed on after its value is
    // settled.
    Util::IniScene(scene);
    RefreshUvMaps();
    UvMapsDirtSynap();
    RefreshUvPointer();
    UvMapPointerDirtSynap();
    RefreshMaterials();
    MaterialsDirtSynap();
    RefreshMatPointers();
    ApplyMatDirtSynap();
    OnlyMatDirtSynap();
}

void UVUtil::RefreshUvMaps()
{
    Scene* scene = m_scene.Obj();
    StringContCell* maps = UvMaps();
    if (!scene || !maps) return;
    const Container<SSlave<Wrap>>& sel = scene->SelWrapsC();
    for (int i = 0; i < sel.Count(); ++i) {
        Wrap* w = sel[i] ? sel[i]->Obj() : nullptr;
        Elements* elem = w ? w->EditMeshM().ElemInDefer() : nullptr;
        if (!elem) continue;
        // The host gives its maps only with the polygons they cover.
        Polys mesh(*elem);
        mesh.AddFromElem(true, true, false, false);
        bool added = false;
        for (int j = 0; j < mesh.uvMaps.Count(); ++j) {
            const PolysUVMap* map = mesh.uvMaps.MapAt(j);
            const char* name = map ? map->name.Text() : "";
            // AddName stands before "|| added" so that it still runs once a name has been added;
            // the other way round only the first new name of a mesh would be stored. With "1"
            // listed, a mesh carrying "1", "2" and an unnamed map adds just "2".
            if (*name && !HasName(maps->m_cont, name)) added = AddName(maps->m_cont, name) || added;
        }
        // Sorting once per mesh is enough, because HasName searches linearly and does not rely on
        // order.
        if (added) SortNames(maps->m_cont);
    }
}

void UVUtil::RefreshUvPointer()
{
    StringCell* current = UvMapPointer();
    StringContCell* maps = UvMaps();
    if (!current || !maps) return;
    // Three outcomes: with "1" and "detail" listed, a current "detail" stays, "decal" is added to
    // the list, and an empty name becomes "1". Nothing is marked dirty here; IniScene does that
    // after the call.
    if (HasName(maps->m_cont, current->Text())) return;
    if (*current->Text()) {
        if (AddName(maps->m_cont, current->Text())) SortNames(maps->m_cont);
        return;
    }
    for (int i = 0; i < maps->m_cont.Count(); ++i)
        if (const DynamicString<char>* first = maps->m_cont[i]) {
            current->ValueM() = *first;
            return;
        }
}

void UVUtil::RefreshMaterials()
{
    MaterialsCell* list = Materials();
    if (!list) return;
    // The list is emptied before the scene is tested, so without a scene it ends up empty, and
    // materials that have left the scene disappear. The map list, by contrast, only grows.
    list->m_cont.Reset();
    if (Scene* scene = m_scene.Obj()) scene->ScanMaterials(*list);
    list->SortByName();
}

void UVUtil::RefreshMatPointers()
{
    const MaterialsCell* list = Materials();
    if (!list) return;
    if (list->Count() == 0) {
        // Fetching the cell through the DirtSynap method passes the change on before the name is
        // cleared, even if the name was empty already.
        if (BMaterial* m = ApplyMatDirtSynap()) m->ValueM() = DynamicString<char>();
        if (BMaterial* m = OnlyMatDirtSynap()) m->ValueM() = DynamicString<char>();
        return;
    }
    MatchChoice(ApplyMat(), *list, &UVUtil::ApplyMatDirtSynap, *this);
    MatchChoice(OnlyMat(), *list, &UVUtil::OnlyMatDirtSynap, *this);
}

SSlave<Cell> UVUtil::Processing(const Cell& action)
{
    const unsigned long long key = action.ShortKey();
    if (key == UVUtil_RescanMaterials::kShortKey) {
        RefreshMaterials();
        return SSlave<Cell>();
    }
    if (key == UVUtil_NewUvMap::kShortKey) {
        Tag* tag = TagValueAt(kUvMapPointer);
        StringCell* current = UvMapPointer();
        if (!tag || !current) return SSlave<Cell>();
        // The mark makes the next Refresh call RefreshUvPointer, which adds a newly typed name to
        // the list or replaces an emptied one with the first listed name.
        tag->Dirty();
        SysIO* io = sys.ObjDefer();
        DynamicString<char> name = io ? io->GetStringDialog("") : DynamicString<char>();
        // A cancelled dialog gives no text: the name is emptied and falls back to the first map.
        current->ValueM() = name.IsEmpty() ? DynamicString<char>() : name;
        return SSlave<Cell>();
    }
    return Choice::Processing(action);
}

void UVUtil::Refresh()
{
    if (!IsDirty()) return;
    // The map list comes before the current name because RefreshUvPointer searches it and may add
    // to it.
    if (Tag* maps = TagValueAt(kUvMaps); maps && maps->IsDirty()) {
        maps->Refresh();
        RefreshUvMaps();
    }
    if (Tag* current = TagValueAt(kUvMapPointer); current && current->IsDirty()) {
        current->Refresh();
        RefreshUvPointer();
    }
    Tag* apply = TagValueAt(kApplyMat);
    Tag* only = TagValueAt(kOnlyMat);
    // One dirty choice refreshes both tags, as RefreshMatPointers matches both choices in a single
    // pass.
    if ((apply && apply->IsDirty()) || (only && only->IsDirty())) {
        if (apply) apply->Refresh();
        if (only) only->Refresh();
        RefreshMatPointers();
    }
    Util::Refresh();
}

void UVUtil::Modify(Wrap& wrap, int, Scene&)
{
    if (wrap.m_kind != Wrap::kKindHostMesh && wrap.m_kind != Wrap::kKindKaldoObj) {
        if (SysIO* io = sys.ObjDefer())
            io->MessageErrorLatched(LWMakeString("Mesh is not editable!"),
                                    LWMakeString("UV mapping works only with Editable Mesh or Kaldo Objects!"));
        return;
    }
    EditMesh& edit = wrap.EditMeshM();
    SSlave<GObj> obj = edit.Begin(ObjAllocFlag(ModifyFlag()));
    if (obj.Obj()) {
        StringCell* current = UvMapPointer();
        // The default is stored in the tag and not just passed along, so later wraps and the
        // panel's choice use the same map. Without a string cell, "1" is passed without being
        // stored.
        if (current && !*current->Text()) {
            if (Tag* tag = TagValueAt(kUvMapPointer)) tag->Dirty();
            current->ValueM() = DynamicString<char>("1");
        }
        ModifyUV(obj, wrap, current ? current->Text() : "1");
    }
    // This stands outside the test so that an edit whose Begin gave no object is ended too.
    edit.End();
}

void UVUtil::Draw(Viewport& v, Scene& scene)
{
    Util::Draw(v, scene);
    KALDO_ASSERT(m_outlines.IsValid(), "outline ends out of order");
    for (int i = 0; i < m_outlines.Count(); ++i) {
        const Vec3<double>* line = m_outlines.Pnts(i);
        const int n = m_outlines.Size(i);
        // The modulo joins the last point to the first: four points give 0-1, 1-2, 2-3 and 3-0. An
        // empty outline never enters the loop, so there is no division by zero.
        for (int k = 0; k < n; ++k) v.DRAW_LINE(line[k], line[(k + 1) % n], kOutlineBrush);
    }
}

// The points must not lie in this object's own buffer, since Open may reallocate it before they
// are copied. Nothing counts as added until Close records the end, so a failure in between leaves
// the earlier outlines unchanged.
void UVOutlines::Add(const V3* pnts, int n)
{
    if (n < 0 || (n > 0 && !pnts)) return;
    V3* room = Open(n);
    if (!room) return;
    if (n > 0) std::memcpy(static_cast<void*>(room), static_cast<const void*>(pnts), sizeof(V3) * std::size_t(n));
    Close(n);
}

bool UVOutlines::IsValid() const
{
    // Ends of {4, 7} with 7 points pass, as outlines of 4 and 3 points; {4, 3} fails. Equal
    // neighbours are allowed and mean an empty outline. With no ends, last stays 0, so the point
    // count must be 0 as well.
    int last = 0;
    for (int i = 0; i < m_ends.m_count; ++i) {
        if (m_ends[i] < last) return false;
        last = m_ends[i];
    }
    return last == m_pnts.m_count;
}
