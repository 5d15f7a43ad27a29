#include "core/cell/TagPath.h"

TagPath::~TagPath() = default;
