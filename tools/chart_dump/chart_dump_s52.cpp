// chart_dump s52: every ENC feature of a chart prepared by the feature itself, on a stand-in
// geometry of its kind (a point, a line or a square in the middle of the tile), and what its
// conditional procedure chose: symbol, line, pen, colour, pattern, brush, hazard depth, the depth of
// the water round a possible isolated danger, rotation, the items and texts it handed out and the
// instructions the chart could not make.
// With a tile (X,Y,LEVEL), the features of that vector tile on their own geometries instead: each
// feature's S-52 records, what each made (fill, pattern, pen, line, symbol, text, or why the chart
// refused it), the render items the feature's preparation handed the tile, and the tile's safety
// contour with the edges of its areas along which it is drawn.

#include "chart_dump_s52.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <cmath>
#include <string>

#include "chart_dump_tileindex.h"
#include "chart_dump_vector.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_dictionary.h"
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

// Returns 2 so that a caller can end with `return usage();`. A file that cannot be opened, a
// refused preparation or an unwritten sector image gives 1 instead.
int usage() {
    fprintf(stderr,
            "usage: chart_dump s52 FILE [X,Y,LEVEL [--layer L]] [--presentation FILE] [--safety M]\n"
            "         [--shallow M] [--offset M] [--shades 2|4] [--highlight] [--forced] [--no-sectors]\n"
            "         [--no-light-text] [--tile X,Y] [--sectors DIR]\n"
            "  depths in metres; X,Y,LEVEL: the features of that vector tile on their own geometries and\n"
            "  where the tile draws the safety contour; --shades: two or four depth shades;\n"
            "  --presentation takes the symbols of another chart; --sectors writes each light sector\n"
            "  image as DIR/<feature>.png\n");
    return 2;
}

// Accepts the text only when strtod consumes all of it: "12.5m" stops at the m and fails. An empty
// string needs its own test because there the end pointer also sits on the terminator, and
// isfinite turns away "nan" and "inf". On failure *out keeps its old value; negative numbers pass.
bool number(const char* text, double* out) {
    char* end = nullptr;
    const double v = strtod(text, &end);
    if (!*text || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// A file can fail by throwing or by coming back null. Both ways print one line to stderr and
// return null, so callers test only the pointer.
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
    // All three shapes are centred on (128, 128): the point lies there, the line is the diagonal
    // from (32, 32) to (224, 224), and the square has sides of 192 units. Any type other than
    // point and line gets the square, and its ring names corner a twice to close itself.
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

// Falls back to area just as geometryOf does, so the printed kind matches the geometry handed to
// the feature.
const char* kindOf(JubFeatureTypes type) {
    return type == JubFeatureTypes_ENC_Point ? "point" : type == JubFeatureTypes_ENC_LINE ? "line" : "area";
}

// Validity is tested before the value is read. A depth of 10 metres prints as "10.0000 m".
std::string depthText(JubDepth d) {
    if (!d.IsValid()) return "invalid";
    char buf[32];
    snprintf(buf, sizeof buf, "%.4f m", d.Meters());
    return buf;
}

// Leaves out alpha; madeOf prints that separately for fills.
std::string colourText(const QColor& c) {
    char buf[16];
    snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red(), c.green(), c.blue());
    return buf;
}

const char* styleName(LineStyle style) {
    return style == LineStyle_Solid    ? "solid"
           : style == LineStyle_Dashed ? "dashed"
           : style == LineStyle_Dotted ? "dotted"
                                       : "none";
}

// What the store's object of one record is, or why the chart refused it.
std::string madeOf(const JubS52SymbologyStruct& record, const JubRenderAssetsPtr& assets,
                   const JubFeaturePtr& f) {
    // Declared outside the try block because the rest of the function inspects it. A refusal
    // becomes the returned text, so the caller can go on to the feature's next record.
    JubS52SymbologyPtr made;
    try {
        made = JubS52SymbologyStore::instance()->Get(record, assets);
    } catch (const JubException& e) {
        return std::string("refused: ") + e.what();
    }
    if (!made) return "nothing (unknown command)";
    const JubPresentationPtr presentation = assets->presentation();
    // The object's class decides the text: each cast is tried in turn, the first that fits
    // returns, and an object that fits none ends as "procedure".
    if (auto* ac = dynamic_cast<JubS52SymbologyAC*>(made.data())) {
        // The brush may be null, which prints as "fill none alpha 0".
        const QSharedPointer<QBrush> brush = ac->GetBrush(1.0, assets, f, true);
        return "fill " + (brush ? colourText(brush->color()) : std::string("none")) + " alpha " +
               std::to_string(brush ? brush->color().alpha() : 0);
    }
    if (auto* ap = dynamic_cast<JubS52SymbologyAP*>(made.data()))
        return "pattern " + ap->name().toStdString() + " (" + std::to_string(ap->patternIndex()) + ")";
    if (auto* ls = dynamic_cast<JubS52SymbologyLS*>(made.data())) {
        // The object holds only a colour index, so the pen comes from the presentation. Without a
        // presentation, or when it gives no pen, the style and width are still printed, followed
        // by "no colour".
        const QPenPtr pen = presentation ? presentation->GetEncPen(ls->colourIndex()) : QPenPtr();
        return std::string("pen ") + styleName(ls->style()) + " width " + std::to_string(ls->width()) + " " +
               (pen ? colourText(pen->color()) : std::string("no colour"));
    }
    if (auto* lc = dynamic_cast<JubS52SymbologyLC*>(made.data()))
        return "line " + std::to_string(lc->lineIndex());
    if (auto* sy = dynamic_cast<JubS52SymbologySY*>(made.data()))
        return "symbol " + std::to_string(sy->symbolIndex()) +
               (sy->useOrientation() ? " turned by ORIENT" : "");
    if (auto* te = dynamic_cast<JubS52SymbologyTE*>(made.data()))
        return "text \"" + te->GetText(te->format(), assets, f).toStdString() + "\" as " +
               te->format().toStdString();
    if (auto* tx = dynamic_cast<JubS52SymbologyTX*>(made.data()))
        return "text \"" + tx->GetText(QString(), assets, f).toStdString() + "\"";
    return "procedure";
}

// A procedure's choice and what it handed out; false when a sector image could not be written.
bool printProcedure(const JubS52SymbologyCS& cs, const char* indent, const char* sectors, int number) {
    // The choice is held by reference, so cs has to outlive this call; callers keep it in a shared
    // pointer.
    const JubS52Choice& c = cs.choice();
    std::string out = cs.procedure().toStdString();
    // Empty values are skipped, so the line names only what was chosen: a procedure P with symbol
    // A and pen B prints "P, symbol A, pen B".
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
    if (c.surroundingDepth.IsValid()) out += ", in water of " + depthText(c.surroundingDepth);
    // The test comes before the rounding, so a rotation of 0.4 still prints, as "rotation 0".
    if (cs.rotation() != 0) out += ", rotation " + std::to_string((int)std::lround(cs.rotation()));
    if (cs.lightSector() && cs.image())
        out += ", sector image " + std::to_string(cs.image()->width()) + "x" +
               std::to_string(cs.image()->height());
    // Ends a line whose start the caller may already have printed. Everything after it stands on
    // lines of its own, which is why only those begin with the indent.
    printf("%s\n", out.c_str());
    for (const JubS52HandedItem& handed : cs.handedItems()) {
        const JubRenderItem& item = handed.item;
        // An item without an image prints as 0x0.
        const RenderImageInfoPtr image = item.GetImageInfo();
        printf("%sitem %s%s order %d flags %u image %dx%d", indent, handed.symbol.toStdString().c_str(),
               handed.hazard ? " (hazard)" : "", (int)item.m_renderOrder, (unsigned)item.m_pointFlags,
               image ? (int)image->width() : 0, image ? (int)image->height() : 0);
        if (item.HasDepth()) printf(" depth %s", depthText(item.GetDepth()).c_str());
        // Reading position 0 is valid only when there is at least one, hence the count test.
        // Further positions are not printed here.
        if (item.RenderPositionCount() > 0)
            printf(" angle %.7g", (double)item.GetRenderPositions()->at(0).m_angleRad);
        printf("\n");
    }
    // The joined " as ..." string is a temporary that lives until the printf call ends, so its
    // c_str() stays valid for the call.
    for (const JubS52HandedText& t : cs.handedTexts())
        printf("%stext \"%s\"%s\n", indent, t.text.toStdString().c_str(),
               t.format.isEmpty() ? "" : (" as " + t.format.toStdString()).c_str());
    for (const QString& r : c.refused) printf("%sleft out %s\n", indent, r.toStdString().c_str());
    // Needs a directory, a light sector and an image together. The file is named by the feature
    // number, so printing the same feature again writes the same file. By this point all the text
    // is out, and a failed write affects only the return value.
    if (sectors && cs.lightSector() && cs.image()) {
        const QString path = QString::fromLocal8Bit(sectors) + "/" + QString::number(number) + ".png";
        if (!cs.image()->save(path, "PNG")) {
            fprintf(stderr, "chart_dump: cannot write %s\n", path.toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

// The render items a preparation added to the tile, from `first` on.
void printItems(const JubRenderItemVectorPtr& items, qsizetype first) {
    // The null test stands before size(), so a tile without a list prints nothing.
    for (qsizetype k = first; items && k < items->size(); k++) {
        const JubRenderItem& item = items->at(k);
        printf("   item");
        if (item.HasSvgSymbol()) printf(" symbol %d", (int)item.m_svgSymbolIndex);
        if (const RenderTextInfoPtr text = item.GetTextInfo())
            printf(" text \"%s\"", text->text().toStdString().c_str());
        if (const RenderImageInfoPtr image = item.GetImageInfo())
            printf(" image %dx%d", (int)image->width(), (int)image->height());
        printf(" order %d", (int)item.m_renderOrder);
        // Only the first position is written out; an item with three positions ends in "and 2
        // more".
        if (item.RenderPositionCount() > 0) {
            const JubRenderPosition& p = item.GetRenderPositions()->at(0);
            printf(" at (%.4f, %.4f) angle %.7g", p.m_location.x, p.m_location.y, (double)p.m_angleRad);
            if (item.RenderPositionCount() > 1) printf(" and %d more", (int)item.RenderPositionCount() - 1);
        }
        printf("\n");
    }
}

// The features of one vector tile on their own geometries, prepared as the tile's preparation does.
int dumpTile(const char* path, const JubTileId& tileId, int layer, const QSharedPointer<JubViewOptions>& view,
             const char* presentationPath, const char* sectors) {
    Chart chart;
    if (!openChart(path, &chart)) return 1;
    // Without --presentation the chart supplies its own symbols. Otherwise only the presentation
    // comes from the other file, while the settings passed below still come from the chart.
    const JubFilePtr symbols = presentationPath ? openFile(presentationPath) : chart.file;
    if (!symbols) return 1;
    const JubRenderAssetsPtr assets(
        new JubRenderAssets(symbols->GetPresentation(), chart.source->GetJubSettings()));
    // The options go in before the tile is loaded with these assets, and the same assets then
    // serve each feature's preparation in the loop below.
    assets->SetViewOptions(view);
    const QSharedPointer<JubVectorTile> tile = loadVectorTile(chart, tileId, layer, assets);
    if (!tile) return 1;
    // Runs ahead of the loop, so whatever it leaves in the ENC item list is already counted in
    // `before` and is not credited to a feature.
    tile->createRenderItems(false);
    const JubDictionaryPtr dictionary =
        assets->presentation() ? assets->presentation()->Dictionary() : JubDictionaryPtr();
    printf("tile %s layer %d%s: %zu objects\n", tileId.ToString().toStdString().c_str(), layer,
           tile->useEnc() ? " (ENC)" : "", tile->objects().size());
    int status = 0;
    for (const JubVectorObject& o : tile->objects()) {
        const JubFeaturePtr f = o.feature();
        const JubGeometryPtr geometry = o.geometryPtr();
        // Skipped objects are still counted in the heading above, so fewer features than objects
        // may be listed.
        if (!f || !geometry) continue;
        // "sounding" is the fallback for a geometry that is neither point, line nor area.
        const char* kind = geometry->isPoint()  ? "point"
                           : geometry->isLine() ? "line"
                           : geometry->isArea() ? "area"
                                                : "sounding";
        printf("feature %d: %s (class %d, %s)\n", (int)o.featureId(), f->name().toStdString().c_str(),
               (int)f->EncObjl(), kind);
        // PreRender adds to a list shared by the whole tile, so its size is taken anew for each
        // feature. With 5 items before and 7 after, printItems shows those at 5 and 6. The list
        // may be null, which counts as empty.
        const qsizetype before = tile->GetEncRenderItems() ? tile->GetEncRenderItems()->size() : 0;
        try {
            f->PreRender(o.featureId(), assets, geometry, tile, QTransform(), 1.0);
        } catch (const JubException& e) {
            // One refusal doesn't stop the dump: the feature's records and items are passed over,
            // the exit status becomes 1 and the next feature follows.
            printf("   preparation refused: %s\n", e.what());
            status = 1;
            continue;
        }
        // Read after PreRender, so that what is printed is the state the preparation left.
        const QSharedPointer<JubS52SymbologyCS> cs = f->s52Symbology();
        for (const JubS52SymbologyStruct& record : f->s52Symbologies()) {
            const QString text = dictionary ? dictionary->GetText(record.InstructionIndex) : QString();
            printf("   %s: ", text.toStdString().c_str());
            // With a procedure present, its conditional record prints the choice and the other
            // records are only marked as left to it. With none, madeOf shows what each record
            // makes by itself. Each branch ends the line begun with the instruction text.
            if (record.Command == JubS52SymbologyCommand_ConditionalSymbology && cs) {
                if (!printProcedure(*cs, "      ", sectors, (int)o.featureId())) status = 1;
            } else if (cs) {
                printf("left to %s\n", cs->procedure().toStdString().c_str());
            } else {
                printf("%s\n", madeOf(record, assets, f).c_str());
            }
        }
        // A procedure can be present on a feature without records, where the loop above prints
        // nothing. The emptiness test comes first, so printProcedure isn't run here for a feature
        // that has records.
        if (f->s52Symbologies().empty() && cs && !printProcedure(*cs, "      ", sectors, (int)o.featureId()))
            status = 1;
        printItems(tile->GetEncRenderItems(), before);
    }
    // Where the tile draws the safety contour over its areas, and at what depth it lies.
    const JubDepth contour = tile->safetyContour(*view);
    printf("safety contour %s\n", contour.IsValid() ? depthText(contour).c_str() : "none");
    // Land is marked by a special depth value, so it is compared with that before being formatted
    // as metres.
    const auto side = [](JubDepth d) {
        return d == JubBaseVectorTile::landDepth() ? std::string("land") : depthText(d);
    };
    // The tile's list holds depth edges in general; crossesSafetyDepth picks those that matter for
    // the depths set in the view.
    for (const JubBaseVectorTile::DepthEdge& e : tile->depthEdges())
        if (JubBaseVectorTile::crossesSafetyDepth(e, *view))
            printf("   along (%.4f, %.4f) to (%.4f, %.4f) between %s and %s%s\n", e.from.x(), e.from.y(),
                   e.to.x(), e.to.y(), side(e.sides[0]).c_str(), side(e.sides[1]).c_str(),
                   e.lowAccuracy ? ", dashed" : "");
    return status;
}

}  // namespace

int chartDumpS52(int argc, char** argv) {
    // argv[0] is FILE here, not the program name. All options are read before a file is opened, so
    // a wrong one returns 2 without reading the chart.
    if (argc < 1) return usage();
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    const char* presentationPath = nullptr;
    const char* sectors = nullptr;
    int tileX = 0, tileY = 1, layer = 0;
    double m = 0;
    JubTileId tileId;
    JubTilePointF unusedPoint;
    bool isTile = false;
    int first = 1;
    // The tile is recognised only directly after FILE. tileOrPoint can also accept a point, which
    // isTile then rules out. A tile given later reaches the loop below and ends in usage.
    if (argc > 1 && argv[1][0] != '-') {
        if (!tileOrPoint(argv[1], &tileId, &unusedPoint, &isTile) || !isTile) return usage();
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        const char* a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!strcmp(a, "--highlight")) {
            view->enableSymbolHighlight();
        } else if (!strcmp(a, "--forced")) {
            view->enableForcedHazards();
        } else if (!strcmp(a, "--no-sectors")) {
            view->disableLightSectors();
        } else if (!strcmp(a, "--no-light-text")) {
            // Options without a value are matched up to here, so they may stand last. The test for
            // `next` then guards the rest, each of which takes its value with ++i; a final
            // "--safety" with nothing after it gives the usage text.
            view->disableLightSectorText();
        } else if (!next) {
            return usage();
        } else if (!strcmp(a, "--presentation")) {
            presentationPath = argv[++i];
        } else if (!strcmp(a, "--sectors")) {
            sectors = argv[++i];
        } else if (!strcmp(a, "--layer")) {
            // isTile was settled before the loop, so --layer without a tile is turned down at
            // once.
            if (!isTile || !layerOption(argv[++i], &layer)) return usage();
        } else if (!strcmp(a, "--shades")) {
            // Text that doesn't begin with a number reads as 0 and fails the test below.
            const int shades = atoi(argv[++i]);
            if (shades != 2 && shades != 4) return usage();
            view->setDepthShades(shades);
        } else if (!strcmp(a, "--tile")) {
            if (sscanf(argv[++i], "%d,%d", &tileX, &tileY) != 2) return usage();
        } else if (!strcmp(a, "--safety") || !strcmp(a, "--shallow") || !strcmp(a, "--offset")) {
            // The three depth options share one parse; the name then picks the setter, and m is
            // overwritten each time.
            if (!number(argv[++i], &m)) return usage();
            if (!strcmp(a, "--safety")) view->setSafetyDepth(m);
            if (!strcmp(a, "--shallow")) view->setShallowWaterDepth(m);
            if (!strcmp(a, "--offset")) view->setOffsetMeters(m);
        } else {
            return usage();
        }
    }
    // Has to be set before QGuiApplication is constructed, since the platform plugin is chosen
    // there. Offscreen lets the tool run without a display, and a value already set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for its whole life. These locals are
    // declared before app, so they are destroyed after it. Qt sees just the program name, not the
    // tool's options.
    int appArgc = 1;
    char appName[] = "chart_dump";
    char* appArgv[] = {appName, nullptr};
    QGuiApplication app(appArgc, appArgv);
    if (isTile) return dumpTile(argv[0], tileId, layer, view, presentationPath, sectors);

    const JubFilePtr file = openFile(argv[0]);
    if (!file) return 1;
    const JubFilePtr symbols = presentationPath ? openFile(presentationPath) : file;
    if (!symbols) return 1;
    const JubRenderAssetsPtr assets(new JubRenderAssets(symbols->GetPresentation()));
    assets->m_viewOptions = view;
    // A symbols file without a presentation doesn't end the run; the heading says "nowhere" and
    // the features are still prepared.
    printf("symbols from %s; tile %d,%d\n",
           assets->m_presentation ? (presentationPath ? presentationPath : "the chart") : "nowhere", tileX,
           tileY);
    // One level 5 tile is shared by all the features. It is given only a weak reference to the
    // file, so `file` must stay alive until the loop is done.
    const auto tile = JubVectorTile::Create(JubTileId(tileX, tileY, 5), 0, file.toWeakRef(), 0, true);
    int status = 0;
    // The ENC table's features up to the first number it refuses.
    for (int i = 0; i < (1 << 24); i++) {
        JubFeaturePtr f;
        try {
            // An exception marks the end of the table, whereas a null feature is a gap to step
            // over. The bound of 16,777,216 stops the loop if no number is ever refused.
            f = file->GetEncFeature(i, false);
        } catch (const JubException&) {
            break;
        }
        if (!f) continue;
        const JubGeometryPtr geometry = geometryOf(f->featureType());
        // The line is left open, and each outcome below completes it: the refusal's message,
        // "instructions" or the procedure's choice.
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
        // Without a conditional procedure there is no choice to show; the records themselves are
        // listed only in the vector tile dump.
        if (!cs) {
            printf(": instructions\n");
            continue;
        }
        printf(": ");
        // A sector image that can't be written sets the exit status, but the remaining features
        // are still dumped.
        if (!printProcedure(*cs, "   ", sectors, i)) status = 1;
    }
    return status;
}
