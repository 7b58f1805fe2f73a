// chart_dump s52: every ENC feature of a chart prepared by the feature itself, on a stand-in
// geometry of its kind (a point, a line or a square in the middle of the tile), and what its
// conditional procedure chose: symbol, line, pen, colour, pattern, brush, hazard depth, rotation,
// the items and texts it handed out and the instructions the chart could not make.

#include "chart_dump_s52.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <cmath>
#include <string>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"

using namespace JubLib;

namespace {

int usage() {
    fprintf(
        stderr,
        "usage: chart_dump s52 FILE [--presentation FILE] [--safety M] [--shallow M] [--offset M]\n"
        "         [--highlight] [--forced] [--no-sectors] [--no-light-text] [--tile X,Y] [--sectors DIR]\n"
        "  depths in metres; --presentation takes the symbols of another chart; --sectors writes\n"
        "  each light sector image as DIR/<feature>.png\n");
    return 2;
}

bool number(const char* text, double* out) {
    char* end = nullptr;
    const double v = strtod(text, &end);
    if (!*text || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

JubFilePtr openFile(const char* path) {
    try {
        const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(QString::fromLocal8Bit(path)));
        if (file) return file;
    } catch (const JubException& e) {
        fprintf(stderr, "chart_dump: %s: %s\n", path, e.what());
        return JubFilePtr();
    }
    fprintf(stderr, "chart_dump: %s: not a chart\n", path);
    return JubFilePtr();
}

// A stand-in geometry of the feature's kind in tile units.
JubGeometryPtr geometryOf(JubFeatureTypes type) {
    // Large enough for the area to have a centroid.
    const QPointF a(32, 32), b(224, 32), c(224, 224), d(32, 224);
    switch (type) {
        case JubFeatureTypes_ENC_Point:
            return JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, {QPointF(128, 128)}));
        case JubFeatureTypes_ENC_LINE:
            return JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, {a, c})}));
        default:
            return JubGeometryPtr(
                new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, {a, b, c, d, a})}}));
    }
}

const char* kindOf(JubFeatureTypes type) {
    return type == JubFeatureTypes_ENC_Point ? "point" : type == JubFeatureTypes_ENC_LINE ? "line" : "area";
}

std::string depthText(JubDepth d) {
    if (!d.IsValid()) return "invalid";
    char buf[32];
    snprintf(buf, sizeof buf, "%.4f m", d.Meters());
    return buf;
}

}  // namespace

int chartDumpS52(int argc, char** argv) {
    if (argc < 1) return usage();
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    const char* presentationPath = nullptr;
    const char* sectors = nullptr;
    int tileX = 0, tileY = 1;
    double m = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!strcmp(a, "--highlight")) {
            view->enableSymbolHighlight();
        } else if (!strcmp(a, "--forced")) {
            view->enableForcedHazards();
        } else if (!strcmp(a, "--no-sectors")) {
            view->disableLightSectors();
        } else if (!strcmp(a, "--no-light-text")) {
            view->disableLightSectorText();
        } else if (!next) {
            return usage();
        } else if (!strcmp(a, "--presentation")) {
            presentationPath = argv[++i];
        } else if (!strcmp(a, "--sectors")) {
            sectors = argv[++i];
        } else if (!strcmp(a, "--tile")) {
            if (sscanf(argv[++i], "%d,%d", &tileX, &tileY) != 2) return usage();
        } else if (!strcmp(a, "--safety") || !strcmp(a, "--shallow") || !strcmp(a, "--offset")) {
            if (!number(argv[++i], &m)) return usage();
            if (!strcmp(a, "--safety")) view->setSafetyDepth(m);
            if (!strcmp(a, "--shallow")) view->setShallowWaterDepth(m);
            if (!strcmp(a, "--offset")) view->setOffsetMeters(m);
        } else {
            return usage();
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    char appName[] = "chart_dump";
    char* appArgv[] = {appName, nullptr};
    QGuiApplication app(appArgc, appArgv);

    const JubFilePtr file = openFile(argv[0]);
    if (!file) return 1;
    const JubFilePtr symbols = presentationPath ? openFile(presentationPath) : file;
    if (!symbols) return 1;
    const JubRenderAssetsPtr assets(new JubRenderAssets(symbols->GetPresentation()));
    assets->m_viewOptions = view;
    printf("symbols from %s; tile %d,%d\n",
           assets->m_presentation ? (presentationPath ? presentationPath : "the chart") : "nowhere", tileX,
           tileY);
    const auto tile = JubVectorTile::Create(JubTileId(tileX, tileY, 5), 0, file.toWeakRef(), 0, true);
    int status = 0;
    // The ENC table's features up to the first number it refuses.
    for (int i = 0; i < (1 << 24); i++) {
        JubFeaturePtr f;
        try {
            f = file->GetEncFeature(i, false);
        } catch (const JubException&) {
            break;
        }
        if (!f) continue;
        const JubGeometryPtr geometry = geometryOf(f->featureType());
        printf("%d: %s (class %d, %s)", i, f->name().toStdString().c_str(), (int)f->EncObjl(),
               kindOf(f->featureType()));
        try {
            f->PreRender(i, assets, geometry, tile, QTransform(), 1.0);
        } catch (const JubException& e) {
            printf(": %s\n", e.what());
            status = 1;
            continue;
        }
        const QSharedPointer<JubS52SymbologyCS> cs = f->s52Symbology();
        if (!cs) {
            printf(": instructions\n");
            continue;
        }
        const JubS52Choice& c = cs->choice();
        std::string out = ": " + cs->procedure().toStdString();
        auto add = [&](const char* what, const QString& value) {
            if (!value.isEmpty()) out += std::string(", ") + what + " " + value.toStdString();
        };
        add("symbol", c.symbol);
        add("line", c.line);
        add("pen", c.pen);
        add("colour", c.colour);
        add("pattern", c.pattern);
        add("brush", c.brush);
        add("overlay", c.overlay);
        add("danger", c.danger);
        if (c.hazardDepth.IsValid()) out += ", hazard depth " + depthText(c.hazardDepth);
        if (cs->rotation() != 0) out += ", rotation " + std::to_string((int)std::lround(cs->rotation()));
        if (cs->lightSector() && cs->image())
            out += ", sector image " + std::to_string(cs->image()->width()) + "x" +
                   std::to_string(cs->image()->height());
        printf("%s\n", out.c_str());
        for (const JubS52HandedItem& handed : cs->handedItems()) {
            const JubRenderItem& item = handed.item;
            const RenderImageInfoPtr image = item.GetImageInfo();
            printf("   item %s%s order %d flags %u image %dx%d", handed.symbol.toStdString().c_str(),
                   handed.hazard ? " (hazard)" : "", (int)item.m_renderOrder, (unsigned)item.m_pointFlags,
                   image ? (int)image->width() : 0, image ? (int)image->height() : 0);
            if (item.HasDepth()) printf(" depth %s", depthText(item.GetDepth()).c_str());
            if (item.RenderPositionCount() > 0)
                printf(" angle %.7g", (double)item.GetRenderPositions()->at(0).m_angleRad);
            printf("\n");
        }
        for (const JubS52HandedText& t : cs->handedTexts())
            printf("   text \"%s\"%s\n", t.text.toStdString().c_str(),
                   t.format.isEmpty() ? "" : (" as " + t.format.toStdString()).c_str());
        for (const QString& r : c.refused) printf("   left out %s\n", r.toStdString().c_str());
        if (sectors && cs->lightSector() && cs->image()) {
            const QString path = QString::fromLocal8Bit(sectors) + "/" + QString::number(i) + ".png";
            if (!cs->image()->save(path, "PNG")) {
                fprintf(stderr, "chart_dump: cannot write %s\n", path.toLocal8Bit().constData());
                status = 1;
            }
        }
    }
    return status;
}
