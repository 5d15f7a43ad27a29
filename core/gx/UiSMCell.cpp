// UiSlaveCell: the "Slave" tag of the slave widget cell.
#include "core/gx/UiSMCell.h"

void UiSlaveCell::AllocTags()
{
    if (TagCount() >= kSlaveTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    AddValueTag("Slave", new Cell());
}
