// StepsOpt: the declared items of the step options, the tool link and the step height's links.
#include "core/objects/StepsOpt.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetTool.h"

// Declares the step settings with their default values and gives typed access to them by position.
// Reads and writes find the tag first and then cast its cell, so a missing tag or a cell of
// another class ends in the fallback or in false. The entries keep the order of the header's
// position enum, which starts at kBaseTags; moving one alone would make its position reach a
// different setting.
const s_TagDecl StepsOpt::kTags[] = {
    ValueTag<ec_PolysType, 0>("Geometry"),
    ValueTag<IntCell, 1>("Reduce"),
    ValueTag<IntCell, 8>("SidesPerSeg"),
    ValueTag<ec_StepsType, 0>("Type"),
    ValueTag<ec_StairPlatf, 0>("Platf"),
    ValueTag<DistCell, DblArg(0.3)>("StepDepth"),
    ValueTag<DistCell, DblArg(0.0)>("StepOffset"),
    ValueTag<DistCell, DblArg(0.15)>("StepHeight"),
    ValueTag<DistCell, DblArg(0.05)>("Thickness"),
    ValueTag<ec_StairRail, 0>("Rail"),
    ValueTag<DistCell, DblArg(0.86)>("RailHigh"),
    ValueTag<DistCell, DblArg(0.0)>("RailLow"),
    ValueTag<DistCell, DblArg(0.0)>("RailOffset"),
    ValueTag<ec_StairBeam, 0>("Beam"),
    ValueTag<IntCell, 1>("BeamCount"),
    ValueTag<DistCell, DblArg(0.0)>("BeamOffset"),
};

int StepsOpt::IntAt(int position, int fallback) const
{
    const Tag* t = TagValueAt(position);
    const Cell* c = t ? t->Value() : nullptr;
    // The cast of a null cell gives null, so a missing tag falls through both tests to the
    // fallback.
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return fallback;
}

double StepsOpt::DistAt(int position, double fallback) const
{
    const Tag* t = TagValueAt(position);
    const DistCell* d = t ? dynamic_cast<const DistCell*>(t->Value()) : nullptr;
    return d ? d->Value() : fallback;
}

bool StepsOpt::SetIntAt(int position, int value)
{
    Tag* t = TagValueAt(position);
    Cell* c = t ? t->Value() : nullptr;
    if (EnumICell* e = dynamic_cast<EnumICell*>(c)) e->IntM() = value;
    else if (IntCell* i = dynamic_cast<IntCell*>(c)) *i->IntM() = value;
    else return false;
    // Reached only after a write; a cell was found, so t cannot be null here.
    t->Dirty();
    return true;
}

bool StepsOpt::SetDistAt(int position, double value)
{
    Tag* t = TagValueAt(position);
    DistCell* d = t ? dynamic_cast<DistCell*>(t->Value()) : nullptr;
    if (!d) return false;
    d->Ini(value);
    t->Dirty();
    return true;
}

bool StepsOpt::IsCsTool() const
{
    const Cell* c = m_tool.Obj();
    if (!c) return false;
    const unsigned long long own = c->ShortKey();
    return own == CsTool::kShortKey || Cell::IsInherited(own, CsTool::kShortKey);
}

bool StepsOpt::IsPlatform() const
{
    const Cell* c = m_tool.Obj();
    // The key must equal NetTool's own, so a derived class answers false here, unlike in
    // IsCsTool(). With such a tool, Platf 1 gives true; 0 or a missing item gives false.
    return c && c->ShortKey() == NetTool::kShortKey && IntAt(kPlatf) != 0;
}

DistCell* StepsOpt::StepHeightDirtSynap() { return dynamic_cast<DistCell*>(DirtSynap(kStepHeight)); }
