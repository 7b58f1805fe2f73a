// S-52 instruction texts: the input's first byte picks the kind and the symbol scale, the rest is
// the text. Each text is parsed, applied as a text format to values of every kind, made into an
// instruction object over the themed sample chart and prepared there, on its own and on features
// of every kind in a tile the input chooses, and made again through the factory and the store over
// a dictionary holding it.

#include <stdint.h>
#include <string.h>

#include <QtGui/QGuiApplication>

#include "chart_fuzz_files.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_enc_samples.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_themes.h"
#include "fixtures/test_paths.h"

using namespace JubLib;

namespace {

JubFilePtr s_file;
JubRenderAssetsPtr s_assets;
volatile int s_sink;

// The texts by index; a single text answers at every index.
class Texts : public JubDictionaryInterface {
public:
    explicit Texts(QStringList texts) : m_texts(std::move(texts)) {}
    QString Lookup(Int32 i) override { return m_texts.size() == 1 ? m_texts.at(0) : m_texts.value(i); }
    Int32 Count() override { return (Int32)m_texts.size(); }
    DictionaryLanguage Language() override { return DictionaryLanguage_English; }
    QString GetText(Int32 i) override { return Lookup(i); }
    QString GetText(UInt32 i) override { return Lookup((Int32)i); }
    QByteArray GetBytes(Int32 i) override { return Lookup(i).toUtf8(); }
    QByteArray GetBytes(UInt32 i) override { return Lookup((Int32)i).toUtf8(); }

private:
    QStringList m_texts;
};

// Features the instructions are prepared on, with their geometries: attributes of every value
// kind under the codes texts show, a bridge with its label point and no positions.
struct Prepared {
    JubFeaturePtr feature;
    JubGeometryPtr geometry;
};
std::vector<Prepared> s_features;

JubFeaturePtr encFeature(int32_t type, uint16_t objl, const std::vector<tessix_test::EncValue>& values) {
    tessix_test::DefinitionRecord d;
    d.featureType = type;
    d.sourceId = objl;
    d.s52 = {{8, 0}};
    tessix_test::Bytes bytes;
    tessix_test::DictionaryTexts texts;
    tessix_test::encAttributes(values, d, bytes, &texts);
    QStringList entries;
    for (const std::string& t : texts.entries()) entries << QString::fromStdString(t);
    entries << QString();  // never a single text
    tessix_test::Bytes b;
    b.raw(tessix_test::definitionRecord(d));
    const JubBlockPtr block(new JubBlock(QByteArray((const char*)b.data().data(), (qsizetype)b.size()),
                                         JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0));
    const JubFeatureDefinitionPtr definition(new JubFeatureDefinition(block->Buffer(), {}));
    return JubFeature::Create(definition,
                              QByteArray((const char*)bytes.data().data(), (qsizetype)bytes.size()),
                              JubDictionaryPtr(new Texts(entries)), {});
}

void makeFeatures() {
    using namespace tessix_test;
    const QPointF a(32, 32), b(224, 32), c(224, 224), d(32, 224);
    const JubGeometryPtr point(new JubPointGeometry(JubGeometryType_Point, {QPointF(128, 64)}));
    const JubGeometryPtr line(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, {a, c})}));
    const JubGeometryPtr area(
        new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, {a, b, c, d, a})}}));
    const JubGeometryPtr nothing(new JubLineGeometry(JubGeometryType_Line, {}));
    s_features = {
        {encFeature(10, 17,
                    {encText(116, "No 3"), encText(113, "4,1,12,x"), encReal(181, 12.5), encReal(117, 114.6),
                     encInt(77, 16)}),
         point},
        {encFeature(11, 75,
                    {encInt(113, 9), encReal(181, NAN), encText(65004, "Fl(2)R.5s"), encReal(117, 45)}),
         line},
        {encFeature(12, 112, {encList(113, {4, 1}), encReal(184, 1e300), encText(116, "Zone")}), area},
        {encFeature(11, 11, {encText(116, "Span"), encInt(65009, 0x40000000), encInt(65010, 0x40000000)}),
         nothing},
    };
}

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
    makeFeatures();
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
        // On features of every kind, in a tile and with label switches the first bytes choose.
        JubViewOptions& view = *s_assets->viewOptions();
        (data[0] & 0x80) ? view.enableNatureOfSeabed() : view.disableNatureOfSeabed();
        (raw & 0x100) ? view.enableNavaidLabels() : view.disableNavaidLabels();
        const QSharedPointer<JubVectorTile> tile = JubVectorTile::Create(
            JubTileId((int)(int8_t)(raw >> 16), (int)(uint8_t)(raw >> 24), 1 + (int)((raw >> 32) & 7)), 0,
            s_file.toWeakRef(), 0, true);
        for (const Prepared& p : s_features) {
            object->PreRender(1, s_assets, p.feature, p.geometry, tile, scale);
            if (auto tx = object.dynamicCast<JubS52SymbologyTX>())
                sum += (int)tx->GetText(text, s_assets, p.feature).size();
        }
        if (tile->GetEncRenderItems()) sum += (int)tile->GetEncRenderItems()->size();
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
        new JubRenderAssets(JubPresentationPtr(new JubPresentation(JubDictionaryPtr(new Texts({text}))))));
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
