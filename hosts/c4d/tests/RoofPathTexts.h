// The path texts' roots and cell keys of the roof panels' rows, as the roof tests spell them.
#pragma once

#define RECT "RectRoofObj(135fcf577089354b)"
#define LINE "LineRoofObj(6e369526d033835e)"
#define NGON "NGonRoofObj(dbb55dcb169c7f01)"
#define EXTEND "ExtendRoofObj(642ae32b0008a5c)"
#define AUTO "AutoRoofObj(b161a9c9f02138b4)"
#define RECT_TOOL "RectTool(2b792b227ece4418)"
#define NET_TOOL "NetTool(ee7a389c9cc9edae)"
#define CIRC_TOOL "CircTool(162b9400784276bc)"
#define DBL "(8a5ac86916b5e1e4)"
#define DIST "(c192119123276a27)"
#define INTC "(df95f7aa8d070204)"
