#include "plot_fixture.h"

#include <algorithm>
#include <cstring>

namespace kit_test {

using tessix_test::vkit::kGroupFlag;
using tessix_test::vkit::kValid;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::zoomByte;

namespace {

UINT16 s_palette[256];

int metres(int px) {
    return (int)((long long)px * 1000000 / 1024);
}

}  // namespace

Att attEnum(UINT16 code, U8 v) {
    return Att{code, Bytes{v}};
}
Att attList(UINT16 code, std::initializer_list<U8> v) {
    Bytes b{(U8)v.size()};
    b.insert(b.end(), v.begin(), v.end());
    return Att{code, b};
}
Att attWord(UINT16 code, U16 v) {
    return Att{code, Bytes{(U8)v, (U8)(v >> 8)}};
}
Att attLong(UINT16 code, U32 v) {
    return Att{code, Bytes{(U8)v, (U8)(v >> 8), (U8)(v >> 16), (U8)(v >> 24)}};
}

Bytes plotChart(const std::vector<Lay>& layers) {
    MapDb db(sSquareMap());
    std::vector<U32> fields;
    for (const Lay& l : layers) {
        std::vector<tessix_test::vkit::Mask> masks;
        for (const Feat& f : l.feats) {
            std::vector<int> pos;
            for (const Att& a : f.atts) {
                const int p = ch2_PositionOfAttributeInList(f.obj, a.code);
                EXPECT_GE(p, 0) << "object " << (int)f.obj << " has no attribute " << a.code;
                if (p >= 0) pos.push_back(p);
            }
            auto m =
                std::find_if(masks.begin(), masks.end(), [&](const auto& e) { return e.object == f.obj; });
            if (m == masks.end())
                masks.push_back({f.obj, pos});
            else
                for (int p : pos)
                    if (std::find(m->positions.begin(), m->positions.end(), p) == m->positions.end())
                        m->positions.push_back(p);
        }
        Body body = layerBody(l.code, 0, l.lower, l.upper, masks);
        body.v[7] = (U8)l.category;
        body.v[8] = (U8)(l.category >> 8);
        const U32 rec = db.record(18, body, 1, (U16)(kValid | (l.unit << 8)));
        fields.push_back(Db::bodyOf(rec) + 3);
    }
    db.link(0xFFFFFFFFu);
    struct Pending {
        U32 pointer;
        Ring ring;
        U32 flags;
    };
    std::vector<Pending> pending;
    for (size_t i = 0; i < layers.size(); ++i) {
        db.set32(fields[i], db.at());
        for (const Feat& f : layers[i].feats) {
            // Attribute bytes in the order of the object's list.
            std::vector<const Att*> atts;
            for (const Att& a : f.atts) atts.push_back(&a);
            std::sort(atts.begin(), atts.end(), [&](const Att* a, const Att* b) {
                return ch2_PositionOfAttributeInList(f.obj, a->code) <
                       ch2_PositionOfAttributeInList(f.obj, b->code);
            });
            Body data;
            for (const Att* a : atts) data.raw(a->bytes);
            const U16 flags = (U16)(kValid | (f.group ? kGroupFlag : 0));
            if (f.rings.empty()) {
                Body b;
                b.u8(f.obj).u8(zoomByte(0, 15)).u16(data.size()).raw(data.v);
                if (f.valueWord >= 0) b.u16((U32)f.valueWord);
                b.u32((U32)metres(f.x) + 1).u32((U32)metres(f.y) + 1);
                db.record(f.valueWord >= 0 ? 44 : 40, b, 1, flags);
                continue;
            }
            int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
            for (const Ring& r : f.rings)
                for (auto [x, y] : r) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            const bool area = f.rings.size() > 0 && (layers[i].code & 3) == 2;
            Body b;
            b.u16((U32)x0).u16((U32)y0).u16((U32)x1).u16((U32)y1).u8(f.obj).u8(zoomByte(0, 15));
            b.u16(data.size()).raw(data.v).u16((U32)f.rings.size());
            const U32 first = b.size();
            for (size_t r = 0; r < f.rings.size(); ++r) b.u32(0);
            const U32 rec = db.record(area ? 24 : 32, b, 1, flags);
            for (size_t r = 0; r < f.rings.size(); ++r) {
                const bool hidden = r < f.hidden.size() && f.hidden[r];
                pending.push_back({Db::bodyOf(rec) + first + (U32)(4 * r), f.rings[r],
                                   0x80000000u | (hidden ? 0x40000000u : 0)});
            }
        }
        db.link(0xFFFFFFFFu);
    }
    for (const Pending& p : pending) {
        db.set32(p.pointer, db.at() | p.flags);
        Body s;
        s.u16((U32)p.ring[0].first).u16((U32)p.ring[0].second);
        for (size_t j = 1; j < p.ring.size(); ++j)
            s.u8(0x88).u16((U32)p.ring[j].first).u16((U32)p.ring[j].second);
        s.u8(0);
        db.raw(s.v);
    }
    return db.b;
}

void PlotTest::SetUp() {
    KitTest::SetUp();
    for (int i = 0; i < 256; ++i) s_palette[i] = (UINT16)(0x100 + i);
    gr_SetColorPalette(s_palette);
    plt_InstallPatternsAndBitmaps();
    static FONT fonts[6];
    static SINT (*const inits[6])(FONT*) = {fnt_INIT_Zadavezor06x09,       fnt_INIT_Zadavezor06x11,
                                            fnt_INIT_Zadavezor09x15,       fnt_INIT_Zadavezor12x17_OldEy,
                                            fnt_INIT_Zadavezor12x21_OldEy, fnt_INIT_Zadavezor18x29_OldEy};
    for (int i = 0; i < 6; ++i) {
        inits[i](&fonts[i]);
        gr_AddFont(&fonts[i], i);
    }
    pix.assign((size_t)(kW / 2) * kH, 0);
    gr_InitGC(&gc, PIXELDIM{kW, kH}, pix.data());
    gr_ResetRotationContext(&rot);
    gr_SetRotationAngle(&rot, 0);
    fill = std::make_unique<GL_POLYFILL>();
    mask.assign((size_t)(kW / 32 + 1) * (kH + 1), 0);
    gr_PolyFillInit(fill.get(), kW, kH, mask.data());
    map = std::make_unique<MAPCONTEXT2>();
    res = std::make_unique<RESOURCECONTEXT2>();
    pltr_InitWL(&win, &gc, &rot, &centreRel, &centrePixel);
    k = PLT_CONSTDBASE{};
    k.DepthUnit = PL_METERS;
    k.ucDepthContour = 255;
    k.pRotateInfo = &rot;
    k.pPolyFillDescr = fill.get();
    k.LightSectorsOn = PL_TOGGLE_ON;
    k.OldEyesOn = PL_TOGGLE_OFF;
    k.PresentationType = PL_TOGGLE_INT;
    k.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
    k.DispMode = PL_DISPMODE_DAY;
    k.ChartDetail = PL_DETAILED;
    k.APViewType = AP_NONE;
    for (BOOL& g : win.pltGroupOn) g = 1;
}

void PlotTest::setAngle(double degrees) {
    gr_SetRotationAngle(&rot, degrees);
}

S32 PlotTest::load(const Bytes& chart) {
    slot = open(chart);
    EXPECT_TRUE(read([&] {
        vSetUpMap(map.get(), slot, 14, kW, kH);
        ch2_SetAllLayersOn(map.get());
        res->iChartDeviceId = slot;
    }));
    return slot;
}

UINT16 PlotTest::at(int x, int y) const {
    return reinterpret_cast<const UINT16*>(pix.data())[(size_t)(kH - 1 - y) * kW + x];
}

int PlotTest::count(UINT16 v) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += at(x, y) == v;
    return n;
}

}  // namespace kit_test
