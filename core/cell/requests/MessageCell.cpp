// MessageCell: a pinned class key of the message cells (the classes live in the header).
#include "core/cell/requests/MessageCell.h"

static_assert(NetTool_Close::kShortKey == 0xcd164d41d8cbbdfcull);
static_assert(WinDoorObj_Rot90::kShortKey == 0x83ed19651d54f655ull);
