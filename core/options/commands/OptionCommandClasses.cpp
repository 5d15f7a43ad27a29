// The module's class list function (AddOptionCommandClasses).
#include "core/options/commands/OptionCommandClasses.h"

#include "core/options/commands/SupportCommands.h"

void AddOptionCommandClasses(CellClassList& list)
{
    KALDO_OPTION_COMMAND_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
