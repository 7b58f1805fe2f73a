// chart_dump tile: a vector tile of a chart's tile index: its header, its objects with their
// points, chains and rings, its soundings and z-order runs, and how each object shows and is
// prepared under the view options given.

#include "chart_dump_vector.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cmath>
#include <string>

#include "chart_dump_tileindex.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/tiles/jub_vector_tile.h"

using namespace JubLib;

namespace {

int tileUsage() {
    fprintf(
        stderr,
        "usage: chart_dump tile FILE X,Y,LEVEL [--layer L] [--level N] [--safety M] [--offset M]\n"
        "         [--hazard-type T]... [--filter T,SHALLOW,DEEP]... [--categories BITS] [--sources BITS]\n"
        "         [--forced] [--no-spots] [--no-contours] [--no-tides] [--fishing-boundaries]\n"
        "  depths in metres; T: feature type; BITS: decimal or 0x hexadecimal\n");
    return 2;
}

bool number(const char* text, double* out) {
    char* end = nullptr;
    const double v = strtod(text, &end);
    if (!*text || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool integer(const char* text, long lo, long hi, long* out) {
    char* end = nullptr;
    const long long v = strtoll(text, &end, 0);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = (long)v;
    return true;
}

const char* encodingName(int encoding) {
    static const char* names[] = {"U8", "U16", "U32", "Root63", "Delta8", "Delta16", "Delta32"};
    return encoding >= 0 && encoding <= 6 ? names[encoding] : "unknown";
}

const char* geometryName(int type) {
    switch (type & JubGeometryType_Type) {
        case JubGeometryType_None:
            return "none";
        case JubGeometryType_Point:
            return "point";
        case JubGeometryType_Line:
            return "line";
        case JubGeometryType_Area:
            return "area";
        default:
            return "sounding";
    }
}

void printPoints(const QVector<QPointF>& points) {
    for (const QPointF& p : points) printf(" (%.9g, %.9g)", p.x(), p.y());
    printf("\n");
}

void printChain(const char* indent, int i, const JubChain& c) {
    printf("%schain %d: flags %d%s%s, extensions %.9g %.9g, offset %.9g, %d points:", indent, i,
           (int)c.m_flags, (c.m_flags & JubChainFlags_Masked) ? " masked" : "",
           (c.m_flags & JubChainFlags_Reversed) ? " reversed" : "", c.m_startExtension, c.m_endExtension,
           c.m_startOffset, (int)c.m_points.size());
    printPoints(c.m_points);
}

// What PreRender chose for the object's feature.
std::string preRenderChoice(const JubFeaturePtr& f, bool result) {
    if (!result) return "none (drawn by its geometry)";
    if (const QSharedPointer<JubS52Symbology> s = f->s52Symbology())
        return "procedure " + s->procedure().toStdString();
    if (f->hasEnc()) return std::to_string(f->s52Symbologies().size()) + " S-52 instructions";
    return "nothing to prepare";
}

}  // namespace

int chartDumpTile(int argc, char** argv) {
    if (argc < 2) return tileUsage();
    JubTileId tile;
    JubTilePointF unused;
    bool isTile = false;
    if (!tileOrPoint(argv[1], &tile, &unused, &isTile) || !isTile) return tileUsage();
    int layer = 0;
    long level = tile.GetLevel(), value = 0;
    double metres = 0;
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    for (int i = 2; i < argc; ++i) {
        const char* a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!strcmp(a, "--forced")) {
            view->enableForcedHazards();
        } else if (!strcmp(a, "--no-spots")) {
            view->disableSpotSoundings();
        } else if (!strcmp(a, "--no-contours")) {
            view->disableContourLines();
        } else if (!strcmp(a, "--no-tides")) {
            view->disableTideStations();
        } else if (!strcmp(a, "--fishing-boundaries")) {
            view->enableFishingBoundaries();
        } else if (!next) {
            return tileUsage();
        } else if (!strcmp(a, "--layer")) {
            if (!layerOption(argv[++i], &layer)) return tileUsage();
        } else if (!strcmp(a, "--level")) {
            if (!integer(argv[++i], 0, 30, &level)) return tileUsage();
        } else if (!strcmp(a, "--safety")) {
            if (!number(argv[++i], &metres)) return tileUsage();
            view->setSafetyDepth(metres);
        } else if (!strcmp(a, "--offset")) {
            if (!number(argv[++i], &metres)) return tileUsage();
            view->setOffsetMeters(metres);
        } else if (!strcmp(a, "--hazard-type")) {
            if (!integer(argv[++i], 0, 255, &value)) return tileUsage();
            view->addHazardType((JubFeatureTypes)value);
        } else if (!strcmp(a, "--categories")) {
            if (!integer(argv[++i], 0, 0xFFFFFFFFL, &value)) return tileUsage();
            view->setDisplayCategories((UInt32)value);
        } else if (!strcmp(a, "--sources")) {
            if (!integer(argv[++i], 0, 3, &value)) return tileUsage();
            view->setDepthSources((Int32)value);
        } else if (!strcmp(a, "--filter")) {
            double v[3];
            const std::string text = argv[++i];
            const size_t c1 = text.find(','), c2 = text.find(',', c1 == std::string::npos ? c1 : c1 + 1);
            if (c1 == std::string::npos || c2 == std::string::npos ||
                !number(text.substr(0, c1).c_str(), &v[0]) ||
                !number(text.substr(c1 + 1, c2 - c1 - 1).c_str(), &v[1]) ||
                !number(text.substr(c2 + 1).c_str(), &v[2]) || v[0] != std::floor(v[0]) || v[0] < 0 ||
                v[0] > 255)
                return tileUsage();
            view->addDepthFilter((JubFeatureTypes)v[0], JubDepthRange::FromMeters(v[1], v[2]));
        } else {
            return tileUsage();
        }
    }

    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    // The tile itself, whether or not its ancestors hold the layer.
    JubTileId wanted = tile;
    const JubQuadTreeNodePtr node = chart.tree->getNode(wanted);
    if (!node || node->getTileId() != tile || !node->containsLayer(layer)) {
        fprintf(stderr, "chart_dump: no tile %s in layer %d\n", tile.ToString().toStdString().c_str(), layer);
        return 1;
    }
    const JubBlockPtr block = chart.source->GetBlock(node->getLayerOffset(layer), JubBlockId_ANY);
    if (!block || (block->blockId() != JubBlockId_VectorTile && block->blockId() != JubBlockId_EncTile)) {
        fprintf(stderr, "chart_dump: tile %s of layer %d is not a vector tile\n",
                tile.ToString().toStdString().c_str(), layer);
        return 1;
    }
    const JubRenderAssetsPtr assets(new JubRenderAssets);
    assets->m_viewOptions = view;
    assets->m_settings = chart.source->GetJubSettings();
    assets->m_presentation = chart.file->GetPresentation();
    const JubContextPtr context(new JubContext(assets->m_presentation, view, assets->m_settings, (int)level));
    QSharedPointer<JubVectorTile> vector;
    try {
        vector = JubVectorTile::Create(tile, layer, block, chart.file.toWeakRef(), assets, 0, node->isLeaf(),
                                       JubTileOptions_RenderItems);
    } catch (const JubException& e) {
        fprintf(stderr, "chart_dump: tile refused: %s\n", e.what());
        return 1;
    } catch (const JubNotImplementedException& e) {
        fprintf(stderr, "chart_dump: tile refused: %s\n", e.what());
        return 1;
    }

    const VectorTileHeaderStruct& h = vector->header();
    printf("tile %s layer %d: block %d%s, %d bytes%s, %s\n", tile.ToString().toStdString().c_str(), layer,
           (int)block->blockId(), vector->useEnc() ? " (ENC)" : "", (int)block->Buffer()->size(),
           vector->opaque() ? ", opaque" : "", node->isLeaf() ? "leaf" : "not a leaf");
    printf("header: %d bytes, encoding %s (%d), insignificant bits %d\n", (int)h.m_headerSize,
           encodingName(h.m_vertexEncoding), (int)h.m_vertexEncoding, (int)h.m_insignificantBits);
    printf(
        "tables: objects %d rings %d chains %d vertices %d text hints %d soundings %d features %d values %d "
        "end %d\n",
        h.m_objectTableOffset, h.m_ringTableOffset, h.m_chainTableOffset, h.m_vertexTableOffset,
        h.m_textHintTableOffset, h.m_soundingTablesOffset, h.m_featureTableOffset,
        h.m_attributeValueTableOffset, h.m_endOfTablesOffset);
    printf("view: level %ld; %zu objects\n", level, vector->objects().size());

    QImage image(1, 1, QImage::Format_RGB16);
    QPainter painter(&image);
    int i = 0;
    for (const JubVectorObject& o : vector->objects()) {
        const JubFeaturePtr f = o.feature();
        const VectorObjectStruct& r = o.record();
        printf(
            "object %d: feature %d (%s, type %d, class %d) z-order %.9g, geometry %s (%d), index %d count "
            "%d, "
            "hints 0x%02x\n",
            i++, r.FeatureId, f->name().toStdString().c_str(), (int)f->featureType(), (int)f->EncObjl(),
            (double)f->zOrder(), geometryName(r.GeometryType), (int)r.GeometryType, r.GeometryIndex,
            (int)r.Count, (unsigned)r.RenderHints);
        if (const auto* g = dynamic_cast<const JubPointGeometry*>(o.geometry().data())) {
            printf("  points:");
            printPoints(g->elements());
        } else if (const auto* g = dynamic_cast<const JubLineGeometry*>(o.geometry().data())) {
            for (int c = 0; c < g->elements().size(); c++) printChain("  ", c, g->elements()[c]);
        } else if (const auto* g = dynamic_cast<const JubAreaGeometry*>(o.geometry().data())) {
            for (int ring = 0; ring < g->elements().size(); ring++) {
                printf("  ring %d: %d chains\n", ring, (int)g->elements()[ring].size());
                for (int c = 0; c < g->elements()[ring].size(); c++)
                    printChain("    ", c, g->elements()[ring][c]);
            }
        } else if (const auto* g = dynamic_cast<const JubSoundingGeometry*>(o.geometry().data())) {
            printf("  soundings: %d%s\n", (int)g->elements().size(),
                   g->elements().isEmpty() && r.Count ? " (not decoded for this view)" : "");
            for (const JubSounding& s : g->elements())
                printf("    (%.9g, %.9g) depth %s\n", s.position().x(), s.position().y(),
                       s.depth().IsValid() ? std::to_string(s.depth().ToInt()).c_str() : "invalid");
        }
        const bool visible = o.isVisible(chart.file, context, assets);
        const bool featureVisible = f->isVisible(context, o.geometry());
        const bool prepared = f->PreRender(0, assets, o.geometry(), vector, QTransform(), 1.0);
        printf("  visible %s, feature visible %s, prepared: %s\n", visible ? "yes" : "no",
               featureVisible ? "yes" : "no", preRenderChoice(f, prepared).c_str());
    }
    for (const VectorTileZOrderTracker& t : vector->zOrders())
        printf("run: z-order %.9g objects %d to %d\n", t.m_zOrder, t.m_begin, t.m_end - 1);
    return 0;
}
