// What the engine makes of a chart folder's settings and of a chart's presentation tables:
//   chart_dump settings PATH
//       the settings file load chose for a chart file or folder, and every field it gives
//   chart_dump textdefs FILE [PPM]
//       every text definition block (776): its records and the font of each at PPM pixels per
//       metre (default 4634)
//   chart_dump symbols FILE
//       every vector symbol table block (779): its kind and each name with its SVG number
//   chart_dump contours FILE [INTERVAL_M [MAX_FEET]]
//       every contour interval block (781): its sets and bands, and per zoom level the contours a
//       checker draws for the user interval (default 2 m) and deepest contour (default 36000 ft)
// Exit status 1 when the path cannot be read as asked or a block does not decode.

#include "chart_dump_presentation.h"

#include <stdio.h>
#include <stdlib.h>

#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <functional>
#include <set>
#include <string>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_contour_intervals.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_font_weight.h"
#include "chartengine/render/jub_text_definition_table.h"
#include "chartengine/render/jub_vector_symbol_table.h"

using namespace JubLib;

namespace {

// Keeps a null QString apart from an empty one: null prints as (null), an empty string as a bare
// pair of quotes. The printf calls below use c_str() on the temporary this returns, which lives
// until that printf has returned. The pointer must not be stored for later use.
std::string str(const QString& s) {
    return s.isNull() ? "(null)" : "\"" + s.toStdString() + "\"";
}

std::string colour(const QColor& c) {
    // An invalid QColor still answers red(), green() and blue() with 0, so without this test it
    // would print as black.
    if (!c.isValid()) return "invalid";
    char buf[32];
    snprintf(buf, sizeof buf, "#%02X%02X%02X alpha %d", c.red(), c.green(), c.blue(), c.alpha());
    return buf;
}

// The invalid depth is caught before Meters(), so the marker is not printed as a real depth. Four
// decimals show a single stored unit, since the records dump divides the stored depth value by
// 10000 to get metres.
std::string depth(const JubDepth& d) {
    if (d.IsInvalid()) return "invalid";
    char buf[32];
    snprintf(buf, sizeof buf, "%.4f m", d.Meters());
    return buf;
}

const char* yes(bool b) {
    return b ? "yes" : "no";
}

// Calls fn with each block of id in the presentation chain; false when the chain cannot be read.
bool eachBlock(const QString& path, JubBlockId id,
               const std::function<void(JubBlockPtr, JubDictionaryPtr)>& fn, int& status) {
    // Checked before Create, so a wrong path ends with a message on stderr and a false return. The
    // three views turn false into exit status 1, whatever status holds by then.
    if (!JubFileSourceFile::IsValid(path)) {
        fprintf(stderr, "chart_dump: %s is not a valid chart file\n", path.toLocal8Bit().constData());
        return false;
    }
    JubFileSourceFilePtr s = JubFileSourceFile::Create(path);
    JubFileHeaderStruct h;
    s->GetFileHeader(&h, (int)JubFileHeaderSize);
    JubDictionaryPtr names;
    // A chart whose English dictionary does not load is still dumped. The exception is swallowed
    // and names stays null, so a callback has to test names before it looks up a text; the blocks
    // then show bare index numbers.
    try {
        names = s->GetDictionary(h.DictionaryOffset, JubBlockId_Dictionary, DictionaryLanguage_English);
    } catch (const JubException&) {
    }
    try {
        std::set<Int64> visited;
        // The blocks form a linked list in the file: each header gives the offset of the next, and
        // an offset of 0 or less ends the walk. The header is read for each block, but the payload
        // just for those whose id matches.
        for (Int64 offset = h.PresentationOffset; offset > 0;) {
            // Ends a chain that points back into itself. With blocks at 100, 500 and then 100
            // again, the second insert of 100 fails and the throw reaches the outer catch, where
            // without it the loop would run for ever.
            if (!visited.insert(offset).second) throw JubException("Error reading block header");
            const JubBlockHeaderStruct bh = s->GetBlockHeader(offset, JubBlockId_ANY);
            if (bh.CompactBlockHeader.BlockId == id) {
                printf("block %u at %lld\n", (unsigned)id, (long long)offset);
                // The inner try keeps a decoding error local to its block: it is printed, status
                // becomes 1, and the walk goes on from NextBlockOffset, which was read with the
                // header. Errors in the headers themselves go to the outer catch and stop the
                // walk.
                try {
                    fn(s->GetBlock(offset, JubBlockId_ANY), names);
                } catch (const JubException& e) {
                    printf("  %s\n", e.what());
                    status = 1;
                }
            }
            offset = bh.NextBlockOffset;
        }
    } catch (const JubException& e) {
        printf("%s\n", e.what());
        return false;
    }
    return true;
}

// Failures arrive on three levels. A font that throws is recorded in the lambda, a block that does
// not decode is recorded by eachBlock, and both write the same status through a reference. A chain
// that cannot be read overrides them with 1 at the return.
int textDefinitions(const QString& path, int ppm) {
    int status = 0;
    const bool read = eachBlock(
        path, JubBlockId_TextDefinitions,
        [&](JubBlockPtr block, JubDictionaryPtr names) {
            const JubTextDefinitionTable t(block);
            printf("  theme %u %s, header %d bytes, records of %d bytes, %d records\n", t.NameIndex(),
                   names ? str(names->Lookup((Int32)t.NameIndex())).c_str() : "", t.HeaderSize(),
                   t.TextDefinitionSize(), t.Count());
            for (Int32 i = 0; i < t.Count(); i++) {
                const JubTextDefinitionStruct d = t.TextDefinition(i);
                printf(
                    "  %d: font entry %d size %d style 0x%02X spacing %d colour %d outline %d/%d background "
                    "%d type %u justification %u upper %u offset %d,%d levels %d..%d\n",
                    i, d.QuilletFont, d.BrevanFontSize, d.FontStyle, d.FontSpacing, d.ColorIndex,
                    d.OutlineColorIndex, d.OutlineThickness, d.Background, d.TextType, d.TextJustification,
                    d.UpperCase, d.HorizontalOffset, d.VerticalOffset, d.MinLevel, d.MaxLevel);
                // The try sits inside the record loop so that a font which cannot be made costs
                // one line of output. The record's stored fields are already printed by then, and
                // the next record is still tried.
                try {
                    const QFontPtr f = t.GetFont(i, ppm);
                    // A null font is a plain answer here, not an error: it is reported and leaves
                    // status as it is, unlike an exception.
                    if (!f) {
                        printf("     no font\n");
                        continue;
                    }
                    printf("     font %s %d pt, weight %d (legacy %d)%s%s%s, letter spacing %.1f\n",
                           str(f->family()).c_str(), f->pointSize(), (int)f->weight(),
                           JubLegacyFromWeight(f->weight()), f->italic() ? ", italic" : "",
                           f->underline() ? ", underline" : "", f->overline() ? ", overline" : "",
                           f->letterSpacing());
                } catch (const JubException& e) {
                    printf("     %s\n", e.what());
                    status = 1;
                }
            }
        },
        status);
    return read ? status : 1;
}

// Works like textDefinitions: eachBlock finds the blocks and the lambda builds a table from each
// one. The dictionary is handed to the table as well as used for printing, and it may be null.
int symbols(const QString& path) {
    int status = 0;
    JubVectorSymbolTables tables;
    const bool read = eachBlock(
        path, JubBlockId_VectorSymbolTable,
        [&](JubBlockPtr block, JubDictionaryPtr names) {
            const JubVectorSymbolTablePtr t(new JubVectorSymbolTable(block, names));
            static const char* const kinds[] = {"unknown", "point", "line", "area"};
            const unsigned kind = t->VectorSymbolType();
            // The stored kind is held as unsigned and tested against 4 before it indexes the four
            // names, so a value such as 7 prints as "7 invalid" and does not read past the array.
            printf("  kind %u %s, theme %u\n", kind, kind < 4 ? kinds[kind] : "invalid", t->ThemeNameIndex());
            for (const auto& [name, svg] : t->nameIndexes())
                printf("  %u %s -> svg %u\n", name, names ? str(names->Lookup((Int32)name)).c_str() : "",
                       svg);
            tables.Add(t);
        },
        status);
    return read ? status : 1;
}

// Prints each block twice over: first the sets and bands as stored, then what a checker built from
// the same collection makes of them. The user interval comes in metres and the depth limit in
// feet, so each goes through its own JubDepth conversion.
int contours(const QString& path, double intervalMeters, int maxFeet) {
    int status = 0;
    const bool read = eachBlock(
        path, JubBlockId_ContourIntervals,
        [&](JubBlockPtr block, JubDictionaryPtr) {
            const JubContourIntervalSetCollectionPtr c(new JubContourIntervalSetCollection(block));
            printf("  %d sets\n", c->count());
            for (auto set = c->intervalSetBegin(); set != c->intervalSetEnd(); ++set) {
                printf("  set units %u levels %d..%d initial %s\n", set->units(), set->minLevel(),
                       set->maxLevel(), depth(set->initialInterval()).c_str());
                for (auto band = set->intervalBegin(); band != set->intervalEnd(); ++band)
                    printf("    %s to %s every %s\n", depth(band->minDepth()).c_str(),
                           depth(band->maxDepth()).c_str(), depth(band->interval()).c_str());
            }
            // The checker takes the shared pointer to the collection, not the block, so the sets
            // listed above and the levels listed below come from the same decoded object.
            const JubContourIntervalSetChecker checker(c, JubDepth::FromMeters(intervalMeters),
                                                       JubDepth::FromFeet(maxFeet));
            printf("  checker for %g m down to %d ft: %d levels\n", intervalMeters, maxFeet,
                   checker.levelCount());
            for (int level = 0; level < checker.levelCount(); level++) {
                const JubContourIntervalCheckerPtr l = checker.checker(level);
                std::string shown;
                // Each depth is appended with a space before it, so shown is either empty or
                // starts with a space. The printf below relies on that when it puts the text
                // directly after the colon.
                for (const JubDepth& d : l->shownIntervals()) shown += " " + depth(d);
                printf("    level %d: every contour from %s;%s\n", level, depth(l->maxDepth()).c_str(),
                       shown.empty() ? " nothing shallower" : (" shallower:" + shown).c_str());
            }
        },
        status);
    return read ? status : 1;
}

}  // namespace

// Loads one JubSettings from the path and prints its getters in a fixed order. Finding no settings
// file is not a failure: the first lines then say "none" and "no", the fields are printed as the
// object holds them, and the status is still 0.
int chartDumpSettings(int argc, char** argv) {
    if (argc != 1) {
        fprintf(stderr, "usage: chart_dump settings PATH\n");
        return 1;
    }
    JubSettings s;
    s.load(QString::fromLocal8Bit(argv[0]));
    printf("settings file              %s\n",
           s.jubIniFound() ? s.settingsFile().toLocal8Bit().constData() : "none");
    printf("jubIniFound                %s\n", yes(s.jubIniFound()));
    printf("displayTileId              %s\n", yes(s.displayTileId()));
    printf("displayRenderTime          %s\n", yes(s.displayRenderTime()));
    printf("displayPivotPoint          %s\n", yes(s.displayPivotPoint()));
    printf("antiAlias                  %s\n", yes(s.antiAlias()));
    printf("uniqueStringPerTile        %s\n", yes(s.uniqueStringPerTile()));
    printf("uniqueStringPerFrame       %s\n", yes(s.uniqueStringPerFrame()));
    printf("defaultChart               %s\n", str(s.defaultChart()).c_str());
    printf("defaultTheme               %s\n", str(s.defaultTheme()).c_str());
    printf("defaultLineOffset          %d\n", s.defaultLineOffset());
    printf("drawBoundaryPen            %s\n", yes(s.drawBoundaryPen()));
    printf("boundaryPenThickness       %g\n", s.boundaryPenThickness());
    printf("boundaryPenColor           %s\n", colour(s.boundaryPenColor()).c_str());
    printf("contourGridSize            %d\n", s.contourGridSize());
    printf("contourGridDeadspace       %g\n", s.contourGridDeadspace());
    printf("contourChainsPerFeature    %d\n", s.contourChainsPerFeature());
    printf("contourLabelsPerChain      %d\n", s.contourLabelsPerChain());
    printf("contourDistanceBetween     %d\n", s.contourDistanceBetween());
    printf("contourOverzoomLevels      %d\n", s.contourOverzoomLevels());
    printf("renderTimesFilename        %s\n", str(s.renderTimesFilename()).c_str());
    printf("encMinLevelAdjustment      %d\n", s.encMinLevelAdjustment());
    printf("minimumZOrder              %g (%s)\n", s.minimumZOrder(),
           s.useMinimumZOrder() ? "used" : "not used");
    std::string layers;
    for (int l : s.disabledLayers()) layers += " " + std::to_string(l);
    // This label is padded one column less than the others because each layer number brings its
    // own leading space, and " none" has one too. Layers 3 and 7 give " 3 7", which lines up with
    // the values above.
    printf("disabledLayers            %s\n", layers.empty() ? " none" : layers.c_str());
    printf("rasterTransparency         %s\n", yes(s.rasterTransparency()));
    printf("renderENC                  %s\n", yes(s.renderENC()));
    printf("renderUnprocessedEncCS     %s\n", yes(s.renderUnprocessedEncCS()));
    printf("renderXQvector             %s\n", yes(s.renderXQvector()));
    printf("defaultDepthAreaMinimum    %d ft %s\n", s.defaultDepthAreaMinimum(),
           colour(s.defaultDepthAreaMinimumColor()).c_str());
    printf("defaultDepthAreaMaximum    %d ft %s\n", s.defaultDepthAreaMaximum(),
           colour(s.defaultDepthAreaMaximumColor()).c_str());
    printf("hazardTextOutlinePen       %s\n", colour(s.getHazardTextOutlinePen()->color()).c_str());
    printf("hazardTextPen              %s\n", colour(s.getHazardTextPen()->color()).c_str());
    printf("renderNautical             %s\n", yes(s.renderNautical()));
    printf("renderFishing              %s\n", yes(s.renderFishing()));
    printf("renderHdBoundary           %s\n", yes(s.renderHdBoundary()));
    // The argument is an invalid colour on purpose of display: if the getter hands it back,
    // colour() prints "invalid" and no made-up default appears.
    printf("backgroundColor            %s\n", colour(s.getBackgroundColor(QColor())).c_str());
    printf("maxContourDepth            %d ft (%s)\n", s.maxContourDepthFeet(),
           depth(s.maxContourDepth()).c_str());
    return 0;
}

// Picks the view by its name together with the number of arguments. An unknown name and a known
// name with too many arguments both fall through to the usage text at the end, with status 1.
int chartDumpPresentation(const char* what, int argc, char** argv) {
    const std::string w = what;
    if (argc < 1) {
        fprintf(
            stderr,
            "usage: chart_dump textdefs FILE [PPM] | symbols FILE | contours FILE [INTERVAL_M [MAX_FEET]]\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[0]);
    if (w == "textdefs" && argc <= 2) {
        // Fonts need the application; without a display it runs offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication takes argc by reference and keeps using argc and argv for as long as it
        // exists, so they must outlive it. Static storage ensures that, and the name is a writable
        // array ended by a null entry, as in a real argv.
        static int appArgc = 1;
        static char name[] = "chart_dump";
        static char* appArgv[] = {name, nullptr};
        QGuiApplication app(appArgc, appArgv);
        // Called while app is in scope, since the fonts are made inside. Moving the application
        // into a narrower block would destroy it before GetFont runs.
        return textDefinitions(path, argc == 2 ? atoi(argv[1]) : 4634);
    }
    if (w == "symbols" && argc == 1) return symbols(path);
    if (w == "contours" && argc <= 3)
        return contours(path, argc >= 2 ? atof(argv[1]) : 2.0, argc == 3 ? atoi(argv[2]) : 36000);
    fprintf(stderr,
            "usage: chart_dump textdefs FILE [PPM] | symbols FILE | contours FILE [INTERVAL_M [MAX_FEET]]\n");
    return 1;
}
