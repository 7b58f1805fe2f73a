// S-52 conditional procedures over features of random attributes. The input's first bytes choose
// the procedure, the geometry and the view (safety, shallow water, offset, switches); the rest is a
// run of attributes, each a code (one the procedures read, or any), a value kind (text, numbers of
// every width, byte and nibble lists) and its stored bytes. Every procedure prepares, draws and
// prepares again over the themed sample chart; the light sector drawing gets the input's angles.

#include <stdint.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <map>

#include "chart_fuzz_files.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_themes.h"
#include "fixtures/test_paths.h"

using namespace JubLib;

namespace {

// Tiles are handed only a weak reference to the file, so this pointer keeps it alive from one
// input to the next.
JubFilePtr s_file;
// Shared by all inputs, view options included, so a setting made for one input lasts until the
// next one resets it.
JubRenderAssetsPtr s_assets;
// The volatile write keeps the summed results in use, so the compiler cannot discard the work that
// yields them.
volatile int s_sink;

// Resolves the indexes that text attributes store in place of their characters. An index without
// an entry gives an empty string.
class Texts : public JubDictionaryInterface {
public:
    explicit Texts(std::map<int, QString> texts) : m_texts(std::move(texts)) {}
    QString Lookup(Int32 i) override {
        // Looked up with find because operator[] would insert an empty entry for an unknown index
        // and so change Count().
        const auto it = m_texts.find(i);
        return it == m_texts.end() ? QString() : it->second;
    }
    Int32 Count() override { return (Int32)m_texts.size(); }
    DictionaryLanguage Language() override { return DictionaryLanguage_English; }
    QString GetText(Int32 i) override { return Lookup(i); }
    QString GetText(UInt32 i) override { return Lookup((Int32)i); }
    QByteArray GetBytes(Int32 i) override { return Lookup(i).toUtf8(); }
    QByteArray GetBytes(UInt32 i) override { return Lookup((Int32)i).toUtf8(); }

private:
    std::map<int, QString> m_texts;
};

// A cursor over the input, which it does not own. Past the end it yields zeros and p stays put, so
// callers need no length checks and a short input still gives the same result on each run.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t byte() { return n ? (n--, *p++) : 0; }
    std::vector<uint8_t> bytes(size_t k) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < k; i++) out.push_back(byte());
        return out;
    }
    int16_t i16() { return (int16_t)(byte() | byte() << 8); }
};

// The lengths of these three tables are repeated as the literals 29, 14 and 9 where an entry is
// picked, so adding or removing an entry means changing the modulus too; 14 appears twice.
const uint16_t kCodes[] = {37,  42,  56,  60,  71,  75,  81,  87,  88,  93,    95,    107,   108,   117,  131,
                           136, 137, 141, 142, 149, 171, 178, 179, 187, 65001, 65002, 65003, 65004, 65005};
const uint16_t kClasses[] = {30, 39, 42, 46, 71, 75, 86, 112, 122, 144, 153, 154, 159, 1};
// Value kinds and their stored sizes.
const std::pair<uint16_t, uint8_t> kKinds[] = {{1, 4},      {2, 4},      {3, 8},      {4, 4},     {5, 8},
                                               {0x1502, 4}, {0x1503, 8}, {0x1602, 4}, {0x1603, 8}};

// Builds a geometry of zero to three points, so empty and degenerate shapes occur. Coordinates run
// from -512 to just under 512 in steps of 1/64.
JubGeometryPtr geometryOf(uint8_t kind, Reader& r) {
    QVector<QPointF> points;
    const int count = r.byte() % 4;
    for (int i = 0; i < count; i++) points.append(QPointF(r.i16() / 64.0, r.i16() / 64.0));
    switch (kind % 6) {
        case 0:
            return JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, points));
        case 1:
            return JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, points)}));
        case 2:
            return JubGeometryPtr(new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, points)}}));
        case 3:
            // The points read above are ignored here, but their bytes are consumed all the same,
            // so the attributes start at the same place whatever the kind.
            return JubGeometryPtr(
                new JubSoundingGeometry(JubGeometryType_Sounding, {JubSounding(QPointF(1, 2), 30)}));
        case 4:
            return JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line63, {JubChain(0, points)}));
        default:
            return JubGeometryPtr(new JubPointGeometry(JubGeometryType_VirtualPoint, points));
    }
}

// Selectors with remainder 8 or 9 reach the default case, which builds the procedure from its
// instruction text instead of a concrete class. Selector 39 has remainder 9 and 39 >> 4 is 2,
// which gives CS(UDWHAZ04).
QSharedPointer<JubS52SymbologyCS> procedureOf(uint8_t selector, const QString& name) {
    switch (selector % 10) {
        case 0:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyDepare02);
        case 1:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyObstrn06);
        case 2:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyWrecks04);
        case 3:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyLights05);
        case 4:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologySlcons03);
        case 5:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyQualin01);
        case 6:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyResarea03);
        case 7:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyTopmar01);
        default:
            return QSharedPointer<JubS52SymbologyCS>(new JubS52SymbologyCS("CS(" + name + ")", s_assets));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this
    // function. The platform variable has to be set before the application is constructed.
    static int argc = 1;
    static char name[] = "s52_procedure_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    tessix_test::ThemedChart chart =
        tessix_test::sampleThemes(std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures");
    const std::string path = chart_fuzz::folder() + "/themes.jub";
    if (!chart.writer.write(path)) abort();
    s_file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(path)));
    s_assets.reset(new JubRenderAssets(s_file->GetPresentation()));
    // Must exist before the first input, which dereferences the view options straight away.
    s_assets->m_viewOptions.reset(new JubViewOptions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Eight bytes cover the four choosers and the two depths. With exactly eight, the offset and
    // everything after it read as zero.
    if (size < 8) return 0;
    Reader r{data, size};
    const uint8_t selector = r.byte(), geometryKind = r.byte(), switches = r.byte(), objlIndex = r.byte();
    JubViewOptions& view = *s_assets->viewOptions();
    // Starts from defaults, since switches and depth filters left by an earlier input would make
    // the result depend on the order of inputs.
    view = JubViewOptions();
    // Negative values are possible in all three: the depths span -3276.8 to 3276.7 and the offset
    // -32 to 31.75.
    view.setSafetyDepth(r.i16() / 10.0);
    view.setShallowWaterDepth(r.i16() / 10.0);
    view.setOffsetMeters((int8_t)r.byte() / 4.0);
    if (switches & 1) view.enableSymbolHighlight();
    if (switches & 2) view.enableForcedHazards();
    if (switches & 4) view.disableLightSectors();
    if (switches & 8) view.disableLightSectorText();
    // The filter names the same class that the feature gets below, so it concerns the feature
    // being drawn.
    if (switches & 16)
        view.addEncDepthFilter((JubEncObjl)kClasses[objlIndex % 14], JubDepthRange::FromMeters(0, 5));
    // Bits 5 and 6 give a scale of 0.5, 1, 1.5 or 2.
    view.setSymbolScaleFactor(0.5f + ((switches >> 5) & 3) * 0.5f);

    // The feature: an ENC definition of the chosen class and its attributes.
    tessix_test::DefinitionRecord d;
    const int32_t types[] = {10, 11, 12, 16};
    // The top bit of each byte forms a two-bit index. With both bytes at 0x80 it is 1 | 2 = 3,
    // which picks 16.
    d.featureType = types[(switches >> 7) | ((objlIndex >> 6) & 2)];
    d.sourceId = kClasses[objlIndex % 14];
    d.categories = (objlIndex >> 4) & 1;
    d.s52 = {{8, 0}};
    tessix_test::Bytes values;
    std::map<int, QString> texts;
    const JubGeometryPtr geometry = geometryOf(geometryKind, r);
    // Stops when the input runs out, as the reader would otherwise go on supplying attributes made
    // of zeros.
    for (int i = 0; i < 12 && r.n > 0; i++) {
        const uint8_t c = r.byte();
        // Below 0xE0 the byte picks a listed code, for example 30 % 29 = 1 gives 42. From 0xE0 up,
        // two more bytes form any 16-bit code.
        const uint16_t code = c < 0xE0 ? kCodes[c % 29] : (uint16_t)(r.byte() | r.byte() << 8);
        const auto kind = kKinds[r.byte() % 9];
        // The definition declares the stored size, so the branches below must append exactly that
        // many bytes, in the same order as the attributes.
        d.attributes.push_back({code, (uint16_t)(0x8000 | kind.first), kind.second, 0});
        if (kind.first == 1) {
            const int length = r.byte() % 40;
            const std::vector<uint8_t> t = r.bytes((size_t)length);
            texts[(int)texts.size()] =
                QString::fromUtf8(reinterpret_cast<const char*>(t.data()), (qsizetype)t.size());
            // The text was stored under the size the map had before, so size minus one is its
            // index: 0 for the first text, 1 for the second.
            values.i32((int32_t)texts.size() - 1);
        } else {
            values.raw(r.bytes(kind.second));
        }
    }
    tessix_test::Bytes b;
    b.raw(tessix_test::definitionRecord(d));
    const QByteArray definitionBytes(reinterpret_cast<const char*>(b.data().data()), (qsizetype)b.size());
    const JubBlockPtr block(
        new JubBlock(definitionBytes, JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0));
    JubFeaturePtr feature;
    // Rejecting a definition or its values with a JubException is an accepted outcome. Other
    // exceptions are not caught and end the run.
    try {
        const JubFeatureDefinitionPtr definition(new JubFeatureDefinition(block->Buffer(), {}));
        feature = JubFeature::Create(
            definition,
            QByteArray(reinterpret_cast<const char*>(values.data().data()), (qsizetype)values.size()),
            JubDictionaryPtr(new Texts(texts)), {});
    } catch (const JubException&) {
        return 0;
    }
    if (!feature) return 0;
    // The loop above leaves bytes over only after twelve attributes. With fewer, the reader is
    // empty, so the tile coordinates here and the sector arguments further down are all zero.
    const auto tile = JubVectorTile::Create(JubTileId(r.byte(), r.byte(), 5), 0, s_file.toWeakRef(), 0, true);

    int sum = 0;
    static const char* const names[] = {"DEPARE02", "WRECKS04", "UDWHAZ04",
                                        "RESTRN01", "SNDFRM03", "LIGHTS05"};
    const QSharedPointer<JubS52SymbologyCS> cs = procedureOf(selector, names[(selector >> 4) % 6]);
    QImage image(16, 16, QImage::Format_RGB16);
    // Declared after the image so that it is destroyed first; a painter must not outlive the image
    // it paints on.
    QPainter painter(&image);
    painter.scale(1 + (selector >> 7), 1 + (selector >> 7));
    // Drawing follows even when preparing threw, so a half-prepared procedure has to be drawable.
    // The drawing calls are outside the try block, and an exception from them ends the run.
    for (int pass = 0; pass < 2; pass++) {
        try {
            cs->PreRender(pass, s_assets, feature, geometry, tile, 1.0);
        } catch (const JubException&) {
        }
        const JubS52EncDrawing drawing = cs->encDrawing(painter, 1.0, s_assets, geometry);
        sum += drawing.encForm + drawing.nothing + (drawing.brush ? drawing.viewBox.width() : 0);
        cs->Render(painter, 1.0, s_assets, feature, geometry, {}, {});
        sum += cs->handedItems().size() + cs->handedTexts().size() + cs->choice().symbol.size();
        // Clearing after the first pass only makes the second one prepare again from dropped
        // assets on the same object.
        if (pass == 0) cs->ClearPrerenderedAssets();
    }
    // The helpers on their own.
    JubS52SymbologyCS helper;
    JubDepth seabed, least;
    // Runs first because least is passed on to processUdwhaz04.
    helper.processDepval02(0, feature, seabed, least);
    sum += helper.processUdwhaz04(0, s_assets, feature, geometry, tile, least).size();
    sum += helper.processRescsp02(0, s_assets, feature, geometry, tile).size();
    sum += helper.getLightSymbol(feature->firstEnc(75)).size();
    sum += JubS52SymbologyLights05::getLightSectorText(feature).size();
    // The first two arguments span the full signed 16-bit range, so they can be negative or exceed
    // a full circle. A null image is accepted and adds nothing to the sum.
    const JubQImagePtr sector = JubS52SymbologyLights05::drawLightSector(
        r.i16(), r.i16(), r.byte(), r.byte(), QColor(r.byte(), 0, 0), r.byte() & 1);
    sum += sector ? sector->width() : 0;
    s_sink = sum;
    return 0;
}
