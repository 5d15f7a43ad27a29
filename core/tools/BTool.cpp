// BTool: the registered root of the interactive tools.
#include "core/tools/BTool.h"

BTool::~BTool() = default;
