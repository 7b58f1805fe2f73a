// Drawing primitives of render items, read back pixel by pixel.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_image_blend.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_text_utils.h"
#include "chartengine/tiles/jub_sounding_texture.h"
#include "presentation_test_util.h"
#include "render_test_util.h"

using namespace JubLib;

namespace {

// A QImage constructed by size starts with undefined pixels, so the fill is what makes a non-zero
// alpha later mean that something was drawn.
QImage clearImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Pixels of exactly that opaque colour.
int count(const QImage& image, QRgb colour) {
    // pixel() returns alpha too, and qRgb() builds a fully opaque value, so blended glyph edges do
    // not match and a count stays well below the glyph's whole area.
    int n = 0;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) n += image.pixel(x, y) == colour;
    return n;
}

TEST(RenderItemDrawing, TextIsOutlinedAroundItsBaselineOnlyWithAnOutlinePen) {
    // Qt needs a running QGuiApplication before fonts can be used, so this comes ahead of the
    // first QFont.
    chart_test::guiApp();
    const QSharedPointer<QFont> font(new QFont("DejaVu Sans"));
    font->setPixelSize(20);
    const QSharedPointer<QPen> black(new QPen(QColor(0, 0, 0))), white(new QPen(QColor(255, 255, 255)));
    for (bool outlined : {false, true}) {
        // The image is new in each round, and the painter lives in its own block so that it has
        // finished before the pixels are read.
        QImage image = clearImage(40, 40);
        {
            QPainter painter(&image);
            // Baseline at (10, 30) - (−2, 5) = (12, 25).
            JubRenderItem::RenderText(painter, QPointF(10, 30), JubPixelPoint{-2, 5}, "I", font, black,
                                      outlined ? white : QSharedPointer<QPen>(), {});
        }
        SCOPED_TRACE(outlined);
        // The limits used below follow from the text point (12, 25): an outline one pixel wide
        // reaches column 11 at the left, so columns 0 to 10 must be blank, and rows from 27 down
        // leave a spare row under the outline's reach.
        EXPECT_GT(count(image, qRgb(0, 0, 0)), 10);
        EXPECT_EQ(count(image, qRgb(255, 255, 255)) > 10, outlined);
        // Nothing below the baseline but the outline's one pixel.
        for (int y = 27; y < 40; y++)
            for (int x = 0; x < 40; x++) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
        // The glyph starts right of the anchor's x less the offset.
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 11; x++) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
    QImage image = clearImage(4, 4);
    // A null font must end in an exception with this text even though both pens are given and the
    // offset is zero.
    QPainter painter(&image);
    EXPECT_EQ(chart_test::thrownText([&] {
                  JubRenderItem::RenderText(painter, QPointF(0, 0), JubPixelPoint{}, "I", {}, black, white,
                                            {});
              }),
              "Font is missing");
}

TEST(RenderItemDrawing, IconCellLandsAtTheAnchorPlusItsDelta) {
    const QSharedPointer<QImage> sheet(new QImage(clearImage(4, 2)));
    // The sheet holds two cells of 2x2 side by side, blue at the left and red at the right, so a
    // wrong source rectangle shows up as blue pixels.
    sheet->fill(QColor(0, 0, 255));
    for (int y = 0; y < 2; y++)
        for (int x = 2; x < 4; x++) sheet->setPixel(x, y, qRgb(255, 0, 0));
    TextureInfoStruct cell;
    cell.OriginX = 2, cell.OriginY = 0, cell.Width = 2, cell.Height = 2;
    // The delta is added to the anchor, unlike the text offset above, which is subtracted: (5 - 3,
    // 5 + 1) = (2, 6) is the top left pixel of the drawn cell.
    cell.DeltaX = -3, cell.DeltaY = 1;
    QImage image = clearImage(10, 10);
    {
        QPainter painter(&image);
        JubRenderItem::RenderIcon(painter, QPointF(5, 5), sheet, cell);
        // A null sheet has to be tolerated, since an exception here would fail the test.
        JubRenderItem::RenderIcon(painter, QPointF(0, 0), {}, cell);
    }
    // Four red pixels are exactly one 2x2 cell drawn at its own size, without smoothing or a
    // neighbour's pixels.
    EXPECT_EQ(count(image, qRgb(255, 0, 0)), 4);
    EXPECT_EQ(count(image, qRgb(0, 0, 255)), 0);
    for (auto [x, y] : {std::pair{2, 6}, {3, 6}, {2, 7}, {3, 7}})
        EXPECT_EQ(image.pixel(x, y), qRgb(255, 0, 0));
}

// Render assets over a presentation (empty unless given) with their own view options.
// The theme's first icon with pixels, or the count of its icons when none has.
int firstDrawnIcon(const tessix_test::ThemeSample& theme) {
    // Since the result may equal icons.size(), callers have to compare it with the size before
    // indexing; both tests that use it do so with ASSERT_LT.
    int icon = 0;
    while (icon < (int)theme.icons.size() && (theme.icons[icon].width == 0 || theme.icons[icon].height == 0))
        icon++;
    return icon;
}

// Gives a test what an item needs in order to render. The view options stay reachable through
// view, and tests change units or text scale there after construction, expecting the next draw to
// follow.
struct Drawing {
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    JubRenderAssetsPtr assets;
    explicit Drawing(
        JubPresentationPtr presentation = JubPresentationPtr(new JubPresentation(JubDictionaryPtr()))) {
        chart_test::guiApp();
        // Each Drawing gets its own settings and assets, so options changed in one test do not
        // reach another through them.
        assets.reset(new JubRenderAssets(presentation, QSharedPointer<JubSettings>(new JubSettings)));
        assets->SetViewOptions(view);
    }
    // The item drawn at its placements, mapped by scale to an image of that size.
    QImage draw(JubRenderItem& item, int w, int h, double mapRotation = 0,
                QSharedPointer<JubTextPlotInterface> checker = {}) {
        // Placements are fractions of the image: fromScale(w, h) takes (0.5, 0.5) to (32, 32) in a
        // 64x64 image. Starting from a transparent image lets callers find the item by its ink
        // alone.
        QImage image = clearImage(w, h);
        QPainter painter(&image);
        item.Render(painter, QTransform::fromScale(w, h), assets->presentation(), assets, 14, mapRotation,
                    checker);
        return image;
    }
};

// Refuses every label and keeps the rectangles it was asked about.
class Refuser : public JubTextPlotInterface {
public:
    // With accept set, labels are let through but still recorded, so one class serves for both
    // answers.
    explicit Refuser(bool accept = false) : m_accept(accept) {}
    void Clear() override {}
    bool Check(const QString&, QRectF rect) override {
        asked.append(rect);
        return m_accept;
    }
    // Goes through Check, so a label is recorded once whichever of the two calls the renderer
    // uses.
    bool CheckAndAdd(const QString& text, QRectF rect) override { return Check(text, rect); }
    void Add(const QString&, QRectF) override {}
    // In the order of the queries; its size tells how often an item asked for room.
    QList<QRectF> asked;

private:
    bool m_accept;
};

// x and y shift the picture's top left corner from the placement, so a picture is centred with
// minus half its size: (-1, -10) for one of 2x20.
JubRenderItem imageItem(QColor colour, int w, int h, Int16 x, Int16 y, float rotation = 0) {
    const JubQImagePtr picture(new QImage(w, h, QImage::Format_ARGB32));
    picture->fill(colour);
    return JubRenderItem(1, 0, JubFeatureTypes_General, {},
                         RenderImageInfoPtr(new RenderImageInfo(w, h, x, y, picture, rotation)), 0);
}

// The font is passed on as the shared pointer it came in, not copied here, which is why tests can
// check afterwards that drawing left the caller's font alone.
JubRenderItem encLabel(const QString& text, QFontPtr font, JubTextJustificationType justification) {
    const RenderTextInfoPtr info(new RenderTextInfo(text, justification, JubTextJustificationType_Left, 10, 0,
                                                    0, 0, font, QPenPtr(new QPen(Qt::black)), {}));
    return JubRenderItem(1, 0, JubFeatureTypes_ENC_Point, {}, info, 0);
}

QFontPtr pixelFont(int size) {
    const QFontPtr font(new QFont("DejaVu Sans"));
    // A size in pixels keeps the label the same on images of any resolution, where a size in
    // points would follow the dots per metre.
    font->setPixelSize(size);
    return font;
}

bool red(const QImage& image, int x, int y) {
    // Turning a picture blends its edges, so the test accepts pixels that are more than half
    // opaque and clearly red instead of asking for the exact colour.
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) > 128 && qRed(p) > 128 && qBlue(p) < 100;
}

TEST(RenderItemDrawing, SymbolsTurnWithTheMapOnlyWhenNorthUp) {
    Drawing d;
    // A bar 20 high centred on the placement; its top end shows the turn.
    for (Int32 orientation : {JubPointFlags_ORIENTATION_SCREEN_UP, JubPointFlags_ORIENTATION_NORTH_UP}) {
        // Unturned, the bar covers columns 31 and 32 and rows 22 to 41 around the centre (32, 32).
        JubRenderItem bar = imageItem(Qt::red, 2, 20, -1, -10);
        bar.m_pointFlags = orientation;
        bar.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
        const QImage image = d.draw(bar, 64, 64, 0.5);
        const bool turned = orientation == JubPointFlags_ORIENTATION_NORTH_UP;
        // Turned by -0.5 rad, the top end lies at (32 - 10 sin 0.5, 32 - 10 cos 0.5) = (27.2, 23.2).
        EXPECT_EQ(red(image, 28, 25), turned) << orientation;
        // Column 32 at row 24 lies inside the upright bar, while the turned bar's axis passes that
        // row near x = 28, so exactly one of the two probes is red for each orientation.
        EXPECT_EQ(red(image, 32, 24), !turned) << orientation;
        // Row 45 is beyond the lower end in both cases, row 41 upright and about 40.8 turned, so
        // red there would mean that the bar had been shifted or stretched.
        EXPECT_EQ(red(image, 31, 45) || red(image, 32, 45), false);
    }
}

TEST(RenderItemDrawing, AngledLabelsAreTurnedToReadUpright) {
    Drawing d;
    // Builds a new label for each angle, so no state of an earlier drawing can influence the
    // comparison.
    const auto drawn = [&](float angle) {
        JubRenderItem label = encLabel("Tg", pixelFont(14), JubTextJustificationType_Centered);
        label.AddRenderPosition(JubRenderPosition({0.5, 0.5}, angle));
        return d.draw(label, 64, 64);
    };
    // 2.0 rad gives -2.0, folded to 1.14159: the same as a placement at -1.14159.
    const QImage folded = drawn(2.0f);
    // Without this check two blank images would pass as equal in the next line.
    EXPECT_GT(chart_test::inkBox(folded).width(), 4);
    EXPECT_EQ(chart_test::alphaDifference(folded, drawn(-1.1415927f), 16), 0.0);
    // A placement at -2.0 gives 2.0, folded to -1.14159, which slopes the other way. The
    // comparison would fail to differ if the sign of the angle were lost.
    EXPECT_GT(chart_test::alphaDifference(folded, drawn(-2.0f), 16), 0.0);
    EXPECT_GT(chart_test::alphaDifference(folded, drawn(0.0f), 16), 0.0);
}

TEST(RenderItemDrawing, RefusedLabelsKeepTheirIconUnlessLinked) {
    presentation_test::Opened o = presentation_test::open(presentation_test::themed().path);
    // The icon's pixels come from the generated sheets; without them no icon could be seen, and
    // the expectations on it would fail for a reason outside the renderer.
    if (!presentation_test::themed().chart.sheetsDrawn) GTEST_SKIP() << "python3-pil did not draw the sheets";
    Drawing d(o.p);
    const auto& theme = presentation_test::theme("_USA");
    const int icon = firstDrawnIcon(theme);
    ASSERT_LT(icon, (int)theme.icons.size());
    // linked makes the icon share the label's fate. The second and third cases differ in accept
    // alone, which shows that it is the checker's answer that removes both.
    const struct {
        const char* what;
        bool text, linked, accept;
        bool wantIcon, wantText;
    } cases[] = {
        {"refused text, icon kept", true, false, false, true, false},
        {"refused linked text, neither drawn", true, true, false, false, false},
        {"accepted linked text, both drawn", true, true, true, true, true},
        {"icon alone is never checked", false, false, false, true, false},
    };
    for (const auto& c : cases) {
        // A default item carries no text, so the icon case has nothing to ask the checker about.
        JubRenderItem item =
            c.text ? encLabel("WWWW", pixelFont(12), JubTextJustificationType_Left) : JubRenderItem();
        // An icon is found through three things together: the chart file, the uuid of the texture
        // map and the index in that map. Setting m_hasIcon alone would not name one.
        item.m_jubFile = o.file;
        item.m_hasIcon = true;
        item.m_textureMapUuid = presentation_test::uuidOf(theme.uuid);
        item.m_iconIndex = icon;
        item.m_linkTextAndIcon = c.linked;
        // The icon sits around the placement at the image's left, the text runs to the right.
        item.AddRenderPosition(JubRenderPosition({20.0 / 160, 0.5}, 0.0f));
        // The offset is subtracted, so the text starts near x = 20 + 30 = 50. That separates the
        // two by column: ink left of 45 belongs to the icon, ink right of 60 to the text.
        item.m_textPixelOffset = {-30, 0};
        // A new checker for each case keeps the number of recorded rectangles to that case.
        const QSharedPointer<Refuser> checker(new Refuser(c.accept));
        const QImage image = d.draw(item, 160, 40, 0, checker);
        const QRect ink = chart_test::inkBox(image);
        EXPECT_EQ(!ink.isNull() && ink.left() < 45, c.wantIcon) << c.what;
        EXPECT_EQ(!ink.isNull() && ink.right() > 60, c.wantText) << c.what;
        // One placement means one question for a label, whether or not it is linked to the icon.
        EXPECT_EQ(checker->asked.size(), c.text ? 1 : 0) << c.what;
    }
}

TEST(RenderItemDrawing, WithinAPassEachItemDrawsItsOwnIcon) {
    presentation_test::Opened o = presentation_test::open(presentation_test::themed().path);
    if (!presentation_test::themed().chart.sheetsDrawn) GTEST_SKIP() << "python3-pil did not draw the sheets";
    Drawing d(o.p);
    // Every icon of every theme's texture map: more than a pass keeps apart by index and map alone.
    std::vector<std::pair<QUuid, int>> icons;
    // Indices repeat from theme to theme, so the list contains icons that share an index but not a
    // map. Icons of zero width or height are left out because they have nothing to compare.
    for (const auto& theme : presentation_test::themed().chart.themes)
        for (int i = 0; i < (int)theme.icons.size(); i++)
            if (theme.icons[i].width != 0 && theme.icons[i].height != 0)
                icons.push_back({presentation_test::uuidOf(theme.uuid), i});
    ASSERT_GE(icons.size(), 20u);
    const auto item = [&](const std::pair<QUuid, int>& icon) {
        JubRenderItem i;
        i.m_jubFile = o.file;
        i.m_hasIcon = true;
        i.m_textureMapUuid = icon.first;
        i.m_iconIndex = icon.second;
        i.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
        return i;
    };
    // These reference images must be made before the pass below is opened; otherwise they would go
    // through the same kept lookups that they are meant to check.
    std::vector<QImage> alone;
    for (const auto& icon : icons) {
        JubRenderItem i = item(icon);
        alone.push_back(d.draw(i, 64, 64));
    }
    // If all icons looked alike, a mix-up between them could not be noticed.
    ASSERT_GT(std::count_if(alone.begin(), alone.end(), [&](const QImage& a) { return a != alone.front(); }),
              0);
    // The pass is in force for as long as this object lives, so it has to be a named local that
    // outlasts both rounds.
    const JubRenderItemPass pass;
    // The first round meets the icons for the first time in the pass; the second asks for them
    // again after many others have been looked up, when a clash between two kept entries would
    // give the wrong picture.
    for (int round = 0; round < 2; round++)
        for (size_t k = 0; k < icons.size(); k++) {
            JubRenderItem i = item(icons[k]);
            EXPECT_EQ(d.draw(i, 64, 64), alone[k]) << k;
        }
}

// An icon drawn alone into a 16-bit frame is blended where it would be with the painter moved to
// its placement (the rounding of half pixels, icons partly off the frame, a painter that moves what
// it draws), and leaves the painter as it found it; an item whose chart has gone draws no icon, even
// in a pass that looked its icon up before.
TEST(RenderItemDrawing, IconsDrawnAloneLandWhereThePlacedPainterPutsThem) {
    presentation_test::Opened o = presentation_test::open(presentation_test::themed().path);
    if (!presentation_test::themed().chart.sheetsDrawn) GTEST_SKIP() << "python3-pil did not draw the sheets";
    Drawing d(o.p);
    const auto& theme = presentation_test::theme("_USA");
    const int icon = firstDrawnIcon(theme);
    ASSERT_LT(icon, (int)theme.icons.size());
    const QUuid uuid = presentation_test::uuidOf(theme.uuid);
    // GetIconImage gives the icon's own picture, which the reference draws whole; the cell from
    // GetIcon is needed just for its delta.
    const JubQImagePtr sheet = o.p->GetIconImage(o.file->GetFileSource(), uuid, icon);
    const TextureInfoStruct cell = o.p->GetIcon(o.file->GetFileSource(), uuid, icon);
    ASSERT_TRUE(sheet && !sheet->isNull());
    const auto item = [&](QPointF at, const QSharedPointer<JubFile>& file) {
        JubRenderItem i;
        i.m_jubFile = file;
        i.m_hasIcon = true;
        i.m_textureMapUuid = uuid;
        i.m_iconIndex = icon;
        // Dividing by 64 and scaling by 64 again changes nothing but the exponent of a double, so
        // 20.49 comes back as exactly 20.49 and the rounding cases test the renderer, not the
        // conversion.
        i.AddRenderPosition(JubRenderPosition({at.x() / 64, at.y() / 64}, 0.0f));
        return i;
    };
    const struct {
        const char* what;
        QPointF at;
        QPointF moved;  // the painter's own translation
    } cases[] = {
        {"whole pixels", {20, 30}, {}},
        {"half pixels round up", {20.5, 30.5}, {}},
        {"below half rounds down", {20.49, 30.25}, {}},
        {"partly beyond the left and top", {1, 1.5}, {}},
        {"partly beyond the right and bottom", {63.5, 62}, {}},
        {"painter moved by a fraction", {20.25, 30.75}, {0.375, -0.5}},
    };
    // One pass spans all the cases, so what one drawing looked up is there for those that follow.
    const JubRenderItemPass pass;
    // In the last case the sum has to be rounded, not its parts: 20.25 + 0.375 = 20.625 goes to 21
    // and 30.75 - 0.5 = 30.25 to 30, while rounding the placement first would start from 20 and
    // 31.
    for (const auto& c : cases) {
        for (int round = 0; round < 2; round++) {
            SCOPED_TRACE(std::string(c.what) + (round ? ", looked up in the pass" : ""));
            // Both images have the same 16-bit format and fill, so the comparison below can ask
            // for identical pixels, with no tolerance for blending.
            QImage frame(64, 64, QImage::Format_RGB16), expected(64, 64, QImage::Format_RGB16);
            frame.fill(QColor(20, 40, 200));
            expected.fill(QColor(20, 40, 200));
            {
                QPainter painter(&expected);
                painter.translate(c.moved);
                painter.translate(c.at);
                // The reference moves the painter itself and leaves the rounding to JubDrawImage;
                // the item has to reach the same pixels by its own route.
                JubDrawImage(painter, QPointF(cell.DeltaX, cell.DeltaY), *sheet);
            }
            QPainter painter(&frame);
            painter.translate(c.moved);
            const QPen pen = painter.pen();
            const QFont font = painter.font();
            // Taken after the painter's own translation, because that is the state Render has to
            // restore, not the identity.
            const QTransform before = painter.worldTransform();
            JubRenderItem i = item(c.at, o.file);
            i.Render(painter, QTransform::fromScale(64, 64), o.p, d.assets, 14, 0, {});
            EXPECT_EQ(painter.worldTransform(), before);
            EXPECT_EQ(painter.pen(), pen);
            EXPECT_EQ(painter.font(), font);
            // The painter is still in scope, so it is ended by hand before the frame is read.
            painter.end();
            EXPECT_TRUE(frame == expected);
            QImage background(64, 64, QImage::Format_RGB16);
            background.fill(QColor(20, 40, 200));
            // Near the edges an icon could fall outside the frame altogether, and two untouched
            // images would be equal; this makes sure that the reference shows something.
            EXPECT_TRUE(expected != background);
        }
    }
    // The chart gone: its look in the pass is not used.
    QSharedPointer<JubFile> gone = presentation_test::open(presentation_test::themed().path).file;
    // This item is drawn while its chart is open and the pass is still in force, so the icon has
    // been looked up under this chart before the chart goes.
    JubRenderItem shown = item({32, 32}, gone);
    QImage frame(64, 64, QImage::Format_RGB16), blank(64, 64, QImage::Format_RGB16);
    frame.fill(Qt::white);
    blank.fill(Qt::white);
    {
        QPainter painter(&frame);
        shown.Render(painter, QTransform::fromScale(64, 64), o.p, d.assets, 14, 0, {});
    }
    ASSERT_TRUE(frame != blank);
    frame.fill(Qt::white);
    // Built while the chart is still open and drawn after it has gone. Both items still exist at
    // the reset, so the test also requires that an item's m_jubFile does not keep its chart alive.
    JubRenderItem orphan = item({32, 32}, gone);
    gone.reset();
    {
        QPainter painter(&frame);
        orphan.Render(painter, QTransform::fromScale(64, 64), o.p, d.assets, 14, 0, {});
    }
    // The same icon at the same place did change the frame a moment ago, so a blank frame now is
    // due to the chart alone.
    EXPECT_TRUE(frame == blank);
}

TEST(RenderItemDrawing, SoundingDigitsByUnitAndDepth) {
    presentation_test::Opened o = presentation_test::open(presentation_test::themed().path);
    Drawing d(o.p);
    // The digits come from a texture belonging to the presentation's sounding style; a negative
    // index would mean that there is no such style to take them from.
    const Int32 style = o.p->GetDepthSoundingTextIndex();
    ASSERT_GE(style, 0);
    const QUuid texture = o.p->GetSoundingTextureUuid(style, 1.0f, QColor());
    const JubSoundingTexturePtr cells = o.p->GetSoundingTexture(texture);
    ASSERT_TRUE(cells);
    // Adds up the advances of the digits. The flag passed to GetTextureInfo selects the cells for
    // the fraction, whose widths have to be taken separately from those of the whole digits.
    const auto width = [&](const QString& whole, const QString& fraction) {
        int w = 0;
        for (QChar c : whole) w += cells->GetTextureInfo(QString(c), false).CharacterWidth;
        for (QChar c : fraction) w += cells->GetTextureInfo(QString(c), true).CharacterWidth;
        return w;
    };
    // The fraction is cut, not rounded up, and a zero tenth is left out: 12.34 m shows 12 and a
    // small 3, and 7.0 m just 7. In feet, 12.34 m is about 40.49 and shows 40; 42.5 m shows 42.
    const struct {
        double metres;
        bool feet;
        const char *whole, *fraction;
    } cases[] = {
        {12.34, false, "12", "3"},  // subscript tenths below 30 m
        {42.5, false, "42", ""},
        {12.34, true, "40", ""},  // never in feet
        {7.0, false, "7", ""},
    };
    // All cases share one Drawing, so the unit is set each time in both directions and does not
    // carry over from the case before.
    for (const auto& c : cases) {
        if (c.feet)
            d.view->setDepthUnitsFeet();
        else
            d.view->setDepthUnitsMeters();
        JubRenderItem item;
        item.SetDepth(JubDepth::FromMeters(c.metres));
        item.m_textureMapUuid = texture;
        item.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
        const QRect ink = chart_test::inkBox(d.draw(item, 120, 60), 8);
        const int w = width(c.whole, c.fraction);
        // Centred on the placement, as wide as the digits' advances.
        EXPECT_NEAR(ink.width(), w, 3) << c.metres << " " << c.feet;
        // The placement is at x = 60 of 120, so a centred number of width w begins at 60 - w / 2.
        // Three pixels allow for the blank margin inside the digits' cells.
        EXPECT_NEAR(ink.left(), 60 - w / 2, 3) << c.metres << " " << c.feet;
    }
    // A depth without texture draws nothing.
    JubRenderItem bare;
    bare.SetDepth(JubDepth::FromMeters(3));
    bare.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
    EXPECT_TRUE(chart_test::inkBox(d.draw(bare, 40, 40)).isNull());
}

TEST(RenderItemDrawing, ContourLabelsNearTheTileEdgesAreSkipped) {
    Drawing d;
    JubRenderItem label = imageItem(Qt::red, 2, 2, -1, -1);
    label.m_hasContourLabel = true;
    label.SetDepth(JubDepth());
    // On a tile 200 wide these are x = 4, 100 and 194. The picture is 2x2, so it would fit in full
    // at all three; the outer ones are missing because they are skipped, not because they are
    // clipped.
    for (double x : {0.02, 0.5, 0.97}) label.AddRenderPosition(JubRenderPosition({x, 0.5}, 0.0f));
    const QImage image = d.draw(label, 200, 20);
    // One picture remains, at (100 - 1, 10 - 1).
    EXPECT_EQ(chart_test::inkBox(image), QRect(99, 9, 2, 2));
}

TEST(RenderItemDrawing, CollisionRectangleCoversTheDrawnLabel) {
    Drawing d;
    JubRenderItem label = encLabel("Harbour", pixelFont(13), JubTextJustificationType_Centered);
    // Without a placement there is no label to cover, and the margin of 2 must not turn the null
    // rectangle into a small real one.
    EXPECT_TRUE(label.GetTextCollisionRectangle({}, *d.assets, QTransform(), 2).isNull());
    // The point (100.4, 50.6) is off the pixel grid on purpose, so the rectangle and the drawing
    // have to agree on how they round.
    label.AddRenderPosition(JubRenderPosition({100.4 / 200, 50.6 / 100}, 0.0f));
    const QTransform toFrame = QTransform::fromScale(200, 100);
    // The same transform as draw() uses for this size, otherwise rectangle and ink could not be
    // compared.
    const QRect rect = label.GetTextCollisionRectangle({}, *d.assets, toFrame, 0);
    const QRect ink = chart_test::inkBox(d.draw(label, 200, 100));
    ASSERT_FALSE(ink.isNull());
    // The rectangle may miss one pixel at each side, which leaves room for smoothed glyph edges.
    EXPECT_TRUE(rect.adjusted(-1, -1, 1, 1).contains(ink))
        << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << " ink " << ink.x()
        << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // The last argument is a margin added on all four sides; it neither moves the rectangle nor
    // scales it.
    EXPECT_EQ(label.GetTextCollisionRectangle({}, *d.assets, toFrame, 2), rect.adjusted(-2, -2, 2, 2));
}

TEST(RenderItemDrawing, LabelsAreDrawnWithAScaledCopyOfTheirFont) {
    Drawing d;
    d.view->setTextScaleFactor(1.5f);
    const QFontPtr font = pixelFont(10);
    JubRenderItem label = encLabel("Mm", font, JubTextJustificationType_Left);
    // Read before drawing, because drawing replaces m_textRectangle with the one measured for the
    // scaled font.
    const int unscaled = label.m_textRectangle.height();
    // The placements fall at x = 50 and 150, one in each half of the image, so each label can be
    // measured by itself.
    for (double x : {0.25, 0.75}) label.AddRenderPosition(JubRenderPosition({x, 0.5}, 0.0f));
    const QImage image = d.draw(label, 200, 40);
    // The caller's font must still have its 10 pixels after a drawing at factor 1.5. Labels share
    // fonts, so scaling it in place would enlarge the others and grow again with each drawing.
    EXPECT_EQ(font->pixelSize(), 10);
    EXPECT_GT(label.m_textRectangle.height(), unscaled);
    // Both placements drawn with the enlarged font.
    const QRect left = chart_test::inkBox(image.copy(0, 0, 100, 40)),
                right = chart_test::inkBox(image.copy(100, 0, 100, 40));
    // Equal sizes show that the factor is applied once for the item, 10 to 15, and not again for
    // the second placement.
    EXPECT_EQ(left.size(), right.size());
    EXPECT_GE(left.height(), 10);
    // A label that cannot be laid out throws and leaves the shared font as it was.
    JubRenderItem odd = encLabel("Mm", font, JubTextJustificationType_Left);
    // Set after construction, so the bad value is met while drawing. That is the point where a
    // font changed in place would be left at its scaled size by the exception.
    odd.m_renderTextInfo->m_textJustification = 5;
    odd.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
    EXPECT_EQ(chart_test::thrownText([&] { d.draw(odd, 40, 40); }), "invalid text justification");
    EXPECT_EQ(font->pixelSize(), 10);
}

TEST(RenderItemDrawing, LabelsFollowTheirFontAndPenChangedInPlace) {
    Drawing d;
    const QFontPtr font = pixelFont(10);
    const QPenPtr pen(new QPen(Qt::black));
    // Each call makes a new label but passes the same font and pen objects. Anything kept under
    // their addresses alone would show the old size or colour here.
    const auto drawn = [&] {
        const RenderTextInfoPtr info(new RenderTextInfo(
            "Mm", JubTextJustificationType_Left, JubTextJustificationType_Left, 10, 0, 0, 0, font, pen, {}));
        JubRenderItem label(1, 0, JubFeatureTypes_ENC_Point, {}, info, 0);
        label.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
        return d.draw(label, 80, 60);
    };
    const QImage small = drawn();
    font->setPixelSize(20);
    const QImage large = drawn();
    // The size doubles from 10 to 20 pixels; half as much again is enough to prove that the new
    // size is used, without depending on the exact shape of the glyphs.
    EXPECT_GE(chart_test::inkBox(large).height(), chart_test::inkBox(small).height() * 3 / 2);
    pen->setColor(QColor(0, 0, 255));
    const QImage blue = drawn();
    // A change of colour must not move or resize the label.
    EXPECT_EQ(chart_test::inkBox(blue), chart_test::inkBox(large));
    EXPECT_GT(count(blue, qRgb(0, 0, 255)), 10);
    // No black may be left over, as there would be if an image kept for the old pen were drawn.
    EXPECT_EQ(count(blue, qRgb(0, 0, 0)), 0);
}

TEST(RenderItemDrawing, PreRenderedImagesAndSvgSymbols) {
    // Left half red, right half blue.
    const JubQImagePtr picture(new QImage(4, 2, QImage::Format_ARGB32));
    // Two colours make the direction of a turn visible, which the ink box alone could not tell
    // from a turn the other way.
    picture->fill(Qt::blue);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++) picture->setPixel(x, y, qRgb(255, 0, 0));
    for (float rotation : {0.0f, 90.0f}) {
        // The info takes width, height and then the offset (3, 5), which places the unturned
        // picture at (10 + 3, 10 + 5).
        const JubRenderItem item(1, 0, JubFeatureTypes_General, {},
                                 RenderImageInfoPtr(new RenderImageInfo(4, 2, 3, 5, picture, rotation)), 0);
        QImage image = clearImage(20, 20);
        {
            QPainter painter(&image);
            item.RenderImage(painter, QPointF(10, 10));
        }
        if (rotation == 0) {
            EXPECT_EQ(chart_test::inkBox(image), QRect(13, 15, 4, 2));
            EXPECT_EQ(image.pixel(13, 15), qRgb(255, 0, 0));
        } else {  // centred on the anchor, turned clockwise: red on top
            // The offset no longer counts once the picture is turned. The 4x2 picture becomes 2x4
            // around (10, 10), so its top left is (10 - 1, 10 - 2).
            EXPECT_EQ(chart_test::inkBox(image), QRect(9, 8, 2, 4));
            EXPECT_EQ(image.pixel(9, 8), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(9, 11), qRgb(0, 0, 255));
        }
        EXPECT_EQ(item.GetImage()->size(), QSize(4, 2));
    }
    // Two failures are told apart: an item that was never given image info, and one whose info
    // holds no picture. Each has its own message.
    const JubRenderItem none;
    QImage image = clearImage(4, 4);
    QPainter painter(&image);
    EXPECT_EQ(chart_test::thrownText([&] { none.RenderImage(painter, QPointF()); }),
              "Image info is not yet set...");
    EXPECT_EQ(chart_test::thrownText([&] { none.GetImage(); }), "Image info is not yet set...");
    const JubRenderItem empty(1, 0, JubFeatureTypes_General, {},
                              RenderImageInfoPtr(new RenderImageInfo(4, 2, 0, 0, {}, 0)), 0);
    EXPECT_EQ(chart_test::thrownText([&] { empty.RenderImage(painter, QPointF()); }),
              "There is no image present.");
    painter.end();

    QSvgRenderer svg(
        QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                   "<rect id='all' width='10' height='10' fill='#000'/>"
                   "<rect id='corner' x='6' y='6' width='4' height='4' fill='#f00'/></svg>"));
    // The painter is moved to (20, 20) first, so a symbol centred on the painter's origin appears
    // around the middle of the image.
    const auto symbol = [&](const QString& id, float scale) {
        QImage out = clearImage(40, 40);
        QPainter p(&out);
        p.translate(20, 20);
        JubRenderItem::RenderSvgSymbol(p, {}, scale, svg, id);
        // Scaling and centring must be undone before RenderSvgSymbol returns, since the caller
        // goes on with the same painter.
        EXPECT_EQ(p.transform(), QTransform::fromTranslate(20, 20));
        return chart_test::inkBox(out);
    };
    // An id that the document lacks is no error: the whole 10x10 picture is drawn, from 20 - 5 =
    // 15.
    EXPECT_EQ(symbol("missing", 1), QRect(15, 15, 10, 10));
    // An element keeps its place within the picture and is not centred by itself: its corner (6,
    // 6) is one pixel past the picture's centre (5, 5), which gives (21, 21).
    EXPECT_EQ(symbol("corner", 1), QRect(21, 21, 4, 4));
    // At scale 2 the picture measures 20x20 and still lies around (20, 20), so it begins at 10.
    EXPECT_EQ(symbol("", 2), QRect(10, 10, 20, 20));
}

// The largest difference of any colour channel (alpha included) between two images of one size.
int channelDifference(const QImage& a, const QImage& b) {
    // Premultiplied: the colour of an all but transparent pixel counts for nothing.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The loops run over the first image's size and read the second at the same positions without
    // a check, so both must be equally large.
    int most = 0;
    for (int row = 0; row < x.height(); row++)
        for (int col = 0; col < x.width(); col++) {
            // Reading scan lines as QRgb is valid because both images were converted to a 32-bit
            // format above, whatever format the caller had.
            const QRgb p = ((const QRgb*)x.constScanLine(row))[col],
                       q = ((const QRgb*)y.constScanLine(row))[col];
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs((int)((p >> shift) & 0xFF) - (int)((q >> shift) & 0xFF)));
        }
    return most;
}

// The pixels that differ from the background by more than a faint edge.
QRect changedBox(const QImage& image, QRgb background) {
    // The conversion lets 16-bit images be compared too; background has to be an ARGB32 value as
    // it looks after the same conversion.
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    // Starts null and grows by uniting single pixels, so a null result means that nothing differs
    // noticeably.
    QRect box;
    for (int row = 0; row < x.height(); row++)
        for (int col = 0; col < x.width(); col++) {
            const QRgb p = x.pixel(col, row);
            for (int shift : {0, 8, 16, 24})
                if (std::abs((int)((p >> shift) & 0xFF) - (int)((background >> shift) & 0xFF)) > 32)
                    box |= QRect(col, row, 1, 1);
        }
    return box;
}

TEST(RenderItemDrawing, KeptLabelImagesLookLikeTheGlyphsDrawnDirectly) {
    chart_test::guiApp();
    const QPen black(Qt::black), red(QColor(200, 0, 0)), white(Qt::white);
    const struct {
        const char* text;
        int pixels;
        QPointF at;  // the baseline point; fractions land on the glyphs' own pixel grid
        QImage::Format format;
        const QPen* outline;
    } cases[] = {
        {"Harbour", 12, {10, 30}, QImage::Format_ARGB32, &white},
        {"Mg 12", 13, {10.3, 30.2}, QImage::Format_ARGB32, &white},
        {"Buoy 7", 12, {10.7, 29.6}, QImage::Format_RGB16, &white},
        {"ÄÖ fjord", 20, {4.49, 33.51}, QImage::Format_RGB16, nullptr},
        {"Wreck", 9, {20, 20}, QImage::Format_ARGB32_Premultiplied, &white},
    };
    for (const auto& c : cases) {
        QFont font("DejaVu Sans");
        font.setPixelSize(c.pixels);
        // The same text is drawn with two pens in turn, so an image kept for the first must not be
        // used for the second.
        for (const QPen* pen : {&black, &red}) {
            // One image receives the kept label image, the other the glyphs themselves, in the
            // same format and over the same background.
            QImage kept(100, 50, c.format), direct(100, 50, c.format);
            const QColor background =
                c.format == QImage::Format_RGB16 ? QColor(Qt::gray) : QColor(Qt::transparent);
            for (QImage* image : {&kept, &direct}) image->fill(background);
            bool drawn;
            {
                QPainter painter(&kept);
                painter.setFont(font);
                drawn = JubTextUtils::drawOutlinedTextImage(painter, c.at, c.text, *pen, c.outline);
            }
            {
                QPainter painter(&direct);
                painter.setFont(font);
                // The kept image is placed at whole pixels, so the direct drawing is given the
                // rounded baseline: (10.3, 30.2) becomes (10, 30), and (4.49, 33.51) becomes (4,
                // 34). Without this the glyph edges would be smoothed differently.
                JubTextUtils::drawOutlinedText(
                    painter, QPointF(std::floor(c.at.x() + 0.5), std::floor(c.at.y() + 0.5)), c.text, *pen,
                    c.outline);
            }
            SCOPED_TRACE(c.text);
            EXPECT_TRUE(drawn);
            // Taken from the converted image instead of the fill colour, because a 16-bit format
            // cannot hold the grey exactly. The corner pixel lies outside all the labels.
            const QRgb b = kept.convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
            // Makes sure that there is ink at all before the two boxes are compared.
            EXPECT_FALSE(changedBox(direct, b).isNull());
            EXPECT_EQ(changedBox(kept, b), changedBox(direct, b));
            // Nine blends straight into the target round differently from one blend of the
            // image at the outline's edges; a wrong colour or place differs by far more.
            EXPECT_LE(channelDifference(kept, direct), 80);
        }
    }
}

// A label whose image is kept is drawn from it by the font the painter's setFont makes, without
// that font being set: the same pixels as the image drawn with it set, in both forms, the painter's
// own font left as it was; a label not kept, or in another font, draws nothing and says so.
TEST(RenderItemDrawing, AKeptLabelIsDrawnByTheFontAsSetWithoutSettingIt) {
    chart_test::guiApp();
    const QPen black(Qt::black), white(Qt::white);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    QFont other("DejaVu Sans");
    other.setPixelSize(17);
    const QRectF rect(6, 4, 70, 24);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    // Plain and outlined labels are kept separately, so the whole sequence is run for both.
    for (const QPen* outline : {(const QPen*)nullptr, &white}) {
        QImage withFont(90, 60, QImage::Format_RGB16), kept(90, 60, QImage::Format_RGB16);
        withFont.fill(Qt::gray);
        kept.fill(Qt::gray);
        {
            QPainter painter(&withFont);
            painter.setFont(font);
            // This drawing also keeps the images that the second block draws from, so it has to
            // come first. Both ways of placing a label are used: by baseline point and by
            // rectangle with flags.
            ASSERT_TRUE(
                JubTextUtils::drawOutlinedTextImage(painter, QPointF(8.4, 50.6), "Buoy 7", black, outline));
            ASSERT_TRUE(JubTextUtils::drawOutlinedTextImage(painter, rect, flags, "Harbour", black, outline));
        }
        const QImage before = kept;
        {
            QPainter painter(&kept);
            painter.setFont(font);
            // setFont may complete the font from the painter and its device, so the font to look
            // up by is read back from the painter, not taken from the local variable.
            const QFont set = painter.font();
            // From here on the painter holds a font of another size, so a label drawn at 13 pixels
            // can have got its size from the font passed in alone.
            painter.setFont(other);
            const QFont own = painter.font();
            // Three misses, each with a single difference from what was kept: the text, the font
            // and the alignment.
            EXPECT_FALSE(
                JubTextUtils::drawKeptTextImage(painter, set, QPointF(8.4, 50.6), "Buoy 8", black, outline));
            EXPECT_FALSE(
                JubTextUtils::drawKeptTextImage(painter, own, rect, flags, "Harbour", black, outline));
            EXPECT_FALSE(JubTextUtils::drawKeptTextImage(painter, set, rect, Qt::AlignLeft, "Harbour", black,
                                                         outline));
            painter.end();
            EXPECT_EQ(kept, before);
            // begin() resets the painter's state, so the other font has to be set again.
            painter.begin(&kept);
            painter.setFont(other);
            EXPECT_TRUE(
                JubTextUtils::drawKeptTextImage(painter, set, QPointF(8.4, 50.6), "Buoy 7", black, outline));
            EXPECT_TRUE(
                JubTextUtils::drawKeptTextImage(painter, set, rect, flags, "Harbour", black, outline));
            EXPECT_TRUE(painter.font().isCopyOf(own) || painter.font() == own);
        }
        // The drawings follow the same order as in the reference, so the frames have to match
        // exactly.
        EXPECT_EQ(kept, withFont) << (outline ? "outlined" : "plain");
    }
}

// A kept label drawn moved lands where it lands drawn after the painter is moved there: at whole,
// half-way and fractional places, partly off each edge, plain and outlined, the painter left as it
// was. A label not kept, or a painter that moves or turns what it draws itself, is refused with
// nothing drawn.
TEST(RenderItemDrawing, AKeptLabelDrawnMovedLandsWhereTheMovedPainterPutsIt) {
    chart_test::guiApp();
    const QPen black(Qt::black), white(Qt::white);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    // Relative to the place: at (20, 30) the text's baseline point is (16, 35).
    const QPointF baseline(-4, 5);
    // 0.1 + 0.2 is slightly more than 0.3, a value that does not survive careless arithmetic
    // unchanged. 1e12 is far beyond the range of an int, so a coordinate converted without a check
    // would overflow instead of leaving the frame untouched.
    const QPointF places[] = {{20, 30},   {20.5, 30.5},  {20.49, 29.51}, {0.1 + 0.2, 17.7},
                              {-6.25, 8}, {71.75, 58.5}, {38.3, -2},     {1e12, 20}};
    for (const QPen* outline : {(const QPen*)nullptr, &white}) {
        {
            // Drawn just to have the image kept. The label is larger than these 8x8 pixels, and
            // the later drawings show that it is kept whole and not clipped to them.
            QImage scratch(8, 8, QImage::Format_RGB16);
            QPainter painter(&scratch);
            painter.setFont(font);
            ASSERT_TRUE(JubTextUtils::drawOutlinedTextImage(painter, baseline, "Buoy 7", black, outline));
        }
        for (const QPointF& at : places) {
            QImage translated(80, 60, QImage::Format_RGB16), moved(80, 60, QImage::Format_RGB16);
            translated.fill(QColor(90, 160, 220));
            moved.fill(QColor(90, 160, 220));
            QFont set;
            {
                QPainter painter(&translated);
                painter.setFont(font);
                // Carried over to the second painter, which never has a font set: the moved
                // drawing must depend on this argument alone.
                set = painter.font();
                painter.translate(at);
                ASSERT_TRUE(
                    JubTextUtils::drawKeptTextImage(painter, set, baseline, "Buoy 7", black, outline));
            }
            {
                QPainter painter(&moved);
                ASSERT_TRUE(JubTextUtils::drawKeptTextImageMoved(painter, set, at, baseline, "Buoy 7", black,
                                                                 outline));
                EXPECT_TRUE(painter.worldTransform().isIdentity());
            }
            EXPECT_TRUE(moved == translated) << at.x() << "," << at.y() << (outline ? " outlined" : "");
        }
        QImage frame(80, 60, QImage::Format_RGB16);
        frame.fill(QColor(90, 160, 220));
        const QImage before = frame;
        QPainter painter(&frame);
        painter.setFont(font);
        const QFont set = painter.font();
        // The refusals differ in cause: a text that was not kept, a painter that is translated,
        // and one that is turned.
        EXPECT_FALSE(
            JubTextUtils::drawKeptTextImageMoved(painter, set, {20, 30}, baseline, "Buoy 8", black, outline));
        painter.translate(1, 0);
        EXPECT_FALSE(
            JubTextUtils::drawKeptTextImageMoved(painter, set, {20, 30}, baseline, "Buoy 7", black, outline));
        // Clears the translation first, so the next refusal is due to the rotation alone.
        painter.resetTransform();
        painter.rotate(5);
        EXPECT_FALSE(
            JubTextUtils::drawKeptTextImageMoved(painter, set, {20, 30}, baseline, "Buoy 7", black, outline));
        painter.end();
        EXPECT_EQ(frame, before);
    }
}

// Every pass sets its painter's font anew: a kept label is found again by a font equal to the one
// it was found by, drawn as before, and a font of another size, looked up for the same text right
// after, finds nothing and draws nothing.
TEST(RenderItemDrawing, AKeptLabelIsFoundByAnEqualFontNotByAnother) {
    chart_test::guiApp();
    const QPen black(Qt::black), white(Qt::white);
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    const QString text = "Pier 4";
    const QPointF baseline(-3, 4);
    {
        QImage scratch(8, 8, QImage::Format_RGB16);
        QPainter painter(&scratch);
        painter.setFont(font);
        ASSERT_TRUE(JubTextUtils::drawOutlinedTextImage(painter, baseline, text, black, &white));
    }
    QImage frames[2];
    // Each frame has its own painter and setFont call, so the second lookup comes with an equal
    // font that is a different object.
    for (QImage& frame : frames) {
        frame = QImage(60, 40, QImage::Format_RGB16);
        frame.fill(QColor(90, 160, 220));
        QPainter painter(&frame);
        painter.setFont(font);
        const QFont set = painter.font();
        ASSERT_TRUE(
            JubTextUtils::drawKeptTextImageMoved(painter, set, {20, 20}, baseline, text, black, &white));
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    QImage frame(60, 40, QImage::Format_RGB16);
    frame.fill(QColor(90, 160, 220));
    const QImage before = frame;
    QFont larger = font;
    // The sizes are 12 and 14 with text and pens unchanged. Looked up straight after a hit, this
    // fails if the last result is reused without comparing the font.
    larger.setPixelSize(14);
    QPainter painter(&frame);
    painter.setFont(larger);
    EXPECT_FALSE(JubTextUtils::drawKeptTextImageMoved(painter, painter.font(), {20, 20}, baseline, text,
                                                      black, &white));
    painter.end();
    EXPECT_EQ(frame, before);
}

// A label looked up again after the kept images changed is found as they are now: another pen's
// image is its own, and once the kept images are dropped (more labels than they hold) the label is
// refused, not drawn from an image that has gone; kept again, it draws as before.
TEST(RenderItemDrawing, AKeptLabelIsFoundAsTheKeptImagesAreNow) {
    chart_test::guiApp();
    const QPen black(Qt::black), red(Qt::red);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    const QString text = "Mark 7";
    QImage frame(60, 30, QImage::Format_RGB16);
    QPainter painter(&frame);
    painter.setFont(font);
    const QFont set = painter.font();
    // Draws into the frame as a side effect; what matters to the test is the image kept by it.
    const auto keep = [&](const QString& t, const QPen& pen) {
        ASSERT_TRUE(JubTextUtils::drawOutlinedTextImage(painter, QPointF(2, 20), t, pen, nullptr));
    };
    const auto kept = [&](const QPen& pen) {
        // Wipes what keep() or an earlier call drew, so the returned picture shows this drawing
        // alone.
        frame.fill(Qt::white);
        const bool drawn = JubTextUtils::drawKeptTextImage(painter, set, QPointF(2, 20), text, pen, nullptr);
        // copy() is deep. A plain QImage copy would share the pixels, and the next fill would then
        // detach the frame from the memory that the open painter draws into.
        return std::make_pair(drawn, frame.copy());
    };
    keep(text, black);
    const auto first = kept(black);
    ASSERT_TRUE(first.first);
    // The black image exists by now, but it must not stand in for a pen that has not been used
    // yet.
    EXPECT_FALSE(kept(red).first);
    keep(text, red);
    const auto inRed = kept(red);
    ASSERT_TRUE(inRed.first);
    EXPECT_GT(count(inRed.second, qRgb(255, 0, 0)), 5);
    // Compares the success flag and the pixels together: keeping the red label must not have
    // replaced the black one.
    EXPECT_TRUE(kept(black) == first);
    // 2100 different texts are more than the kept images hold, so the first label is pushed out.
    for (int i = 0; i < 2100; i++) keep(QString("Other %1").arg(i), black);
    const auto dropped = kept(black);
    EXPECT_FALSE(dropped.first);
    // All 60 * 30 = 1800 pixels are still white, so the refused call drew nothing, not even a
    // part.
    EXPECT_EQ(count(dropped.second, qRgb(255, 255, 255)), 60 * 30);
    keep(text, black);
    EXPECT_TRUE(kept(black) == first);
}

TEST(RenderItemDrawing, OutlinedTextDrawsAsPlainTextWould) {
    chart_test::guiApp();
    const QPen black(Qt::black), white(Qt::white);
    const struct {
        const char* text;
        int flags;
        QRectF rect;
    } cases[] = {
        {"Harbour", Qt::AlignLeft | Qt::AlignBottom, QRectF(5, 5, 60, 20)},
        {"Mg 12", Qt::AlignHCenter | Qt::AlignVCenter, QRectF(3, 2, 70, 30)},
        {"WWW", Qt::AlignRight | Qt::AlignTop, QRectF(10, 4, 50, 14)},
        {"ÄÖ fjord", Qt::AlignLeft | Qt::AlignVCenter, QRectF(2, 2, 30, 8)},  // wider than its rectangle
        {"two\nlines", Qt::AlignLeft | Qt::AlignTop, QRectF(2, 2, 70, 36)},
    };
    for (int pixels : {9, 13, 20}) {
        QFont font("DejaVu Sans");
        font.setPixelSize(pixels);
        for (const auto& c : cases)
            for (const QPen* outline : {(const QPen*)nullptr, &white}) {
                // Each image gets two labels, one placed by rectangle and one by baseline point,
                // so both forms of drawOutlinedText are checked in a single comparison.
                QImage ours = clearImage(80, 40), plain = clearImage(80, 40);
                {
                    QPainter painter(&ours);
                    painter.setFont(font);
                    JubTextUtils::drawOutlinedText(painter, c.rect, c.flags, c.text, black, outline);
                    JubTextUtils::drawOutlinedText(painter, QPointF(4, 36), c.text, black, outline);
                }
                {
                    QPainter painter(&plain);
                    painter.setFont(font);
                    // Repeats the order of the two calls above, rectangle first and then baseline.
                    // The labels can overlap, so with the order changed one outline would cover
                    // the other text.
                    for (int pass = 0; pass < 2; pass++) {
                        if (outline) {
                            // The outline is the text drawn in white at its eight neighbouring
                            // positions. It has to come before the black text, which would
                            // otherwise be covered.
                            painter.setPen(white);
                            for (int dx = -1; dx <= 1; dx++)
                                for (int dy = -1; dy <= 1; dy++)
                                    if (dx || dy) {
                                        if (pass == 0)
                                            painter.drawText(c.rect.translated(dx, dy), c.flags, c.text);
                                        else
                                            painter.drawText(QPointF(4 + dx, 36 + dy), c.text);
                                    }
                        }
                        painter.setPen(black);
                        if (pass == 0)
                            painter.drawText(c.rect, c.flags, c.text);
                        else
                            painter.drawText(QPointF(4, 36), c.text);
                    }
                }
                EXPECT_EQ(ours, plain) << c.text << " at " << pixels << (outline ? " outlined" : "");
            }
    }
    // Layouts are kept between calls: a font in points must still follow each image's resolution.
    QFont points("DejaVu Sans");
    // At 3780 dots per metre, about 96 dpi, 9 points are 12 pixels; at 7559, about 192 dpi, they
    // are 24. The first value returns at the end to show that its layout is found again after the
    // other.
    points.setPointSize(9);
    for (int dotsPerMeter : {3780, 7559, 3780}) {
        QImage ours = clearImage(80, 40), plain = clearImage(80, 40);
        for (QImage* image : {&ours, &plain}) {
            // The resolution is set before the painter is opened, because a font in points gets
            // its pixel size from the device being painted on.
            image->setDotsPerMeterX(dotsPerMeter);
            image->setDotsPerMeterY(dotsPerMeter);
        }
        {
            QPainter painter(&ours);
            painter.setFont(points);
            JubTextUtils::drawOutlinedText(painter, QRectF(2, 2, 76, 36), Qt::AlignCenter, "Harbour", black,
                                           nullptr);
        }
        {
            QPainter painter(&plain);
            painter.setFont(points);
            painter.setPen(black);
            painter.drawText(QRectF(2, 2, 76, 36), Qt::AlignCenter, "Harbour");
        }
        EXPECT_EQ(ours, plain) << dotsPerMeter << " dots per metre";
    }
}

}  // namespace
