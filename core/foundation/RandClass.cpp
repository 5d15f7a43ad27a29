// Rand: the process-wide generator state, 0 at load.
#include "core/foundation/RandClass.h"

constinit uint64_t Rand::m_lcr_value = 0;
