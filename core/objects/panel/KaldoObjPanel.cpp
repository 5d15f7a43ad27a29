// The editable mesh object's panel description: the group "KALDO Object", an empty static text
// and the four mesh cells as hidden data; and the object's records of the generated parameter
// table.
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/panel/ObjectPanels.h"

namespace {

void PointsPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, DAV3DCell>("Points")); }
void PolysPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, PolysCell>("Polys")); }
void UVMapsPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, UVMapsCell>("UVMaps")); }
void MaterialsPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, MaterialsCell>("Materials")); }

constexpr double kFirstVersion = 5.2036;
constexpr double kLaterVersion = 5.2507;

}  // namespace

void AddKaldoObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    panel.AddGroup(TagPath(), false, RowLabel("KALDO Object"), true);
    panel.AddStaticTextControl(RowLabel(""), always);
    for (void (*path)(TagPath&) : {&PointsPath, &PolysPath, &UVMapsPath, &MaterialsPath})
        panel.AddHiddenDataControl(AddRowPath(panel, path));
}

const s_ParameterMapRecord kKaldoObjParamRecords[kKaldoObjParamRecordCount] = {
    {KaldoObj::kShortKey, 2001, 1, 25, 0, false, kFirstVersion, "KaldoObj(43721c89aab0129f)->Points(8b586ac0ff02cff2)"},
    {KaldoObj::kShortKey, 2002, 1, 29, 0, false, kFirstVersion, "KaldoObj(43721c89aab0129f)->Polys(67b4f4f93a8cfd10)"},
    {KaldoObj::kShortKey, 2003, 1, 29, 0, false, kFirstVersion, "KaldoObj(43721c89aab0129f)->UVMaps(ad00246774ac0022)"},
    {KaldoObj::kShortKey, 2004, 3, 27, 0, false, kFirstVersion,
     "KaldoObj(43721c89aab0129f)->Materials(f4112ff31a30d704)"},
    {KaldoObj::kShortKey, 5326, 1, 2, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->SetSuggest(ff2d53f85c342a6e)"},
    {KaldoObj::kShortKey, 5327, 1, 2, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->Active(df95f7aa8d070204)"},
    {KaldoObj::kShortKey, 5328, 1, 2, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->RealWorld(df95f7aa8d070204)"},
    {KaldoObj::kShortKey, 5329, 1, 2, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->StretchMode(7f8256ccd17e9c23)"},
    {KaldoObj::kShortKey, 5330, 1, 5, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->SizeU(c192119123276a27)"},
    {KaldoObj::kShortKey, 5331, 1, 5, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->SizeV(c192119123276a27)"},
    {KaldoObj::kShortKey, 5332, 1, 4, 0, false, kLaterVersion,
     "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->Ratio(8a5ac86916b5e1e4)"},
};
