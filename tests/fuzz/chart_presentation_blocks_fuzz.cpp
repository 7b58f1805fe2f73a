// Each presentation table reader alone: the first input byte picks the reader (colour table, area,
// line and point definitions, line patterns, ENC SVG definitions, mariner settings, vector
// options, icon table with its sheet), the rest is the block's payload; every table that reads
// is then asked what the drawing code asks of it.

#include <stdint.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_color_table.h"
#include "chartengine/render/jub_definitions.h"
#include "chartengine/render/jub_enc_mariner_settings.h"
#include "chartengine/render/jub_enc_svg_definition.h"
#include "chartengine/render/jub_icon_table.h"
#include "chartengine/tiles/jub_vector_options.h"
#include "fixtures/chart_records.h"

using namespace JubLib;

// Runs once before the first input. It only quiets Qt's messages: the readers are called directly
// on blocks held in memory, so no chart file is written here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

using chart_fuzz::names;

const JubColorTablePtr& colours() {
    // Built on first use and shared by every later input. It holds three colours at indexes 0 to
    // 2, so a definition that names colour 3 or higher points outside the table.
    static const JubColorTablePtr table(
        new JubColorTable({QColor(Qt::black), QColor(Qt::white), QColor(Qt::red)}));
    return table;
}

// Runs one step and swallows the three exception types a reader may throw on bad data. Anything
// else leaves the fuzz target uncaught and ends the run. Wrapping single calls lets a loop go on
// to the next index after one of them throws.
template <typename F>
void guarded(F&& f) {
    try {
        f();
    } catch (const JubException&) {
    } catch (const JubNotImplementedException&) {
    } catch (const std::out_of_range&) {
    }
}

// The case numbers follow the order of the ids array in LLVMFuzzerTestOneInput. The tables are
// constructed outside the inner guards, so a payload that a constructor rejects ends the whole
// case and is caught by the guard around read.
void read(int which, const JubBlockPtr& block) {
    switch (which) {
        case 0: {
            const JubColorTable t(block);
            // Starts one below the first index and ends one past the last: a count of 3 asks for
            // -1, 0, 1, 2, 3. The limit of 64 keeps a huge stored count from making a run slow;
            // the other loops here use the same bounds.
            for (int k = -1; k <= t.Count() && k < 64; k++) t.Color(k);
            break;
        }
        case 1: {
            const JubAreaDefinition t(block);
            for (int i = -1; i <= t.Count() && i < 64; i++) {
                guarded([&] { t.GetBrush(i, colours()); });
                t.HasText(i);
            }
            break;
        }
        case 2: {
            JubLineDefinition t(block);
            // The dash patterns are parsed from the same payload, starting at its ninth byte, so
            // one input feeds both tables. A payload of 8 bytes or fewer gives an empty pattern
            // block.
            const JubLinePatternInterfacePtr dashes(new JubDashLinePatternDefinition(JubBlockPtr(
                new JubBlock(block->data().mid(8), JubBlockId_LinePatterns, JubBlockFlags_None, 0))));
            t.SetLinePatterns(dashes);
            for (int i = -1; i <= t.Count() && i < 64; i++) {
                guarded([&] { t.GetPen(i, colours(), 0.01f); });
                guarded([&] { t.GetBackgroundPen(i, colours(), 3.0f); });
                guarded([&] { t[i]; });
            }
            break;
        }
        case 3: {
            const JubPointDefinition t(block);
            for (int i = -1; i <= t.Count() && i < 64; i++) {
                guarded([&] { t.at(i); });
                t.HasIcon(i);
                t.LinkTextAndIcon(i);
            }
            break;
        }
        case 4: {
            JubDashLinePatternDefinition t(block);
            QPen pen;
            for (int i = -1; i <= t.Count() && i < 64; i++) t.SetPatternToPen(i, pen);
            break;
        }
        case 5: {
            JubEncSvgDefinition d;
            // The payload's last byte doubles as the palette number. The empty case is split off
            // because back() needs at least one byte.
            const uint8_t palette = block->data().isEmpty() ? 255 : (uint8_t)block->data().back();
            // Adds the block under palette 255 first, guarded so that a throw still lets the
            // second add run on the same object. The second add is unguarded, and a throw there
            // ends the case.
            guarded([&] { d.Add(block, block->blockId(), QSharedPointer<JubFileSource>(), 255, names()); });
            d.Add(block, block->blockId(), QSharedPointer<JubFileSource>(), palette, names());
            for (unsigned index : d.NameIndices()) {
                d.PivotX(index, 0.5f);
                d.MaximumSpacingDistance(index, 1e30f);
                d.GetSymbolStruct(index);
            }
            guarded([&] { d.ScaleFactor(QString("BOYCAN01")); });
            d.GetIndex("DASH01");
            d.toString();
            break;
        }
        case 6: {
            const JubEncMarinerSettings s(block);
            s.SafetyDepth();
            break;
        }
        case 7: {
            const JubVectorOptions o(block);
            o.QueryThemeName(names());
            break;
        }
        case 8: {
            const JubIconTable t(block);
            // The icon table and its sheet both come from this one block, so the icon rectangles
            // and the image are read from the same bytes.
            const JubQImagePtr sheet = JubIconTable::GetIconTextureMap(block);
            for (int k = -1; k <= t.IconCount() && k < 64; k++) getIconImage(sheet, t.Icon(k));
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // One id for each case of read, in the same order. A first byte of 13 gives 13 % 9 = 4, which
    // is the line patterns id and case 4. A new reader needs an entry here, a case there and a
    // larger modulus.
    static const JubBlockId ids[] = {
        JubBlockId_ColorTable,         JubBlockId_AreaDefinitions, JubBlockId_LineDefinitions,
        JubBlockId_PointDefinitions,   JubBlockId_LinePatterns,    JubBlockId_EncSvgSymbols,
        JubBlockId_EncMarinerSettings, JubBlockId_VectorOptions,   JubBlockId_TextureMap};
    const int which = data[0] % 9;
    // The payload starts after the selector, so an input of one byte makes an empty block.
    const JubBlockPtr block(new JubBlock(QByteArray((const char*)data + 1, (qsizetype)size - 1), ids[which],
                                         JubBlockFlags_None, 0));
    guarded([&] { read(which, block); });
    return 0;
}
