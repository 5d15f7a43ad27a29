// The process-wide style record g_ui_options.
#include "core/gx/UiOptions.h"

constinit SObject<UiOptions> g_ui_options;
