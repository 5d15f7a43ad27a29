#include "core/gx/UiSplitter.h"

UiSplitter::UiSplitter() : UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Gap)) {}
