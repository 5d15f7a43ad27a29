// The toolkit's cell classes, each named once (X: registered with its factory).
#pragma once

#include "core/gx/UiBox.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiCombo.h"
#include "core/gx/UiEdit.h"
#include "core/gx/UiGrid.h"
#include "core/gx/UiImage.h"
#include "core/gx/UiMasterCell.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiSKey.h"
#include "core/gx/UiSMCell.h"
#include "core/gx/UiScrollView.h"
#include "core/gx/UiSplitter.h"
#include "core/gx/UiText.h"
#include "core/gx/UiViewport.h"
#include "core/gx/WndGx.h"

// Lists the toolkit's cell classes once, so that code needing one step per class can expand the
// list with its own macros. AddGxClasses expands it in GxClasses.cpp, where X becomes the
// registration of a class and N the null variant. Every name must be a type declared by the
// headers above, and every line but the last needs its backslash.
#define KALDO_GX_CLASSES(X, N) \
    X(ec_UiBoxVisibility)      \
    X(ec_UiTextType)           \
    X(UiBox)                   \
    X(UiButton)                \
    X(UiCombo)                 \
    X(UiEdit)                  \
    X(UiEnum)                  \
    X(UiGrid)                  \
    X(UiImage)                 \
    X(UiMasterCell)            \
    X(UiPanel)                 \
    X(UiRoot)                  \
    X(UiSKey)                  \
    X(UiScroll)                \
    X(UiSlaveCell)             \
    X(UiSplitter)              \
    X(UiScrollView)            \
    X(UiText)                  \
    X(UiViewport)              \
    X(WndGx)

void AddGxClasses(CellClassList& list);
