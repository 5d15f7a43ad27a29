#include "core/gx/UiOptions.h"

constinit SObject<UiOptions> g_ui_options;
