// ".s1d" and ".s2d" files from outside: the bytes read as a 1D or a 2D shape. Every curve read
// has segments of at least four control points with positive weights and finite weighted
// points, and its thumbnail draws; what was read writes back and reads again with as many curves.
//
// Input: one byte (bit 0: a 2D shape), then the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/cell/fuzz/FuzzCells.h"
#include "core/curves/Cur.h"
#include "core/foundation/BFile.h"
#include "core/library/Shape2D.h"
#include "testing/library/LibraryFixtures.h"

namespace {

class NullDraw : public BThumbDraw {
public:
    void DRAW_LINE_SEG(Vec3<double>&, Vec3<double>&, int) override {}
    void DRAW_TEXT(const char*, Vec3<double>&, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 16)) return 0;
    TestLibElements elements;
    Shape1D one(elements, LIB_1D);
    Shape2D two(elements, LIB_2D);
    CurveShape& shape = (data[0] & 1) ? static_cast<CurveShape&>(two) : static_cast<CurveShape&>(one);
    BFile file;
    if (!file.SetBytes(reinterpret_cast<const char*>(data + 1), size - 1)) return 0;
    shape.ReadFile(file);
    for (int c = 0; c < shape.m_curs.curs.Count(); ++c) {
        const Cur* cur = shape.m_curs.curs[c];
        FuzzCheck(cur != nullptr);
        for (int s = 0; s < cur->segs.Count(); ++s) {
            const BaseSegment<double>& seg = *cur->segs[s];
            FuzzCheck(seg.Count() >= 4);
            for (int k = 0; k < seg.Count(); ++k) {
                Vec4<double> pw;
                seg.CalcPw(pw, k);
                FuzzCheck(pw.w > 0 && std::isfinite(pw.x) && std::isfinite(pw.y) && std::isfinite(pw.z));
            }
        }
    }
    if (shape.m_loaded && std::isfinite(shape.m_size.x) && std::isfinite(shape.m_size.y)) {
        NullDraw draw;
        shape.drawShapeThumb(draw, false);
    }
    // Weights are written exactly: however small, the file reads back.
    if (!shape.m_loaded || (!(data[0] & 1) && shape.m_curs.curs.Count() != 1)) return 0;
    const std::string path = FuzzScratchPath("fuzz.sxd");
    FuzzCheck(shape.SaveFile(path.c_str()));
    Shape1D one2(elements, LIB_1D);
    Shape2D two2(elements, LIB_2D);
    CurveShape& again = (data[0] & 1) ? static_cast<CurveShape&>(two2) : static_cast<CurveShape&>(one2);
    BFile back;
    FuzzCheck(back.Load(path.c_str()) && again.ReadFile(back));
    FuzzCheck(again.m_curs.curs.Count() == shape.m_curs.curs.Count());
    return 0;
}
