// S-52 instruction texts: the input's first byte picks the kind and the symbol scale, the rest is
// the text. Each text is parsed, applied as a text format to values of every kind, made into an
// instruction object over the themed sample chart and prepared there, and made again through the
// factory and the store over a dictionary holding it.

#include <stdint.h>
#include <string.h>

#include <QtGui/QGuiApplication>

#include "chart_fuzz_files.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "fixtures/chart_themes.h"
#include "fixtures/test_paths.h"

using namespace JubLib;

namespace {

JubFilePtr s_file;
JubRenderAssetsPtr s_assets;
volatile int s_sink;

// One text at every index.
class OneText : public JubDictionaryInterface {
public:
    explicit OneText(QString text) : m_text(text) {}
    QString Lookup(Int32) override { return m_text; }
    Int32 Count() override { return 1; }
    DictionaryLanguage Language() override { return DictionaryLanguage_English; }
    QString GetText(Int32 i) override { return Lookup(i); }
    QString GetText(UInt32 i) override { return Lookup((Int32)i); }
    QByteArray GetBytes(Int32 i) override { return Lookup(i).toUtf8(); }
    QByteArray GetBytes(UInt32 i) override { return Lookup((Int32)i).toUtf8(); }

private:
    QString m_text;
};

JubS52SymbologyPtr make(byte command, const QString& text, const JubRenderAssetsPtr& assets) {
    switch (command) {
        case 1:
            return JubS52SymbologyPtr(new JubS52SymbologyAC(text, assets));
        case 2:
            return JubS52SymbologyPtr(new JubS52SymbologyAP(text, assets));
        case 3:
            return JubS52SymbologyPtr(new JubS52SymbologyLS(text, assets));
        case 4:
            return JubS52SymbologyPtr(new JubS52SymbologyLC(text, assets));
        case 5:
            return JubS52SymbologyPtr(new JubS52SymbologySY(text, assets));
        case 6:
            return JubS52SymbologyPtr(new JubS52SymbologyTE(text, assets));
        case 7:
            return JubS52SymbologyPtr(new JubS52SymbologyTX(text, assets));
        default:
            return JubS52SymbologyPtr(new JubS52SymbologyCS(text, assets));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "s52_instruction_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    tessix_test::ThemedChart chart =
        tessix_test::sampleThemes(std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures");
    const std::string path = chart_fuzz::folder() + "/themes.jub";
    if (!chart.writer.write(path)) abort();
    s_file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(path)));
    s_assets.reset(new JubRenderAssets(s_file->GetPresentation()));
    s_assets->m_viewOptions.reset(new JubViewOptions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const byte command = data[0] & 15;
    const double scale = 0.25 + ((data[0] >> 4) & 7) * 0.5;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), (qsizetype)(size - 1));
    int sum = (int)JubS52Symbology::parse(text).size();
    sum += JubS52LineStyle::Get(text) + TextToAttribute::toJubEncAttributeAcronym(text);
    // The text as a format of a value of every kind, the value taken from the text's first bytes.
    qint64 raw = 0;
    memcpy(&raw, data, qMin(size, sizeof raw));
    double number;
    memcpy(&number, &raw, sizeof number);
    for (int kind = 0; kind <= 6; kind++)
        sum += (int)JubS52SymbologyTE::FormatValue(text, kind, text, (qint32)raw, number).size();
    s_assets->viewOptions()->setSymbolScaleFactor((float)scale);
    try {
        const JubS52SymbologyPtr object = make(command, text, s_assets);
        object->PreRender(0, s_assets, {}, {}, {}, scale);
        if (auto area = object.dynamicCast<JubS52SymbologyArea>()) {
            area->ClearPrerenderedAssets();
            const auto brush = area->GetBrush(scale, s_assets, {}, true);
            sum += brush ? brush->style() : 0;
        }
        if (auto lc = object.dynamicCast<JubS52SymbologyLC>()) sum += lc->image() ? lc->image()->width() : 0;
        sum += object->Type();
    } catch (const JubException&) {
    }

    // The same text through the factory and the store, keyed by a presentation of its own.
    const JubRenderAssetsPtr own(
        new JubRenderAssets(JubPresentationPtr(new JubPresentation(JubDictionaryPtr(new OneText(text))))));
    JubS52SymbologyStruct record;
    record.Command = data[0] & 15;
    const auto store = JubS52SymbologyStore::instance();
    try {
        const JubS52SymbologyPtr object = store->Get(record, own);
        if (object) object->PreRender(0, own, {}, {}, {}, scale);
        sum += object ? object->Type() : 0;
    } catch (const JubException&) {
    }
    store->ClearPrerenderedAssets();
    store->Clear();
    s_sink = sum;
    return 0;
}
