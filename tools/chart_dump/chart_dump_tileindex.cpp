// chart_dump frames: the frame tiles of a view in a chart's tile index, layer by layer.
// chart_dump nodes: the index's nodes of a tile or a point.
// chart_dump raster: a raster tile drawn into a target tile, as a PNG file.

#include "chart_dump_tileindex.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cmath>
#include <map>
#include <string>

#include "chart_dump_tiles.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_raster_tile.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

// The chart and its tile index; false after a message when it has none.
bool openChart(const char* path, Chart* chart) {
    // The source is kept beside the file because reading a raw block later goes through the
    // source. When the result is false, source and file are already set but the tree is null, so
    // callers must stop there.
    chart->source = JubFileSourceFile::Create(QString::fromLocal8Bit(path));
    chart->file = JubFile::Create(chart->source);
    chart->tree = chart->file->GetQuadTree();
    if (!chart->tree) {
        fprintf(stderr, "chart_dump: %s has no tile index\n", path);
        return false;
    }
    return true;
}

// Accepts a whole decimal number from 0 to 65535. "12a" is refused at the leftover a and an empty
// word by the first test, while a number too big for long comes back as the largest long and fails
// the range. The target is written only on success, so a default survives a bad value.
bool layerOption(const char* text, int* layer) {
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 65535) return false;
    *layer = (int)v;
    return true;
}

// "X,Y,LEVEL" (a tile) or "LAT,LON" (a point); false for anything else.
bool tileOrPoint(const char* text, JubTileId* tile, JubTilePointF* point, bool* isTile) {
    // Up to three numbers are read first and their count decides the meaning: three make a tile,
    // two a point. The outputs are written only once every check for that form has passed.
    double v[3];
    int n = 0;
    const char* at = text;
    while (n < 3) {
        char* end = nullptr;
        v[n] = strtod(at, &end);
        // An empty field, as in "1,,2", makes strtod stop where it started. strtod also accepts
        // "inf" and "nan", which the second test keeps away from the casts and map formulas below.
        if (end == at || !std::isfinite(v[n])) return false;
        ++n;
        if (*end == 0) break;
        if (*end != ',') return false;
        at = end + 1;
    }
    if (*at && n == 3 && strchr(at, ',')) return false;
    if (n == 3) {
        // Checked before the casts, because converting a double outside the range of int is
        // undefined. Fractions are refused too, so "1.5,2,3" isn't silently turned into tile
        // 1,2,3.
        for (double d : v)
            if (d != std::floor(d) || std::fabs(d) > 2147483647.0) return false;
        if (v[2] < 0 || v[2] > 30) return false;
        *tile = JubTileId((int)v[0], (int)v[1], (int)v[2]);
        *isTile = true;
        return true;
    }
    // A lone number ends here as well. Latitude comes first in the text, so the limit of 90
    // applies to the first value and 180 to the second.
    if (n != 2 || std::fabs(v[0]) > 90 || std::fabs(v[1]) > 180) return false;
    // The order turns round here: x comes from the longitude, the second value, and y from the
    // latitude, the first. The result is in the root tile's coordinates, which the tree's leaf
    // lookups take.
    point->x = WebMercator::EastToRootTile(WebMercator::LonToX(v[1], false));
    point->y = WebMercator::NorthToRootTile(WebMercator::LatToY(v[0]));
    *isTile = false;
    return true;
}

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// A missing node is a valid answer to a lookup and prints as "none", so the callers pass results
// straight in without a test.
void printNode(const char* what, const JubQuadTreeNodePtr& node, int layer) {
    if (!node) {
        printf("%-16s none\n", what);
        return;
    }
    printf("%-16s %-16s %s children", what, text(node->getTileId().ToString()).c_str(),
           node->isLeaf() ? "leaf    " : "non-leaf");
    // The offsets follow the order of JubQuandrants, so a column stands for the same quadrant in
    // every row.
    for (Quadrant q : JubQuandrants) printf(" %lld", (long long)node->getChildOffset(q));
    // The block offset is asked for only when the node has the layer; otherwise the row says that
    // the layer is absent.
    if (node->containsLayer(layer))
        printf("  layer %d block %lld\n", layer, (long long)node->getLayerOffset(layer));
    else
        printf("  no layer %d\n", layer);
}

int framesUsage() {
    fprintf(stderr,
            "usage: chart_dump frames FILE [--layer L] --view --center LAT,LON --mpp M --size WxH "
            "[--rot DEG] [--min-tile N]\n");
    return 2;
}

}  // namespace

int chartDumpFrames(int argc, char** argv) {
    if (argc < 2) return framesUsage();
    int layer = 0, i = 1;
    // "--layer" is recognised only right after the file name. Anywhere later it would be among the
    // words handed to parseViewOptions.
    if (i + 1 < argc && !strcmp(argv[i], "--layer")) {
        if (!layerOption(argv[i + 1], &layer)) return framesUsage();
        i += 2;
    }
    if (i >= argc || strcmp(argv[i], "--view")) return framesUsage();
    // i stands on "--view" here, so the options begin one word further on and argc - i - 1 of them
    // remain.
    const ViewArgs view = parseViewOptions(argc - i - 1, argv + i + 1, "frames");
    if (!view.view) return framesUsage();
    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    const auto tiles = chart.file->GetFrameTiles(view.view, layer);
    printf("level %d, layer %d: %zu frame tiles, nearest the centre first in each world copy\n",
           view.view->MaxLevel(), layer, tiles.size());
    // Gives each distinct ancestor object a small number in order of first use, so that tiles
    // sharing one can be spotted without printing pointers. Tiles with ancestors A, A, B get 1, 1,
    // 2: emplace leaves an existing entry alone and returns the number it already has.
    std::map<JubCommonAncestor*, int> ancestors;
    for (const auto& t : tiles) {
        const int shared =
            ancestors.emplace(t->getAncestor().data(), (int)ancestors.size() + 1).first->second;
        printf("  source %-16s frame %-18s distance %.9g  load %s  block %lld  %s  ancestor %d\n",
               text(t->getSourceTileId().ToString()).c_str(), text(t->getFrameTileId().ToString()).c_str(),
               t->getDistanceSqr(), t->loadTile() ? "yes" : "no ", (long long)t->getOffset(),
               t->isSubtile() ? "sub tile" : "stored  ", shared);
    }
    return 0;
}

int chartDumpNodes(int argc, char** argv) {
    int layer = 0;
    JubTileId tile;
    JubTilePointF point;
    bool isTile = false;
    // The count is tested first, so argv[1] is read only when it exists, and argv[2] and argv[3]
    // only when there are four words.
    if ((argc != 2 && argc != 4) || !tileOrPoint(argv[1], &tile, &point, &isTile) ||
        (argc == 4 && (strcmp(argv[2], "--layer") || !layerOption(argv[3], &layer)))) {
        fprintf(stderr, "usage: chart_dump nodes FILE X,Y,LEVEL|LAT,LON [--layer L]\n");
        return 2;
    }
    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    // The two direct lookups need a tile id, so a point skips them. For a tile, its centre becomes
    // the point, and both forms then go through the same leaf lookups below.
    if (isTile) {
        printNode("getNode", chart.tree->getNode(tile), layer);
        printNode("getNode(layer)", chart.tree->getNode(tile, layer), layer);
        point.x = (tile.Left() + tile.Right()) / 2;
        point.y = (tile.Top() + tile.Bottom()) / 2;
    }
    printf("point           root (%.9f, %.9f)\n", point.x, point.y);
    printNode("getLeafNode", chart.tree->getLeafNode(point, layer), layer);
    // Shows the descent step by step, which helps to explain the single node that getLeafNode gave
    // for the same point and layer.
    const auto path = chart.tree->getNodesToLeaf(point, layer);
    printf("getNodesToLeaf  %d nodes\n", (int)path.size());
    for (const auto& node : path) printNode("", node, layer);
    return 0;
}

int chartDumpRaster(int argc, char** argv) {
    JubTileId tile, target;
    // tileOrPoint needs somewhere to put a point, but this command takes tiles only: a LAT,LON
    // argument parses, leaves the tile flag false and is refused.
    JubTilePointF unused;
    bool isTile = false, isTarget = false, image = false;
    int layer = 0;
    const char* out = nullptr;
    // The file, the tile, "--target" and the target have fixed places; five words is the least
    // that also leaves room for the output name. The && chain stops at the first failure, so
    // nothing is read past argc.
    bool ok = argc >= 5 && tileOrPoint(argv[1], &tile, &unused, &isTile) && isTile &&
              !strcmp(argv[2], "--target") && tileOrPoint(argv[3], &target, &unused, &isTarget) && isTarget;
    // From the fifth word on the order is free. The first word that isn't an option becomes the
    // output name and a second one is an error.
    for (int i = 4; ok && i < argc; ++i) {
        if (!strcmp(argv[i], "--layer") && i + 1 < argc)
            ok = layerOption(argv[++i], &layer);
        else if (!strcmp(argv[i], "--image"))
            image = true;
        else if (!out)
            out = argv[i];
        else
            ok = false;
    }
    if (!ok || !out) {
        fprintf(stderr,
                "usage: chart_dump raster FILE X,Y,LEVEL --target X,Y,LEVEL OUT.png [--layer L] [--image]\n");
        return 2;
    }
    Chart chart;
    if (!openChart(argv[0], &chart)) return 1;
    const JubQuadTreeNodePtr node = chart.tree->getNode(tile, layer);
    // The id is compared as well, so that a node found for some other tile isn't drawn under the
    // requested one's name.
    if (!node || node->getTileId() != tile) {
        fprintf(stderr, "chart_dump: no tile %s in layer %d\n", text(tile.ToString()).c_str(), layer);
        return 1;
    }
    // Relies on the check above: the block offset is taken from the node found for this very
    // layer.
    const JubBlockPtr block = chart.source->GetBlock(node->getLayerOffset(layer), JubBlockId_ANY);
    const JubTilePtr raster = JubRasterTile::Create(tile, layer, block, chart.file.toWeakRef(),
                                                    JubRenderAssetsPtr(), 0, node->isLeaf());
    // PreRender gets the same target as the Render call below and has to come before it.
    raster->PreRender(target, 1);
    // A chart that states no tile size is drawn at 256 pixels.
    const int size = chart.file->TileSize() > 0 ? chart.file->TileSize() : 256;
    QImage picture(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first. Whatever the raster tile doesn't
    // cover stays transparent in the PNG.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // In the direct mode the target tile is one unit wide, so with 256 pixels the painter scales
    // by 256 and one pixel is 1/256 of a unit. With "--image" the painter stays in pixels. The
    // !image argument of Render must agree with this choice.
    if (!image) painter.scale(size, size);
    raster->Render(painter, 1.0 / size, target, false, true, !image, QTransform());
    // Painting has to be finished before the picture is saved, and the painter must let go of it
    // while it still exists.
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(out), "PNG")) {
        fprintf(stderr, "chart_dump: cannot write %s\n", out);
        return 1;
    }
    // The downcast is valid because the tile was made by JubRasterTile::Create above.
    printf("%s: %s tile %s drawn into %s, %d x %d pixels%s\n", out,
           text(static_cast<JubRasterTile*>(raster.data())->imageTypeToString()).c_str(),
           text(tile.ToString()).c_str(), text(target.ToString()).c_str(), size, size,
           image ? " through a tile image" : "");
    return 0;
}
