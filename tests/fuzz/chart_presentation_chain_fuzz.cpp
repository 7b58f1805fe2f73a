// A chart's presentation chain of random accepted blocks, walked by the presentation, then themes
// selected by random names and icon table UUIDs and the tables, icons and glyphs asked for. Input:
// a count of selections, then blocks as [selector u8][length u16][payload]; selector 255 is the
// chart's main dictionary, others pick a presentation block id; the bytes after the blocks pick
// the selections.

#include <stdint.h>
#include <string.h>

#include <QtGui/QGuiApplication>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_presentation.h"
#include "fixtures/chart_writer.h"

using namespace JubLib;

// The platform variable is set before the application object is built, because Qt picks its
// platform plugin in that constructor. argc and argv are static since QGuiApplication keeps
// referring to them for its whole life, and the object is left alive until the process ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "chart_presentation_chain_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

namespace {

// A selector is taken modulo the 22 entries: selector 23 gives entry 1, id 769. Adding or moving
// an id changes what stored inputs mean.
const uint16_t kIds[] = {768, 769, 771, 772, 773, 774, 776, 777, 778, 779, 780,
                         781, 784, 785, 786, 787, 788, 789, 790, 791, 792, 800};
// Theme names in full, in part and empty. They are indexed with pick % 8, so the list must keep at
// least eight entries.
const char* const kRequests[] = {"Small-Icons_Small-Text_Day_USA",
                                 "Large-Icons_Large-Text_Night_International",
                                 "_USA",
                                 "",
                                 "Day",
                                 "Night",
                                 "Large-Icons_Small-Text_Day",
                                 "Small-Icons_Small-Text_Dusk"};

// Lets the two chart exceptions pass and nothing else, so a std::out_of_range from the
// presentation ends the run.
template <typename F>
void guarded(F&& f) {
    try {
        f();
    } catch (const JubException&) {
    } catch (const JubNotImplementedException&) {
    }
}

// Selects a theme first, then asks for tables, icons and symbols under that selection. Each
// guarded step stands alone, so a failed selection still leads to all the questions, asked of
// whatever state the presentation is then in.
void ask(JubPresentation& p, const JubFileSourcePtr& source, uint8_t pick) {
    const QList<QUuid> uuids = p.GetAllIconTableUuids(source).values();
    guarded([&] {
        // The top bit of pick chooses a UUID instead of a name. With two UUIDs, 0x83 takes number
        // 131 % 2 = 1; with none it falls back to request 131 % 8 = 3, the empty name.
        if (pick & 0x80 && !uuids.isEmpty())
            p.SelectTheme(uuids[pick % uuids.size()], source);
        else
            p.SelectTheme(QString(kRequests[pick % 8]), source);
    });
    for (const QUuid& u : uuids)
        guarded([&] {
            // At most 64 counts, and the loop includes both -1 and count itself, so a table is
            // asked for no more than 66 images.
            const int count = std::min(p.GetIconCount(source, u), 64);
            for (int k = -1; k <= count; k++) p.GetIconImage(source, u, k);
        });
    guarded([&] {
        p.GetIconImage(pick % 8);
        p.GetQueryIconTableUuid(source);
        p.GetQueryIconTextureMap(source);
        p.getIconTextureMapByThemeNameIndex(source, pick % 5 - 1);
    });
    for (int i = -1; i < 4; i++) {
        guarded([&] { p.GetPen(i, 0.5f); });
        guarded([&] { p.GetAreaDefinition(i); });
        guarded([&] { p.GetPointDefinition(i); });
        guarded([&] { p.GetTextDefinition(i); });
        guarded([&] {
            // Either table may be absent when the chain holds no such block, hence the tests
            // before use.
            if (p.LineDefinitions()) p.LineDefinitions()->GetBackgroundPen(i, p.ColorTable(), 2.0f);
            if (p.AreaDefinitions()) p.AreaDefinitions()->GetBrush(i, p.ColorTable());
        });
        // With i = -1 the pen index becomes 4294967295, while the brush index wraps round to 0.
        // These two calls are not guarded here: a chart exception leaves ask and ends the
        // remaining selections too.
        p.GetEncPen((unsigned)i);
        p.GetEncBrush((unsigned)i + 1, 128);
    }
    p.GetChartBackgroundBrush();
    p.GetChartBackgroundColor();
    p.EncColourIndex("LANDA");
    guarded([&] { p.GetSvgVectorSymbol(pick % 4); });
    guarded([&] { p.GetSvgVectorSymbol(QString("BOYCAN01")); });
    guarded([&] { p.GetSvgVectorLine("LS_DASH"); });
    guarded([&] { p.GetSvgVectorPattern("DIAMOND1"); });
    guarded([&] { p.GetIconImageFromSvg(pick % 6, 1.0f, pick & 1, pick & 2); });
    // The first argument runs from -1 to 3 and the second is 0, 0.7, 1.4 or 2.1, so a zero size is
    // among them.
    guarded([&] { p.GetTextureMappedDigits(pick % 5 - 1, (pick % 4) * 0.7); });
    guarded([&] { p.GetHazardSoundingTextureUuid(1.0f); });
    guarded([&] { p.GetSoundingTextureUuid(p.HazardDepthTextIndex(), 1.0f, QColor()); });
    QColor colour;
    p.EncColour("DEPDW", colour);
}

// The files written for the latest chart. The list outlives a run so that the next one can delete
// them before it writes its own.
std::vector<std::string> s_files;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int selections = data[0] % 4;
    size_t at = 1;
    tessix_test::ChartWriter w;
    std::vector<tessix_test::ChartBlock> blocks;
    std::vector<uint8_t> dictionary;
    // A block needs its three header bytes, and each pass moves on by at least three, so the loop
    // ends. Dictionaries do not count towards the 64 blocks.
    while (at + 3 <= size && blocks.size() < 64) {
        const uint8_t selector = data[at];
        // The length is little-endian and cut to what is left: in a 20-byte input, a first block
        // claiming 255 bytes gets 20 - 1 - 3 = 16. The loop condition keeps that subtraction from
        // going below zero.
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        std::vector<uint8_t> payload(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        // A later dictionary replaces an earlier one, so at most one reaches the chart.
        if (selector == 255)
            dictionary = payload;
        else
            blocks.push_back(
                tessix_test::dataBlock(kIds[selector % (sizeof kIds / sizeof kIds[0])], payload));
    }
    if (!blocks.empty()) w.setChain(tessix_test::ChainField::Presentation, w.chain(blocks));
    if (!dictionary.empty())
        w.setChain(tessix_test::ChainField::Dictionary, w.chain({tessix_test::dataBlock(3, dictionary)}));
    for (const std::string& f : s_files) unlink(f.c_str());
    s_files.clear();
    const std::string path = chart_fuzz::folder() + "/chain.jub";
    if (!w.write(path, &s_files)) return 0;
    guarded([&] {
        const JubFileSourcePtr source = JubFileSourceFile::Create(QString::fromStdString(path));
        const JubFilePtr file = JubFile::Create(source);
        if (!file) return;
        const JubPresentationPtr p = file->GetPresentation();
        if (!p) return;
        // All selections work on one presentation, so what it cached for one theme is still there
        // for the next. Unless the loop above stopped at 64 blocks, at most two bytes remain here;
        // a selection without a byte uses its own number as the pick.
        for (int i = 0; i < selections; i++) ask(*p, source, size > at + i ? data[at + i] : (uint8_t)i);
        // A count of zero still asks once, so every chart that opens is exercised.
        if (selections == 0) ask(*p, source, 0);
        p->clearCache();
    });
    return 0;
}
