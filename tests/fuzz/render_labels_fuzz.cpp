// Contour label placement and render item drawing over random chains, texts, angles, depths and
// settings. The first bytes choose the placer's settings, the view's scales and rotation; the rest
// is read as chains of points, then as items (text, angle, depth, flags) drawn with an overlap
// checker into a small image.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include "chart_fuzz_files.h"
#include "chartengine/query/jub_contour_label.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"

using namespace JubLib;

// libFuzzer calls this once before the first input. The platform must be set before the
// application object is built, or Qt would look for a real display. Qt keeps references to argc
// and argv, hence the statics, and the application is left alive for the whole process because
// fonts and text drawing need it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "render_labels_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    uint8_t u8() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Copies what is left and leaves the rest of the value zero, so m_at never passes m_size. With
    // two bytes left, a float gets its first two bytes from the input and zeros after them. The
    // bits are unfiltered, so a float may be infinite or not a number.
    template <typename T>
    T take() {
        T v{};
        const size_t n = std::min(sizeof v, m_size - std::min(m_at, m_size));
        memcpy(&v, m_data + m_at, n);
        m_at += n;
        return v;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Rejects every third rectangle, so refused labels and linked icons are walked too.
class Checker : public JubTextPlotInterface {
public:
    void Clear() override {}
    // The count belongs to the checker and CheckAndAdd shares it, so calls 3, 6, 9 are refused
    // across all items of one input, whatever their text or place.
    bool Check(const QString&, QRectF) override { return ++m_calls % 3 != 0; }
    bool CheckAndAdd(const QString& text, QRectF rect) override { return Check(text, rect); }
    void Add(const QString&, QRectF) override {}

private:
    int m_calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    // The ranges reach below zero on purpose of the test: grid -4 to 35, overzoom -2 to 9, chains
    // -1 to 6, and the spacing below -128 to 127.
    const int grid = in.u8() % 40 - 4, overzoom = in.u8() % 12 - 2, chains = in.u8() % 8 - 1;
    const int perChain = in.u8() % 4, spacing = (int)(int8_t)in.u8();
    const double deadspace = in.take<float>();
    JubContourLabel placer(grid, deadspace, chains, perChain, spacing, overzoom);

    std::vector<JubChain> lines;
    // Up to five chains of up to 23 points each. A chain may have no point or a single one, and
    // both loops stop early when the input runs out.
    for (int c = in.u8() % 6; c > 0 && !in.empty(); c--) {
        QVector<QPointF> points;
        for (int n = in.u8() % 24; n > 0 && !in.empty(); n--) {
            const float x = in.take<float>(), y = in.take<float>();
            points.append(QPointF(x, y));
        }
        lines.push_back(JubChain(in.u8() & 3, points));
    }
    JubLineGeometry geometry(JubGeometryType_Line, lines);
    placer.InitRenderPositions();
    placer.Add(geometry);
    // Whatever the coordinates were, each position the placer hands out must lie on the tile.
    // Every level below the count must also have a list, as it is dereferenced untested.
    for (int level = 0; level < placer.GetLevelCount(); level++)
        for (const JubRenderPosition& p : *placer.GetRenderPositions(level))
            if (!p.isOnTile()) abort();

    QSharedPointer<JubViewOptions> view(new JubViewOptions);
    view->setTextScaleFactor(in.take<float>());
    view->setSymbolScaleFactor(in.take<float>());
    const double rotation = in.take<float>();
    const JubRenderAssetsPtr assets(
        new JubRenderAssets(JubPresentationPtr(new JubPresentation(JubDictionaryPtr()))));
    assets->SetViewOptions(view);
    assets->m_settings.reset(new JubSettings);

    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is filled before anything is blended onto it.
    image.fill(Qt::transparent);
    // Declared after the image so that it is destroyed first; a painter must not outlive what it
    // paints on.
    QPainter painter(&image);
    const QSharedPointer<JubTextPlotInterface> checker(new Checker);
    const QFontPtr font(new QFont("DejaVu Sans"));
    // 1 to 30, since Qt accepts only sizes above zero.
    font->setPixelSize(1 + in.u8() % 30);
    const QPenPtr pen(new QPen(Qt::black)), outline(new QPen(Qt::white));
    for (int i = in.u8() % 6; i > 0 && !in.empty(); i--) {
        const uint8_t flags = in.u8();
        QString text;
        // Up to seven characters from 0x20 to 0x7F. An exhausted input gives zeros, which become
        // spaces, and the text may be empty.
        for (int n = in.u8() % 8; n > 0; n--) text += QChar((ushort)(0x20 + in.u8() % 0x60));
        // One flags byte steers several choices at once. With 13 (binary 1101) the first
        // justification is 1, font and outline are both given, and the item is later drawn with
        // the checker; without their bits, font and outline are null pointers.
        const RenderTextInfoPtr info(new RenderTextInfo(
            text, (JubTextJustificationType)(flags % 4), (JubTextJustificationType)(in.u8() % 4), 10, 0,
            (Int16)(int8_t)in.u8(), (Int16)(int8_t)in.u8(), flags & 4 ? font : QFontPtr(), pen,
            flags & 8 ? outline : QPenPtr()));
        // Covers building the item as well as drawing it. An exception of another type is not
        // caught and ends the run.
        try {
            JubRenderItem item(1, 0, JubFeatureTypes_ENC_Point, QSharedPointer<JubFile>(), info, 0);
            item.m_linkTextAndIcon = flags & 16;
            item.m_hasContourLabel = flags & 32;
            item.m_pointFlags = in.u8();
            if (flags & 64) item.SetDepth(JubDepth(in.take<int32_t>()));
            if (flags & 128) {
                const JubQImagePtr picture(new QImage(3, 5, QImage::Format_ARGB32));
                picture->fill(Qt::red);
                item.m_renderImageInfo.reset(
                    new RenderImageInfo(3, 5, (Int16)(int8_t)in.u8(), 0, picture, (float)(int8_t)in.u8()));
                item.m_hasImage = true;
            }
            // The maximum avoids a remainder by zero when the placer has no levels. Level 0 is
            // then asked for all the same, hence the null test on the result.
            const JubRenderPositionVectorPtr positions =
                placer.GetRenderPositions(in.u8() % std::max(placer.GetLevelCount(), 1));
            if (positions) item.SetRenderPositions(positions);
            // Comes straight from the input, without the tile check above, so the item has a
            // position to draw even when the placer found none.
            item.AddRenderPosition(JubRenderPosition({in.take<float>(), in.take<float>()}, in.take<float>()));
            // The scale matches the image size, so the unit square covers the image: (0.5, 0.5)
            // lands on pixel (32, 24).
            item.Render(painter, QTransform::fromScale(64, 48), JubPresentationPtr(), assets, in.u8() % 24,
                        rotation, flags & 1 ? checker : QSharedPointer<JubTextPlotInterface>());
            item.GetTextCollisionRectangle(JubPresentationPtr(), *assets, QTransform::fromScale(64, 48), 2);
        } catch (const JubException&) {
            // An unknown justification is refused by name.
        }
    }
    return 0;
}
