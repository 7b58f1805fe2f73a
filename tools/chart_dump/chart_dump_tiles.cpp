// chart_dump view: the geometry of a chart window's view and the tiles it needs.
// chart_dump tilemap: reads, prints and writes tile coverage maps.

#include "chart_dump_tiles.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtCore/QFile>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_tile_map.h"
#include "chartengine/tiles/jub_view.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

namespace {

int viewUsage() {
    fprintf(stderr,
            "usage: chart_dump view --center LAT,LON --mpp M --size WxH [--rot DEG] [--min-tile N]\n"
            "  M: Mercator metres per pixel (above 0); DEG: bearing at the top of the frame\n");
    return 2;
}

}  // namespace

// Fills a ViewArgs from option and value pairs and signals failure by leaving its view null. A
// refused option prints a message naming the command; a missing --center, --mpp or --size prints
// nothing here, so callers follow a null view with their own usage text. --rot and --min-tile are
// optional and start at 0 degrees and 192.
ViewArgs parseViewOptions(int argc, char** argv, const char* command) {
    // NAN marks an option as not given yet, which lets the check after the loop tell a missing
    // option from any number typed.
    double lat = NAN, lon = NAN, mpp = NAN, width = NAN, height = NAN, rot = 0;
    int minTile = 192;
    for (int i = 0; i < argc; i++) {
        const char* opt = argv[i];
        // Takes the next word as the value and steps over it, so the loop always moves on by whole
        // pairs. An option that ends the command line gets an empty value.
        const char* value = i + 1 < argc ? argv[++i] : "";
        bool ok;
        if (!strcmp(opt, "--center")) {
            ok = TOOL_bPair(value, ',', &lat, &lon) && std::fabs(lat) <= 90;
        } else if (!strcmp(opt, "--mpp")) {
            ok = TOOL_bReal(value, &mpp) && mpp > 0;
        } else if (!strcmp(opt, "--size")) {
            // Both sides must be whole numbers from 1 to 100000, which makes the later casts to
            // int exact. The floor comparison turns away a size such as 800.5x600.
            ok = TOOL_bPair(value, 'x', &width, &height) && width >= 1 && height >= 1 && width <= 100000 &&
                 height <= 100000 && width == std::floor(width) && height == std::floor(height);
        } else if (!strcmp(opt, "--rot")) {
            ok = TOOL_bReal(value, &rot);
        } else if (!strcmp(opt, "--min-tile")) {
            ok = TOOL_bInteger(value, 1, 65536, &minTile);
        } else {
            ok = false;
        }
        if (!ok) {
            fprintf(stderr, "chart_dump %s: bad %s \"%s\"\n", command, opt, value);
            return {};
        }
    }
    if (std::isnan(lat) || std::isnan(mpp) || std::isnan(width)) return {};
    ViewArgs args;
    // JubView receives the rotation in radians, while ViewArgs keeps the degrees as typed for
    // printing.
    args.view = QSharedPointer<JubView>::create(
        (int)width, (int)height, mpp, rot * WebMercator::degreesToRadians, JubLocation(lat, lon), minTile);
    args.lat = lat, args.lon = lon, args.rot = rot;
    return args;
}

int chartDumpView(int argc, char** argv) {
    const ViewArgs parsed = parseViewOptions(argc, argv, "view");
    if (!parsed.view) return viewUsage();
    JubView& view = *parsed.view;
    const double lat = parsed.lat, lon = parsed.lon, rot = parsed.rot;
    const JubMMPointF c = view.GetCenterPoint();
    const QPointF cr = view.CenterRoot();
    printf("centre        %.9f, %.9f  Mercator (%.3f, %.3f)  root (%.9f, %.9f)\n", lat, lon, c.x, c.y, cr.x(),
           cr.y());
    printf("scale         %.6g Mercator m/pixel\n", view.GetMMPerPixel());
    printf("rotation      %.6g degrees\n", rot);
    printf("frame         %d x %d pixels, minimum tile %d pixels\n", view.GetFrameWidth(),
           view.GetFrameHeight(), view.GetMinTileSize());
    // Only the level of this tile matters: it is used to ask how many pixels a tile of the view's
    // deepest level spans in the frame.
    const JubTileId levelTile(0, 0, view.MaxLevel());
    printf("level         %d (tiles %.1f pixels across)\n", view.MaxLevel(),
           view.GetFrameTileSize(levelTile).width());
    const JubPolygon& p = view.RootCoverage();
    // These names label the four corners of RootCoverage by index, so they must stay in the
    // polygon's own order.
    const char* names[4] = {"TL", "TR", "BR", "BL"};
    printf("root corners ");
    for (int i = 0; i < 4; i++) printf(" %s (%.9f, %.9f)", names[i], p[i].x(), p[i].y());
    printf("\nroot bounds   MinRootX %d  MaxRootX %d\n", view.MinRootX(), view.MaxRootX());
    printf("date line     reaches west: %s  reaches east: %s\n", view.DateLineCrossEtoW() ? "yes" : "no",
           view.DateLineCrossWtoE() ? "yes" : "no");
    // The list can be null, which is printed as zero tiles and skips the listing.
    const JubTileIdVectorPtr tiles = view.GetNativeTiles(JubTileId::Root(), view.MaxLevel());
    printf("native tiles  %zu at level %d\n", tiles ? tiles->size() : 0, view.MaxLevel());
    if (tiles) {
        for (const JubTileId& t : *tiles) {
            const JubPixelPointF tl = view.TopLeftPixel(TileIdPtr::create(t));
            // A tile whose root has a non-zero X belongs to a repeat of the world beside the main
            // one: negative is west, positive is east.
            const std::string copy = t.GetRoot().GetX() < 0   ? "  west copy"
                                     : t.GetRoot().GetX() > 0 ? "  east copy"
                                                              : "";
            // The normalized name is added only where wrapping changes X, so tiles of the main
            // world leave that column blank.
            printf("  %-26s %-24s top-left pixel (%.1f, %.1f)%s\n", t.ToString().toLatin1().constData(),
                   t.GetX() != t.GetX(true) ? ("= " + t.ToStringNormalized().toStdString()).c_str() : "",
                   tl.x, tl.y, copy.c_str());
        }
    }
    return 0;
}

namespace {

int tilemapUsage() {
    fprintf(stderr,
            "usage: chart_dump tilemap print FILE [OFFSET]\n"
            "       chart_dump tilemap make OUT DEPTH CELL...   CELL: X,Y or X,Y,LEVEL; -CELL removes\n");
    return 2;
}

void printMap(const JubTileMap& map) {
    // The stored size is counted as 12 fixed bytes plus one byte for each node.
    printf("width %d  height %d  depth %d  nodes %d  stored bytes %d\n", map.width(), map.height(),
           map.depth(), map.CountNodes(), 12 + map.CountNodes());
    if (!map.root()) {
        printf("empty\n");
        return;
    }
    // The covered blocks: every full node, by level.
    std::vector<std::vector<std::string>> full(map.depth() + 1);
    // Child masks of the nodes in the order the walk meets them, a parent before its children.
    std::string preorder;
    // A std::function rather than a plain lambda, because the body has to call itself. The walk
    // carries x, y and level along, since they are worked out from the path and not read from the
    // node.
    std::function<void(const JubTileNode&, int, int, int)> walk = [&](const JubTileNode& node, int x, int y,
                                                                      int level) {
        int bits = 0;
        // Bit i is set when child i exists: children 0 and 3 give 1 + 8, printed as 09.
        for (int i = 0; i < 4; i++) bits |= node.m_children[i] ? 1 << i : 0;
        char hex[4];
        snprintf(hex, sizeof hex, "%02x ", bits);
        // Each entry is three characters, so the limit of 3 * 64 keeps the first 64 nodes. The
        // "..." printed later tests the same 64; change both together.
        if (preorder.size() < 3 * 64) preorder += hex;
        if (node.IsFull() && level < (int)full.size()) {
            full[level].push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
        for (int i = 0; i < 4; i++) {
            // Bit 0 of the child number is the column and bit 1 the row. From block (1, 2), child
            // 3 is (2 * 1 + 1, 2 * 2 + 1) = (3, 5) one level down.
            if (node.m_children[i]) walk(*node.m_children[i], 2 * x + (i & 1), 2 * y + (i >> 1), level + 1);
        }
    };
    walk(*map.root(), 0, 0, 0);
    printf("nodes         %s%s\n", preorder.c_str(), map.CountNodes() > 64 ? "..." : "");
    for (int level = 0; level <= map.depth(); level++) {
        if (full[level].empty()) continue;
        printf("full at %-2d   ", level);
        for (size_t i = 0; i < full[level].size() && i < 32; i++) printf(" %s", full[level][i].c_str());
        printf("%s\n", full[level].size() > 32 ? " ..." : "");
    }
    // Deeper maps skip the picture, as it takes one character for each cell.
    if (map.depth() <= 6) {
        for (int y = 0; y < map.height(); y++) {
            printf("  ");
            for (int x = 0; x < map.width(); x++) putchar(map.ContainsNode(x, y) ? '#' : '.');
            putchar('\n');
        }
    }
}

int tilemapPrint(int argc, char** argv) {
    int offset = 0;
    if (argc < 1 || argc > 2 || (argc == 2 && !TOOL_bInteger(argv[1], 0, 0x7FFFFFFF, &offset)))
        return tilemapUsage();
    QFile file(QString::fromLocal8Bit(argv[0]));
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "chart_dump: cannot read %s\n", argv[0]);
        return 1;
    }
    auto buffer = QSharedPointer<QBuffer>::create();
    buffer->setData(file.readAll());
    // The map is parsed from the whole file's bytes starting at OFFSET, so a map stored inside a
    // larger file can be read in place.
    const JubTileMap map(buffer, offset);
    printMap(map);
    return 0;
}

// Cells are applied in the order given, so a removal acts on what earlier cells added. OUT is
// opened only after every cell has been accepted; a bad cell leaves an existing file as it was.
int tilemapMake(int argc, char** argv) {
    int depth = 0;
    if (argc < 2 || !TOOL_bInteger(argv[1], 0, JubTileMap::MaxDepth, &depth)) return tilemapUsage();
    JubTileMap map(depth);
    for (int i = 2; i < argc; i++) {
        const char* cell = argv[i];
        const bool remove = *cell == '-';
        // Level -1 means that none was typed. The parser accepts nothing below 0, so the marker
        // cannot clash with a real level.
        int v[3] = {0, 0, -1}, n = 0;
        // Adding the bool skips a leading minus sign. "-3,5,2" is read as 3, 5, 2 with remove set;
        // "3,5" stops at the missing second comma with n = 2 and the level still -1.
        for (const char* at = cell + remove; n < 3;) {
            const char* end = strchr(at, ',');
            const std::string part = end ? std::string(at, end) : std::string(at);
            if (!TOOL_bInteger(part.c_str(), 0, 0x7FFFFFFF, &v[n++])) return tilemapUsage();
            if (!end) break;
            at = end + 1;
        }
        if (n < 2) return tilemapUsage();
        try {
            if (v[2] < 0) {
                remove ? map.Remove(v[0], v[1]) : map.Add(v[0], v[1]);
            } else {
                remove ? map.Remove(v[0], v[1], v[2]) : map.Add(v[0], v[1], v[2]);
            }
        } catch (const JubException& e) {
            fprintf(stderr, "chart_dump: cell %s: %s\n", cell, e.what());
            return 1;
        }
    }
    QSharedPointer<QBuffer> buffer;
    int offset = 0;
    // Fills in the null buffer. The offset, starting at 0, is afterwards reported as the number of
    // bytes written.
    map.CopyToBuffer(buffer, offset);
    QFile out(QString::fromLocal8Bit(argv[0]));
    // A short write counts as a failure just like a file that will not open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(buffer->data()) != buffer->size()) {
        fprintf(stderr, "chart_dump: cannot write %s\n", argv[0]);
        return 1;
    }
    printf("wrote %d bytes to %s\n", offset, argv[0]);
    printMap(map);
    return 0;
}

}  // namespace

int chartDumpTilemap(int argc, char** argv) {
    // The subcommand word is dropped, so each handler finds its file name at argv[0].
    if (argc >= 1 && !strcmp(argv[0], "print")) return tilemapPrint(argc - 1, argv + 1);
    if (argc >= 1 && !strcmp(argv[0], "make")) return tilemapMake(argc - 1, argv + 1);
    return tilemapUsage();
}
