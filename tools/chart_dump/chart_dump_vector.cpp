// chart_dump tile: a vector tile of a chart's tile index: its header, its objects with their
// points, chains and rings, its soundings and z-order runs, and how each object shows and is
// prepared under the view options given.
// chart_dump render: a vector tile drawn into itself or a deeper target tile, as an RGB16 PNG.
// chart_dump select: the objects a query's selection takes from a vector tile.

#include "chart_dump_vector.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "chart_dump_tileindex.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/tiles/jub_vector_tile.h"

using namespace JubLib;

namespace {

// Shared by the usage texts of tile and render, which both hand their words to viewOption. An
// option added there needs its line here.
const char* const kViewOptions =
    "  VIEW: [--safety M] [--offset M] [--hazard-type T]... [--filter T,SHALLOW,DEEP]...\n"
    "        [--shade SHALLOW,DEEP,#RRGGBB]... [--categories BITS] [--sources BITS] [--forced]\n"
    "        [--no-spots] [--no-contours] [--no-tides] [--fishing-boundaries]\n"
    "  depths in metres; T: feature type; BITS: decimal or 0x hexadecimal\n";

int tileUsage() {
    fprintf(stderr,
            "usage: chart_dump tile FILE X,Y,LEVEL [--layer L] [--level N] VIEW...\n"
            "%s",
            kViewOptions);
    return 2;
}

// Accepts a finite number that fills the whole text, and leaves *out alone otherwise. The test for
// empty text is needed because strtod then stops at the terminator, which alone would look like a
// complete parse. Words such as "inf" and "nan" parse but are turned away by isfinite.
bool number(const char* text, double* out) {
    char* end = nullptr;
    const double v = strtod(text, &end);
    if (!*text || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Base 0 lets the prefix pick the base: "0x1F" is 31, and a leading zero means octal, so "010" is
// 8. As in number(), the whole text must be used and *out changes only on success; both ends of
// the range are allowed.
bool integer(const char* text, long lo, long hi, long* out) {
    char* end = nullptr;
    const long long v = strtoll(text, &end, 0);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = (long)v;
    return true;
}

// "SHALLOW,DEEP,#RRGGBB", depths in metres, shallower first.
bool shadeOption(const std::string& text, JubViewOptions& view) {
    // Without a first comma c2 becomes npos too, so the one test below covers both. In
    // "0,5,#ff0000" the commas are at 1 and 3, giving "0", "5" and "#ff0000".
    const size_t c1 = text.find(','), c2 = c1 == std::string::npos ? c1 : text.find(',', c1 + 1);
    if (c2 == std::string::npos) return false;
    double shallow = 0, deep = 0;
    const QColor colour(QString::fromStdString(text.substr(c2 + 1)));
    // QColor also understands names such as "red", hence the separate test for '#'. Reading
    // text[c2 + 1] is valid even when nothing follows the comma, since a std::string yields a null
    // character at its end. Equal depths are refused along with reversed ones.
    if (!number(text.substr(0, c1).c_str(), &shallow) ||
        !number(text.substr(c1 + 1, c2 - c1 - 1).c_str(), &deep) || !(shallow < deep) || !colour.isValid() ||
        text[c2 + 1] != '#')
        return false;
    // Reached only once all three parts have passed, so a refused value leaves the view options
    // untouched.
    view.enableDepthShading();
    view.addDepthAreaMeters(shallow, deep, colour);
    return true;
}

// The view options tile and render share, at argv[*i]: 1 when taken (*i on its last word), 0
// when it is not one of them, -1 when its value is refused.
int viewOption(int argc, char** argv, int* i, JubViewOptions& view) {
    // Switches without a value come first; options with one are looked up in a table before their
    // value is touched. This way a word that belongs to the caller returns 0 with *i unmoved, and
    // the caller can try its own options on it.
    const char* a = argv[*i];
    if (!strcmp(a, "--forced")) {
        view.enableForcedHazards();
    } else if (!strcmp(a, "--no-spots")) {
        view.disableSpotSoundings();
    } else if (!strcmp(a, "--no-contours")) {
        view.disableContourLines();
    } else if (!strcmp(a, "--no-tides")) {
        view.disableTideStations();
    } else if (!strcmp(a, "--fishing-boundaries")) {
        view.enableFishingBoundaries();
    } else {
        // Each name here needs its own branch below, except --shade, which is handled by the final
        // else. A name added without a branch would have its value parsed as a shade.
        static const char* const withValue[] = {"--safety",  "--offset", "--hazard-type", "--categories",
                                                "--sources", "--filter", "--shade"};
        if (std::none_of(std::begin(withValue), std::end(withValue),
                         [&](const char* o) { return !strcmp(a, o); }))
            return 0;
        if (*i + 1 >= argc) return -1;
        // Leaves *i on the value, so the ++i of the caller's loop lands on the next option.
        const char* v = argv[++*i];
        double metres = 0;
        long value = 0;
        if (!strcmp(a, "--safety")) {
            if (!number(v, &metres)) return -1;
            view.setSafetyDepth(metres);
        } else if (!strcmp(a, "--offset")) {
            if (!number(v, &metres)) return -1;
            view.setOffsetMeters(metres);
        } else if (!strcmp(a, "--hazard-type")) {
            if (!integer(v, 0, 255, &value)) return -1;
            view.addHazardType((JubFeatureTypes)value);
        } else if (!strcmp(a, "--categories")) {
            if (!integer(v, 0, 0xFFFFFFFFL, &value)) return -1;
            view.setDisplayCategories((UInt32)value);
        } else if (!strcmp(a, "--sources")) {
            if (!integer(v, 0, 3, &value)) return -1;
            view.setDepthSources((Int32)value);
        } else if (!strcmp(a, "--filter")) {
            double f[3];
            const std::string text = v;
            // A search starting at npos finds nothing, so a missing first comma makes c2 npos as
            // well. "17,0,10" gives type 17 and the range 0 to 10 metres.
            const size_t c1 = text.find(','), c2 = text.find(',', c1 == std::string::npos ? c1 : c1 + 1);
            if (c1 == std::string::npos || c2 == std::string::npos ||
                !number(text.substr(0, c1).c_str(), &f[0]) ||
                !number(text.substr(c1 + 1, c2 - c1 - 1).c_str(), &f[1]) ||
                !number(text.substr(c2 + 1).c_str(), &f[2]) || f[0] != std::floor(f[0]) || f[0] < 0 ||
                f[0] > 255)
                return -1;
            // The type was read as a floating-point number with the depths; the checks above have
            // made it whole and within 0 to 255, so the cast loses nothing.
            view.addDepthFilter((JubFeatureTypes)f[0], JubDepthRange::FromMeters(f[1], f[2]));
        } else if (!shadeOption(v, view)) {
            return -1;
        }
    }
    return 1;
}

const char* encodingName(int encoding) {
    // Indexed by the encoding value from the tile header, so the order is fixed and the bound
    // below must follow the length of the table.
    static const char* names[] = {"U8", "U16", "U32", "Root63", "Delta8", "Delta16", "Delta32"};
    return encoding >= 0 && encoding <= 6 ? names[encoding] : "unknown";
}

const char* geometryName(int type) {
    // Only the type bits are compared, as the byte can carry others; callers print the full byte
    // next to the name. Every type besides the four listed reads as "sounding".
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

// Ends the line itself, so callers print their label without a newline; an empty list leaves just
// the label.
void printPoints(const QVector<QPointF>& points) {
    for (const QPointF& p : points) printf(" (%.9g, %.9g)", p.x(), p.y());
    printf("\n");
}

void printChain(const char* indent, int i, const JubChain& c) {
    // Prints the flags as a number as well as by name, so bits other than masked and reversed
    // still show. The line is left open for printPoints to finish.
    printf("%schain %d: flags %d%s%s, extensions %.9g %.9g, offset %.9g, %d points:", indent, i,
           (int)c.m_flags, (c.m_flags & JubChainFlags_Masked) ? " masked" : "",
           (c.m_flags & JubChainFlags_Reversed) ? " reversed" : "", c.m_startExtension, c.m_endExtension,
           c.m_startOffset, (int)c.m_points.size());
    printPoints(c.m_points);
}

// What PreRender chose for the object's feature.
std::string preRenderChoice(const JubFeaturePtr& f, bool result) {
    // The choice is read back from the feature, not from PreRender's result, which says only
    // whether something was prepared. Call this right after PreRender for the same object. A
    // procedure is reported ahead of the instruction list.
    if (!result) return "none (drawn by its geometry)";
    if (const JubS52SymbologyCSPtr s = f->s52Symbology()) return "procedure " + s->procedure().toStdString();
    if (f->hasEnc()) return std::to_string(f->s52Symbologies().size()) + " S-52 instructions";
    return "nothing to prepare";
}

JubRenderAssetsPtr assetsOf(const Chart& chart, const QSharedPointer<JubViewOptions>& view) {
    // The view options are shared with the caller, not copied, so the pointer passed here and the
    // one inside the assets refer to the same object.
    const JubRenderAssetsPtr assets(
        new JubRenderAssets(chart.file->GetPresentation(), chart.source->GetJubSettings()));
    assets->SetViewOptions(view);
    return assets;
}

// Texts and sounding figures need a GUI application; without a display it draws offscreen.
std::unique_ptr<QGuiApplication> guiApplication() {
    // Must happen before the application is constructed, as Qt picks its platform plugin then. A
    // platform the user has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static and
    // not locals of this function. Callers hold the result in a variable declared before the
    // chart, which makes it the last of them to be destroyed.
    static int argc = 1;
    static char name[] = "chart_dump";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The items the tile hands the target, drawn over it as a frame draws them: by z-order, labels
// kept apart, lines' labels left to the tile.
int drawLabels(QPainter& painter, JubVectorTile& vector, const JubTileId& target, int size,
               const JubRenderAssetsPtr& assets) {
    // The target is copied to the heap because GetRenderItems takes a shared pointer. A null
    // result means that there is nothing to draw.
    const JubRenderItemVectorPtr items =
        vector.GetRenderItems(QSharedPointer<JubTileId>(new JubTileId(target)));
    if (!items) return 0;
    // Works on copies: sorting and Render both need items they may change, and the tile's own list
    // stays in its order.
    std::vector<JubRenderItem> sorted;
    for (const JubRenderItem& item : *items)
        if (item.NeedsRendering(target.GetLevel()) && item.RenderPositionCount() > 0) sorted.push_back(item);
    std::sort(sorted.begin(), sorted.end(), JubRenderItem::SortByZOrder);
    const JubPresentationPtr presentation = assets ? assets->presentation() : JubPresentationPtr();
    // One checker serves the whole loop, since a label can only be kept clear of those drawn
    // before it if they all share it. Its bounds are the picture in pixels.
    const QSharedPointer<JubTextPlotInterface> checker(
        new JubFrame::RotatedRectangleOverlapChecker(QRectF(0, 0, size, size)));
    // The caller's painter is scaled to tile fractions, but the items get their own transform from
    // fractions to pixels. Leaving the painter's scale in place would apply the size twice.
    painter.resetTransform();
    int drawn = 0;
    for (JubRenderItem& item : sorted) {
        if (item.IsAngledText(presentation)) continue;
        item.Render(painter, QTransform::fromScale(size, size), presentation, assets, target.GetLevel(), 0.0,
                    checker);
        // Counts the items handed to Render, whether or not the checker let them appear.
        drawn++;
    }
    return drawn;
}

}  // namespace

QSharedPointer<JubVectorTile> loadVectorTile(const Chart& chart, const JubTileId& tile, int layer,
                                             const JubRenderAssetsPtr& assets, JubBlockPtr* blockOut) {
    // The tile itself, whether or not its ancestors hold the layer.
    JubTileId wanted = tile;
    // getNode can answer with a node other than the one asked for, so its id is compared with the
    // untouched tile. Passing the copy keeps that comparison independent of anything done to the
    // argument.
    const JubQuadTreeNodePtr node = chart.tree->getNode(wanted);
    if (!node || node->getTileId() != tile || !node->containsLayer(layer)) {
        fprintf(stderr, "chart_dump: no tile %s in layer %d\n", tile.ToString().toStdString().c_str(), layer);
        return {};
    }
    const JubBlockPtr block = chart.source->GetBlock(node->getLayerOffset(layer), JubBlockId_ANY);
    // Two block kinds hold vector tiles, the plain one and the ENC one; other kinds are reported
    // and refused.
    if (!block || (block->blockId() != JubBlockId_VectorTile && block->blockId() != JubBlockId_EncTile)) {
        fprintf(stderr, "chart_dump: tile %s of layer %d is not a vector tile\n",
                tile.ToString().toStdString().c_str(), layer);
        return {};
    }
    // Set before decoding, so the caller has the block even when the tile is then refused.
    if (blockOut) *blockOut = block;
    try {
        // The tile receives only a weak reference to the file, so the caller's Chart must stay
        // alive for as long as the tile is used. Both kinds of exception end as a message and a
        // null pointer, which callers turn into exit status 1.
        return JubVectorTile::Create(tile, layer, block, chart.file.toWeakRef(), assets, 0, node->isLeaf(),
                                     JubTileOptions_RenderItems);
    } catch (const JubException& e) {
        fprintf(stderr, "chart_dump: tile refused: %s\n", e.what());
    } catch (const JubNotImplementedException& e) {
        fprintf(stderr, "chart_dump: tile refused: %s\n", e.what());
    }
    return {};
}

int chartDumpTile(int argc, char** argv) {
    if (argc < 2) return tileUsage();
    JubTileId tile;
    JubTilePointF unused;
    bool isTile = false;
    if (!tileOrPoint(argv[1], &tile, &unused, &isTile) || !isTile) return tileUsage();
    int layer = 0;
    // The view level starts as the tile's own level; --level replaces it to show how the objects
    // behave at another zoom.
    long level = tile.GetLevel();
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    for (int i = 2; i < argc; ++i) {
        // Shared view options are tried first, and viewOption moves i past a value it takes. What
        // remains are --layer and --level, which both need a value, so a last word with nothing
        // after it is a usage error.
        const int taken = viewOption(argc, argv, &i, *view);
        if (taken < 0) return tileUsage();
        if (taken > 0) continue;
        const char* a = argv[i];
        if (i + 1 >= argc) return tileUsage();
        if (!strcmp(a, "--layer")) {
            if (!layerOption(argv[++i], &layer)) return tileUsage();
        } else if (!strcmp(a, "--level")) {
            if (!integer(argv[++i], 0, 30, &level)) return tileUsage();
        } else {
            return tileUsage();
        }
    }

    const std::unique_ptr<QGuiApplication> app = guiApplication();
    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    const JubRenderAssetsPtr assets = assetsOf(chart, view);
    // Carries the level and the view options into the visibility tests below. They are settled by
    // now, because the command line has been read to its end.
    const JubContextPtr context =
        JubContextIfComplete(assets->m_presentation, view, assets->m_settings, (int)level);
    JubBlockPtr block;
    const QSharedPointer<JubVectorTile> vector = loadVectorTile(chart, tile, layer, assets, &block);
    if (!vector) return 1;

    // The header is printed as stored, with table offsets and not entry counts, to be compared
    // with the bytes of the block.
    const VectorTileHeaderStruct& h = vector->header();
    printf("tile %s layer %d: block %d%s, %d bytes%s, %s\n", tile.ToString().toStdString().c_str(), layer,
           (int)block->blockId(), vector->useEnc() ? " (ENC)" : "", (int)block->Buffer()->size(),
           vector->opaque() ? ", opaque" : "", vector->IsLeaf() ? "leaf" : "not a leaf");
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
        // The shape is found by casting, not by the type byte. An object without geometry matches
        // no branch and prints only its record line.
        if (const auto* g = dynamic_cast<const JubPointGeometry*>(o.geometry())) {
            printf("  points:");
            printPoints(g->points());
        } else if (const auto* g = dynamic_cast<const JubLineGeometry*>(o.geometry())) {
            for (size_t c = 0; c < g->chains().size(); c++) printChain("  ", (int)c, g->chains()[c]);
        } else if (const auto* g = dynamic_cast<const JubAreaGeometry*>(o.geometry())) {
            for (size_t ring = 0; ring < g->rings().size(); ring++) {
                const std::vector<JubChain>& chains = g->rings()[ring].chains();
                printf("  ring %d: %d chains\n", (int)ring, (int)chains.size());
                for (size_t c = 0; c < chains.size(); c++) printChain("    ", (int)c, chains[c]);
            }
        } else if (const auto* g = dynamic_cast<const JubSoundingGeometry*>(o.geometry())) {
            // The record's count is compared with the decoded list: a non-zero count with an empty
            // list means the soundings are in the tile but were not decoded for these view
            // options.
            printf("  soundings: %d%s\n", (int)g->GetSoundings().size(),
                   g->GetSoundings().isEmpty() && r.Count ? " (not decoded for this view)" : "");
            for (const JubSounding& s : g->GetSoundings())
                printf("    (%.9g, %.9g) depth %s\n", s.position().x(), s.position().y(),
                       s.depth().IsValid() ? std::to_string(s.depth().ToInt()).c_str() : "invalid");
        }
        const bool visible = o.isVisible(chart.file, context, assets);
        const bool featureVisible = f->isVisible(context, o.geometry());
        // Runs before the printf because preRenderChoice reads what this call leaves in the
        // feature; as arguments of a single call their order would not be fixed.
        const bool prepared = f->PreRender(0, assets, o.geometryPtr(), vector, QTransform(), 1.0);
        printf("  visible %s, feature visible %s, prepared: %s\n", visible ? "yes" : "no",
               featureVisible ? "yes" : "no", preRenderChoice(f, prepared).c_str());
    }
    for (const VectorTileZOrderTracker& t : vector->zOrders())
        printf("run: z-order %.9g objects %d to %d\n", t.m_zOrder, t.m_begin, t.m_end - 1);
    return 0;
}

namespace {

void printItem(const JubRenderItem& item) {
    printf("  feature %d type %d%s level %d", item.m_featureId, (int)item.m_featureType,
           item.m_isHazard ? " hazard" : "", (int)item.m_minLevel);
    if (item.m_hasText)
        printf(" text \"%s\" style %d", item.m_text.toUtf8().constData(), item.m_textStyleIndex);
    if (item.m_hasIcon)
        printf(" icon %d at (%d, %d)%s", item.m_iconIndex, item.m_iconPixelOffset.x, item.m_iconPixelOffset.y,
               item.m_linkTextAndIcon ? " linked" : "");
    // A negative symbol index or station id means that the item has none, while 0 is a valid value
    // and is printed.
    if (item.m_svgSymbolIndex >= 0) printf(" svg %d", item.m_svgSymbolIndex);
    if (item.m_hasDepth) printf(" depth %g m", item.m_jubDepth.Meters());
    if (item.m_tideStationId >= 0) printf(" station %d", item.m_tideStationId);
    printf(":");
    for (const JubRenderPosition& p : *item.m_positions)
        printf(" (%.4f, %.4f) %.3f rad", p.m_location.x, p.m_location.y, (double)p.m_angleRad);
    printf("\n");
}

// The items the target is handed, then the tile's contour labels by feature and level.
void printItems(JubVectorTile& vector, const JubTileId& target) {
    const JubRenderItemVectorPtr items =
        vector.GetRenderItems(QSharedPointer<JubTileId>(new JubTileId(target)));
    printf("render items for %s: %d\n", target.ToString().toStdString().c_str(),
           items ? (int)items->size() : 0);
    if (items)
        for (const JubRenderItem& item : *items) printItem(item);
    const QHash<Int32, QVector<JubRenderItem>>& labels = vector.contourLabelRenderItems();
    // QHash has no fixed order, so the feature ids are sorted to keep the output the same from run
    // to run.
    QList<Int32> features = labels.keys();
    std::sort(features.begin(), features.end());
    printf("contour labels: %d features\n", (int)features.size());
    for (Int32 feature : features)
        for (const JubRenderItem& item : labels.value(feature)) printItem(item);
}

// The tile drawn into the target as the tile's own drawing does it, but with its objects mapped
// from tile units (0 to size) onto the painter's tile fractions, as a frame maps each z-order run.
void drawTile(QPainter& painter, const JubVectorTile& vector, const JubTileId& tile, const JubTileId& target,
              int size, bool debug, const JubSettingsPtr& settings) {
    // n is the number of target tiles along one side of the tile. For tile 1,1,1 and target 5,6,3
    // it is 4, and the translation is (4 - 5, 4 - 6) = (-1, -2): the tile covers x from -1 to 3
    // and y from -2 to 2, with the target as the unit square at the origin.
    const double n = std::ldexp(1.0, target.GetLevel() - tile.GetLevel()), scaleFactor = 1.0 / size;
    painter.save();
    painter.translate(tile.GetX(true) * n - target.GetX(true), tile.GetY() * n - target.GetY());
    painter.scale(n, n);
    // The painter is now enlarged by n, so a pixel is 1 / (size * n) of the tile. With size 256
    // and n = 4 that is 1/1024, which keeps pixel-sized details at their size in the picture.
    if (debug)
        vector.renderBackgroundTestPattern(painter, scaleFactor / n);
    else
        vector.renderBackground(painter, scaleFactor / n);
    // The inner save confines the antialiasing and the scale from tile units to the objects. The
    // boundary that follows is drawn in tile fractions again.
    painter.save();
    if (settings && settings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(1.0 / size, 1.0 / size);
    vector.RenderObjectRange(painter, vector.objects().begin(), vector.objects().end(), target.GetLevel(),
                             scaleFactor / n);
    painter.restore();
    if (settings && settings->drawBoundaryPen()) vector.renderTileBoundary(painter, scaleFactor / n);
    painter.restore();
    // Drawn after the outer restore, in fractions of the target and not of the tile, which is why
    // scaleFactor is not divided by n here.
    vector.displayTileInfo(painter, scaleFactor, target, false);
}

}  // namespace

int chartDumpRender(int argc, char** argv) {
    JubTileId tile, target;
    JubTilePointF unused;
    bool isTile = false, debug = false, items = false, labels = false, ok = argc >= 3;
    int layer = 0;
    const char* out = nullptr;
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    ok = ok && tileOrPoint(argv[1], &tile, &unused, &isTile) && isTile;
    // Without --target the tile is drawn into itself. The copy has to come after the tile is
    // parsed and before the options are read.
    target = tile;
    for (int i = 2; ok && i < argc; ++i) {
        // The shared options get the first look. Anything else must be one of render's own, and
        // the first remaining word without a leading '-' is the output file; a second such word is
        // refused.
        const int taken = viewOption(argc, argv, &i, *view);
        if (taken != 0)
            ok = taken > 0;
        else if (!strcmp(argv[i], "--layer") && i + 1 < argc)
            ok = layerOption(argv[++i], &layer);
        else if (!strcmp(argv[i], "--target") && i + 1 < argc)
            ok = tileOrPoint(argv[++i], &target, &unused, &isTile) && isTile;
        else if (!strcmp(argv[i], "--debug"))
            debug = true;
        else if (!strcmp(argv[i], "--items"))
            items = true;
        else if (!strcmp(argv[i], "--labels"))
            labels = true;
        else if (!out && argv[i][0] != '-')
            out = argv[i];
        else
            ok = false;
    }
    if (!ok || !out) {
        fprintf(stderr,
                "usage: chart_dump render FILE X,Y,LEVEL [--layer L] [--target X,Y,LEVEL] VIEW... [--debug]\n"
                "         [--items] [--labels] OUT.png\n%s",
                kViewOptions);
        return 2;
    }
    const std::unique_ptr<QGuiApplication> app = guiApplication();

    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    const JubRenderAssetsPtr assets = assetsOf(chart, view);
    const QSharedPointer<JubVectorTile> vector = loadVectorTile(chart, tile, layer, assets);
    if (!vector) return 1;
    // drawTile places the target inside the tile's square, so a target elsewhere would show none
    // of it.
    if (!tile.isChild(target)) {
        fprintf(stderr, "chart_dump: %s is not inside %s\n", target.ToString().toStdString().c_str(),
                tile.ToString().toStdString().c_str());
        return 1;
    }
    // A chart file that gives no tile size is drawn at 256 pixels.
    const int size = chart.file->TileSize() > 0 ? chart.file->TileSize() : 256;
    QImage picture(size, size, QImage::Format_RGB16);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // From here the painter works in fractions of the target, 0 to 1 across the picture, as
    // drawTile expects.
    painter.scale(size, size);
    drawTile(painter, *vector, tile, target, size, debug, chart.source->GetJubSettings());
    int drawn = 0;
    // Comes after drawTile, both to lie on top and because drawLabels resets the painter's
    // transform.
    if (labels) drawn = drawLabels(painter, *vector, target, size, assets);
    // Painting has to be finished before the image is saved.
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(out), "PNG")) {
        fprintf(stderr, "chart_dump: cannot write %s\n", out);
        return 1;
    }
    printf("%s: vector tile %s drawn into %s, %d x %d pixels%s\n", out, tile.ToString().toStdString().c_str(),
           target.ToString().toStdString().c_str(), size, size, debug ? " over the test pattern" : "");
    if (labels) printf("labels: %d items drawn over it\n", drawn);
    if (items) printItems(*vector, target);
    return 0;
}

int chartDumpSelect(int argc, char** argv) {
    JubTileId tile;
    JubTilePointF unused;
    bool isTile = false, ok = argc >= 2 && tileOrPoint(argv[1], &tile, &unused, &isTile) && isTile;
    int layer = 0;
    // -1 marks the required --level and --type as not given. The class defaults to 65535, the
    // value that stands for any class.
    long level = -1, type = -1, objl = 0xFFFF;
    // Every option here has a value, so words are taken in pairs. The loop stops short of an
    // unpaired last word, and the argc % 2 test below then refuses it: FILE, the tile and whole
    // pairs always make an even count.
    for (int i = 2; ok && i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--layer"))
            ok = layerOption(argv[i + 1], &layer);
        else if (!strcmp(argv[i], "--level"))
            ok = integer(argv[i + 1], 0, 30, &level);
        else if (!strcmp(argv[i], "--type"))
            ok = integer(argv[i + 1], 0, 255, &type);
        else if (!strcmp(argv[i], "--class"))
            ok = integer(argv[i + 1], 0, 0xFFFF, &objl);
        else
            ok = false;
    }
    if (!ok || argc % 2 || level < 0 || type < 0) {
        fprintf(stderr,
                "usage: chart_dump select FILE X,Y,LEVEL --level N --type T [--class C] [--layer L]\n"
                "  T: geometry type (1 point, 2 line); C: S-57 object class, 65535 for any\n");
        return 2;
    }
    const std::unique_ptr<QGuiApplication> app = guiApplication();
    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    const QSharedPointer<JubVectorTile> vector = loadVectorTile(chart, tile, layer, assetsOf(chart, view));
    if (!vector) return 1;
    std::vector<JubVectorObject> selected;
    try {
        // The casts lose nothing, since integer() has already held the type to 0..255 and the
        // class to 0..65535. A selection the tile does not implement becomes a message and exit
        // status 1.
        selected = vector->SelectObjects((Int32)level, (byte)type, (JubEncObjl)objl);
    } catch (const JubNotImplementedException& e) {
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    }
    printf("%zu of %zu objects at level %ld, geometry type %ld, class %ld\n", selected.size(),
           vector->objects().size(), level, type, objl);
    for (const JubVectorObject& o : selected)
        printf("  feature %d (%s, type %d) geometry %d, index %d count %d\n", o.featureId(),
               o.feature()->name().toStdString().c_str(), (int)o.feature()->featureType(),
               (int)o.geometryType(), o.record().GeometryIndex, (int)o.record().Count);
    return 0;
}

namespace {

void printPositions(const char* what, const JubRenderPositionVectorPtr& positions) {
    printf("  %s:", what);
    if (!positions || positions->isEmpty()) printf(" none");
    for (const JubRenderPosition& p : *positions)
        printf(" (%.9g, %.9g) angle %.6g", p.m_location.x, p.m_location.y, (double)p.m_angleRad);
    printf("\n");
}

int geometryUsage() {
    fprintf(stderr, "usage: chart_dump geometry FILE X,Y,LEVEL N [--layer L]\n");
    return 2;
}

}  // namespace

int chartDumpGeometry(int argc, char** argv) {
    if (argc < 3) return geometryUsage();
    JubTileId tile;
    JubTilePointF unused;
    bool isTile = false;
    long index = 0, layerNumber = 0;
    // N is the object's position in the tile's list, counted from 0 as the tile command prints it,
    // and not a feature id.
    if (!tileOrPoint(argv[1], &tile, &unused, &isTile) || !isTile || !integer(argv[2], 0, 0x7FFFFFFF, &index))
        return geometryUsage();
    for (int i = 3; i < argc; i++) {
        if (!strcmp(argv[i], "--layer") && i + 1 < argc && integer(argv[i + 1], 0, 255, &layerNumber))
            i++;
        else
            return geometryUsage();
    }
    const std::unique_ptr<QGuiApplication> app = guiApplication();
    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    const QSharedPointer<JubVectorTile> vector =
        loadVectorTile(chart, tile, (int)layerNumber, assetsOf(chart, view));
    if (!vector) return 1;
    // The count is known only after loading, so N is checked here before it is used as an index.
    if (index >= (long)vector->objects().size()) {
        fprintf(stderr, "chart_dump: the tile has %zu objects\n", vector->objects().size());
        return 1;
    }
    const JubVectorObject& object = vector->objects()[(size_t)index];
    const JubGeometryPtr g = object.geometryPtr();
    if (!g) {
        // An object of geometry none holds no shape.
        printf("object %ld: geometry %s (byte %d)\n", index, geometryName(object.geometryType()),
               (int)object.geometryType());
        return 0;
    }
    // Shows the stored byte and the kind the geometry object reports side by side, so the two can
    // be compared.
    printf("object %ld: geometry %s (byte %d, kind %d)\n", index, geometryName(g->geometryByte()),
           (int)g->geometryByte(), (int)g->Type());
    if (const auto* points = dynamic_cast<const JubPointGeometry*>(g.data())) {
        printf("  points:");
        printPoints(points->points());
    } else if (const auto* line = dynamic_cast<const JubLineGeometry*>(g.data())) {
        // Each chain is printed twice: first its stored points with the extension lengths, then
        // the points linePoints() returns for drawing.
        for (size_t c = 0; c < line->chains().size(); c++) {
            printChain("  ", (int)c, line->chains()[c]);
            printf("    extended:");
            printPoints(line->chains()[c].linePoints());
        }
        printPositions("label", line->GetRenderPositions());
        printPositions("contour label candidates", line->CreateContourLinePossibilities());
    } else if (const auto* area = dynamic_cast<const JubAreaGeometry*>(g.data())) {
        for (size_t r = 0; r < area->rings().size(); r++) {
            const std::vector<JubChain>& chains = area->rings()[r].chains();
            // The polygon's point count is taken after the chains are joined, so it can be set
            // against the points of the single chains printed below.
            printf("  ring %d: %d chains, %d polygon points\n", (int)r, (int)chains.size(),
                   (int)area->rings()[r].toQPolygonF().size());
            for (size_t c = 0; c < chains.size(); c++) printChain("    ", (int)c, chains[c]);
        }
        printPositions("label", area->GetRenderPositions());
        // Called for its effect on the geometry, the count itself being dropped: the positions
        // read next are the centroid ones. The label line must therefore be printed before this
        // call.
        area->GetRenderPositionCount(true);
        printPositions("centroid", area->GetRenderPositions());
    } else if (const auto* soundings = dynamic_cast<const JubSoundingGeometry*>(g.data())) {
        printf("  soundings: %d\n", (int)soundings->GetSoundings().size());
        printPositions("positions", soundings->GetRenderPositions());
    }
    return 0;
}
