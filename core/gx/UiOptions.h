// The style record of the widget toolkit: metrics and 16 colour pairs (ARGB). One per process,
// made with its defaults on first use (g_ui_options.ObjDefer()) and freed at shut-down (GxDone)
// or unload; the toolkit never changes it.
#pragma once

#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"

struct UiOptions {
    float margin = 5.0f;
    float rowHeight = 20.0f;
    float metric2 = 3.0f;
    float metric3 = 18.0f;
    float scrollBarWidth = 8.0f;
    float metric5 = 10.0f;
    float metric6 = 180.0f;
    float fadeTime = 0.5f;
    Vec2<unsigned> palette[16] = {
        {0xFF031622u, 0xFFFFFFFFu}, {0xFF112233u, 0xFFFF0000u}, {0xFF112233u, 0xFF00FF00u}, {0xFF112233u, 0x3FFFFFFFu},
        {0xFF001122u, 0xFFFFFFFFu}, {0xFF223344u, 0xFFBBBBBBu}, {0xFF334455u, 0xFFEEEEEEu}, {0xFF667788u, 0xFFFFFFFFu},
        {0xFF333333u, 0xFF666666u}, {0xFF000000u, 0xFFAABBCCu}, {0xFF111111u, 0xFFBBCCDDu}, {0xFF001122u, 0xFF777777u},
        {0xFF888888u, 0xFFFFFFFFu}, {0x11223344u, 0x77FFFFFFu}, {0x77222222u, 0x77333333u}, {0xFFFF0000u, 0xFFFFFFFFu}};
    unsigned overlayColour = 0x77000000u;
};

extern constinit SObject<UiOptions> g_ui_options;

// The style record (made on first use).
inline UiOptions& UiStyle() { return *g_ui_options.ObjDefer(); }
