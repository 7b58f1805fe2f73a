// The presentation tables read from chart blocks: text definitions (776), vector symbol tables
// (779) and contour intervals (781). The first input byte picks the block, the rest is its
// payload; every table that reads is then asked for what the renderer asks of it.

#include <stdint.h>
#include <stdlib.h>

#include <QtGui/QGuiApplication>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_contour_intervals.h"
#include "chartengine/render/jub_text_definition_table.h"
#include "chartengine/render/jub_vector_symbol_table.h"
#include "fixtures/chart_records.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

using chart_fuzz::names;

// Asks for a font, a pen and an outline pen at each index, including one before the first and, in
// tables of fewer than 64 entries, one past the last.
void textDefinitions(const JubBlockPtr& block) {
    const JubTextDefinitionTable table(block);
    const JubColorTablePtr colours(new JubColorTable({QColor(Qt::black), QColor(Qt::white)}));
    for (Int32 i = -1; i <= table.Count() && i < 64; i++) {
        try {
            // Odd indexes, -1 among them, pass 3780 and even ones pass 0. The catch sits inside
            // the loop so that a font that fails does not keep the pens of the same index from
            // being asked for.
            table.GetFont(i, i & 1 ? 3780 : 0);
        } catch (const JubException&) {
        }
        table.GetPen(i, colours);
        table.GetOutlinePen(i, colours);
    }
}

// Looks symbols up by name and by number in the table itself, then through a collection holding it
// under the table's own symbol type.
void symbols(const JubBlockPtr& block) {
    const JubVectorSymbolTablePtr table(new JubVectorSymbolTable(block, names()));
    table->GetSvgIndex(QString("BOYCAN01"));
    table->GetSvgIndex(1u);
    JubVectorSymbolTables tables;
    tables.Add(table);
    tables.GetSvgIndex(table->VectorSymbolType(), QString("DASH01"));
}

// Builds a checker from the stored sets and the two depths, then asks both the sets and the
// checker.
void contours(const JubBlockPtr& block, Int32 user, Int32 maxDepth) {
    const JubContourIntervalSetCollectionPtr collection(new JubContourIntervalSetCollection(block));
    const JubContourIntervalSetChecker checker(collection, JubDepth(user), JubDepth(maxDepth));
    // Levels run from 0 to JubContourMaxLevel, so a larger count breaks the checker's own rule and
    // is reported as a crash.
    if (checker.levelCount() > JubContourMaxLevel + 1) abort();
    for (auto set = collection->intervalSetBegin(); set != collection->intervalSetEnd(); ++set)
        for (Int32 d : {-1, 0, 5000, 123456, 2147483647}) set->nextDeeperContour(JubDepth(d));
    // Goes one level beyond the valid range at both ends.
    for (Int32 level = -1; level <= JubContourMaxLevel + 1; level++)
        for (Int32 d : {0, 10000, 20000, 1000000}) checker.shouldDrawContour(JubDepth(d), level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const JubBlockId ids[] = {JubBlockId_TextDefinitions, JubBlockId_VectorSymbolTable,
                                     JubBlockId_ContourIntervals};
    const JubBlockId id = ids[data[0] % 3];
    // Contour inputs end with the user's interval and the deepest contour (0.1 mm each).
    Int32 user = 20000, maxDepth = 109728000;
    size_t payload = size - 1;
    // With fewer than 8 payload bytes the defaults stay: 20000 is 2 m and 109728000 is 10972.8 m.
    // Otherwise the last 8 bytes are taken off the block. An input of 21 bytes leaves 12 for the
    // block, then 4 for the interval and 4 for the depth, each of which may be negative.
    if (id == JubBlockId_ContourIntervals && payload >= 8) {
        memcpy(&user, data + size - 8, 4);
        memcpy(&maxDepth, data + size - 4, 4);
        payload -= 8;
    }
    const JubBlockPtr block(
        new JubBlock(QByteArray((const char*)data + 1, (qsizetype)payload), id, JubBlockFlags_None, 0));
    try {
        if (id == JubBlockId_TextDefinitions) textDefinitions(block);
        if (id == JubBlockId_VectorSymbolTable) symbols(block);
        if (id == JubBlockId_ContourIntervals) contours(block, user, maxDepth);
    } catch (const JubException&) {
    }
    return 0;
}
