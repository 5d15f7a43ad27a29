// StdHCell and StdCell: the sample class's declared and legacy tags, and the sample stream form.
#include "core/cell/model/StdHCell.h"

#include "core/cell/stream/ArrayStream.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"

// The order must match the position enum in StdHCell.h: Refresh finds "Name" through kName, so
// moving an entry here alone makes it pick another tag.
const s_TagDecl StdHCell::kTags[] = {
    ValueTag<IntCell, 0>("Count"),     ValueTag<Vec3DCell>("Vector"),
    ValueTag<CSysDCell>("Sys"),        ValueTag<ContVec3DCell>("ContainerVec"),
    ValueTag<DAV3DCell>("DAV3DArray"), ValueTag<StringCell>("Name", kDependents),
    ValueTag<IdxCell>("Index"),        ExternalTag("OutCount"),
};

// Entries can chain: VeryOldName leads to OldName at 5.2036, the version of the OldName entry,
// which leads on to Name at 5.2037.
const s_LegacyTagDecl StdHCell::kLegacyTags[] = {
    LegacyTagDecl<IntCell>("VeryOldName", 5.2035, 5.2036, "OldName"),
    LegacyTagDecl<StringCell>("OldName", 5.2036, 5.2037, "Name"),
    LegacyTagDecl<IntCell>("Index", 5.2036, 5.2037, "Index"),
    LegacyTagDecl<IntCell>("Mode", 5.2036, 5.2037, "PARENT", "Mode"),
};

void StdHCell::Refresh()
{
    if (!IsDirty()) return;
    // This runs before HCell::Refresh because refreshing a tag clears its dirty bit, the only sign
    // here that the name changed.
    if (Tag* name = TagValueAt(kName); name && name->IsDirty()) {
        name->Refresh();
        NameDirtSynap();
    }
    HCell::Refresh();
}

bool StdCell::Export(MemBlockWriter& writer, bool) const
{
    if (!writer.Add(m_int)) return false;
    return ArrayExport(m_array, writer);
}

bool StdCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    // Reads in the order Export writes. When the array then fails to load, m_int already holds the
    // new value.
    if (!reader.ReadNext(m_int)) return false;
    return ArrayImport(m_array, m_array.m_array, reader);
}
