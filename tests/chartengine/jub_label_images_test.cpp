// Label images cached per frame under their key, icons composed into one image, and the frame
// rectangles of icons.
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <cmath>

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_icon_table.h"
#include "chartengine/render/jub_presentation.h"
#include "presentation_test_util.h"
#include "render_test_util.h"

using namespace JubLib;
using namespace presentation_test;

namespace {

// A frame over the themed chart with render assets and view options for it.
struct LabelFrame {
    // Members are built in declaration order, so the chart is open before the constructor body
    // hands its file to the set.
    Opened opened = open(themed().path);
    JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    JubFrame frame;
    JubViewOptionsPtr options{new JubViewOptions};
    JubFilePtr file;

    // The file goes into the set before a theme is selected and before the frame gets the set. The
    // tests then use the file as the set returns it, which is also the key they look up in the
    // frame's render assets map.
    LabelFrame() {
        set->AddFile(opened.file);
        set->SelectTheme(QString());
        file = set->file(0);
        frame.SetFile(set);
        frame.SetView(JubViewPtr(new JubView(256, 256, 100, 0, JubLocation(10, 20), 256)));
        frame.addViewOptionsToRenderAssets(options);
    }
    JubPresentationPtr presentation() { return file->GetPresentation(); }
    // A bare item with one position and no text, icon or depth. Each test adds just the source it
    // wants drawn.
    JubRenderItem item() {
        JubRenderItem i(1, 0, JubFeatureTypes_General);
        i.m_jubFile = file;
        i.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0));
        return i;
    }
    // The label carries its own font and pens instead of a text style index. They are new on each
    // call, so two labels share an image only if their keys compare by value.
    JubRenderItem encLabel(const QString& text, QColor foreground, QColor outline,
                           JubTextJustificationType justification = JubTextJustificationType_Left) {
        const QFontPtr font(new QFont("DejaVu Sans", 11));
        const RenderTextInfoPtr info(new RenderTextInfo(text, justification, JubTextJustificationType_Left,
                                                        11, 0, 0, 0, font, QPenPtr(new QPen(foreground)),
                                                        QPenPtr(new QPen(outline))));
        JubRenderItem i(1, 0, JubFeatureTypes_ENC_Point, file, info, 0);
        i.m_jubFile = file;
        return i;
    }
};

TEST(LabelImageKeys, HashesOfTheirParts) {
    // The expected values are those of an exclusive or over the bits of each float: 1065353216 is
    // 127 shifted left by 23, the bits of 1.0f, and two equal parts cancel to 0.
    EXPECT_EQ(vectorHash({}), 0u);
    EXPECT_EQ(vectorHash({1.0f}), 1065353216u);
    EXPECT_EQ(vectorHash({1.0f, 1.0f}), 0u);
    EXPECT_EQ(qrealHash(1.0f), 1065353216u);
    // A null QRect has left and top 0, right and bottom -1, and the two -1 cancel. The next
    // rectangle is given by its corners, so its right and bottom are exactly 4 and 8.
    EXPECT_EQ(rectHash(QRect()), 0u);
    EXPECT_EQ(rectHash(QRect(QPoint(1, 2), QPoint(4, 8))), 1u ^ 2u ^ 4u ^ 8u);

    // Every part of a pen and a font counts.
    const QPen pen(QColor(10, 20, 30), 1.5);
    // Each change moves away from what the pen starts with, Qt's defaults being a solid line,
    // square cap, bevel join and miter limit 2. Setting a dash pattern also turns the style into a
    // custom dash line.
    const std::function<void(QPen&)> penChanges[] = {
        [](QPen& p) { p.setColor(QColor(10, 20, 31)); },
        [](QPen& p) { p.setWidthF(2.5); },
        [](QPen& p) { p.setStyle(Qt::DashLine); },
        [](QPen& p) { p.setCapStyle(Qt::RoundCap); },
        [](QPen& p) { p.setJoinStyle(Qt::RoundJoin); },
        [](QPen& p) { p.setMiterLimit(7); },
        [](QPen& p) {
            p.setDashPattern({3.0, 5.0});
        },
        [](QPen& p) {
            p.setDashPattern({3.0, 5.0});
            p.setDashOffset(2);
        },
    };
    for (size_t i = 0; i < std::size(penChanges); i++) {
        QPen changed = pen;
        penChanges[i](changed);
        EXPECT_NE(penHash(changed), penHash(pen)) << i;
    }
    const QFont font("DejaVu Sans", 10);
    // Kerning is flipped rather than set, so it differs whatever the default is. The step from 10
    // to 10.5 points fails a hash that drops fractions.
    const std::function<void(QFont&)> fontChanges[] = {
        [](QFont& f) { f.setFamily("DejaVu Serif"); },
        [](QFont& f) { f.setItalic(true); },
        [](QFont& f) { f.setKerning(!f.kerning()); },
        [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 2); },
        [](QFont& f) { f.setPointSizeF(10.5); },
        [](QFont& f) { f.setUnderline(true); },
        [](QFont& f) { f.setWeight(QFont::Bold); },
        [](QFont& f) { f.setWordSpacing(3); },
    };
    for (size_t i = 0; i < std::size(fontChanges); i++) {
        QFont changed = font;
        fontChanges[i](changed);
        EXPECT_NE(fontHash(changed), fontHash(font)) << i;
    }
}

TEST(LabelImages, EncLabelsByAlignmentWithTheirFontLeftAlone) {
    LabelFrame f;
    JubRenderItem left = f.encLabel("Harbour", Qt::black, Qt::white);
    JubRenderItem right = f.encLabel("Harbour", Qt::black, Qt::white, JubTextJustificationType_Right);
    const QFontPtr font = left.GetTextInfo()->font();
    const JubQImagePtr a = f.frame.getTextImage(left, 2.0);
    ASSERT_TRUE(a && !a->isNull());
    // The item shares this font through a pointer, so scaling by 2 has to work on a copy.
    // Otherwise the next drawing would start from 22 points.
    EXPECT_EQ(font->pointSizeF(), 11);
    EXPECT_TRUE(left.m_textLocationSet);
    // Twice the size: the image is about twice as wide as the text at 1.
    JubRenderItem once = f.encLabel("Harbour", Qt::black, Qt::white);
    // The bound is one and a half times, not two, as the width need not scale exactly: an image 40
    // wide at 1 must be wider than 60 here.
    EXPECT_GT(a->width(), f.frame.getTextImage(once, 1.0)->width() * 3 / 2);
    const JubQImagePtr b = f.frame.getTextImage(right, 2.0);
    ASSERT_TRUE(b);
    // Text, font and colours are equal, so only the justification can keep these two images apart.
    EXPECT_NE(a, b);
    EXPECT_EQ(f.frame.getTextImage(left, 2.0), a);
    EXPECT_EQ(f.frame.GetTextImage(TileIdPtr(), right).isNull(), false);
}

TEST(LabelImages, PlainTextPlacedOnceThenServedFromTheCache) {
    LabelFrame f;
    const JubPresentationPtr p = f.presentation();
    // Takes the first text style the render assets have a font for; the loop stops once style is
    // no longer negative.
    int style = -1;
    for (int i = 0; i < p->GetTextDefinitionCount() && style < 0; i++)
        if (f.frame.GetRenderAssetsMap()->at(f.file)->GetFont(i)) style = i;
    ASSERT_GE(style, 0);
    JubRenderItem item = f.item();
    item.SetText("Buoy");
    item.m_textStyleIndex = style;
    // The copy is taken before any image is made, so it can be placed by hand and give the offset
    // to compare with.
    JubRenderItem placed = item;
    const QFontMetricsPtr metrics = f.frame.GetRenderAssetsMap()->at(f.file)->GetFontMetrics(style);
    placed.SetTextLocation("Buoy", metrics, p->GetTextDefinition(style));

    const JubQImagePtr first = f.frame.getTextImage(item, 1.0);
    ASSERT_TRUE(first && !first->isNull());
    EXPECT_TRUE(item.m_textLocationSet);
    // Making the image moves the text one pixel left of its plain placement, for example from -20
    // to -21. A second request must leave it at -21, which the check after the cached call proves.
    EXPECT_EQ(item.m_textPixelOffset.x, placed.m_textPixelOffset.x - 1);
    const int x = item.m_textPixelOffset.x;
    EXPECT_EQ(f.frame.getTextImage(item, 1.0), first);
    EXPECT_EQ(item.m_textPixelOffset.x, x);
    EXPECT_EQ(f.frame.m_textImageCache.size(), 1);
}

TEST(LabelImages, CollidingKeysKeepTheirOwnImages) {
    LabelFrame f;
    JubRenderItem base = f.encLabel("Pier", Qt::black, Qt::white);
    ASSERT_TRUE(f.frame.getTextImage(base, 1.0));
    // The cache maps a 32-bit hash to a list of entries, each with its full key. Only one label
    // was drawn so far, so the first entry of the first list is its key.
    const JubTextImageKey key =
        f.frame.m_textImageCache.object(f.frame.m_textImageCache.keys().first())->first().key;
    // Another foreground and outline whose key is the same 32 bits.
    JubTextImageKey other = key;
    QColor foreground, outline;
    // The search tries up to 255 x 256 colour pairs. Starting at 1 leaves out the label's own
    // black, so a match is always a different key. The break ends only the inner loop; the valid
    // foreground ends the outer one.
    for (int a = 1; a < 256 && !foreground.isValid(); a++)
        for (int b = 0; b < 256; b++) {
            other.foregroundPen.reset(new QPen(QColor(0, 0, a)));
            other.outlinePen.reset(new QPen(QColor(255, 255, b)));
            if (other.hash() == key.hash()) {
                foreground = QColor(0, 0, a), outline = QColor(255, 255, b);
                break;
            }
        }
    ASSERT_TRUE(foreground.isValid()) << "no colliding colours";
    JubRenderItem colliding = f.encLabel("Pier", foreground, outline);
    const JubQImagePtr first = f.frame.getTextImage(base, 1.0);
    const JubQImagePtr second = f.frame.getTextImage(colliding, 1.0);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Comparing the pixels too shows that the second image was really drawn in its own colours.
    EXPECT_FALSE(*first == *second);
    // The size counts hashes, not images: both labels sit in the one list. The two requests below
    // show that neither pushed the other out.
    EXPECT_EQ(f.frame.m_textImageCache.size(), 1);
    EXPECT_EQ(f.frame.getTextImage(base, 1.0), first);
    EXPECT_EQ(f.frame.getTextImage(colliding, 1.0), second);
}

TEST(IconImages, CompositionsOfEachKind) {
    LabelFrame f;
    const JubPresentationPtr p = f.presentation();
    const JubQImagePtr picture(new QImage(12, 8, QImage::Format_ARGB32));
    picture->fill(Qt::red);
    const RenderImageInfoPtr image(new RenderImageInfo(12, 8, -3, -5, picture, 0));

    JubRenderItem station = f.item();
    // Station 0 is a valid id and must still give an icon.
    station.m_tideStationId = 0;
    station.m_featureType = JubFeatureTypes_CurrentStation;
    JubQImagePtr icon = f.frame.GetIcon(station);
    ASSERT_TRUE(icon);
    EXPECT_EQ(station.m_iconPixelOffset.x, icon->width() / 2);
    EXPECT_EQ(station.m_iconPixelOffset.y, icon->height() / 2);
    EXPECT_EQ(station.m_pointFlags, JubPointFlags_ORIENTATION_NORTH_UP);

    JubRenderItem svg = f.item();
    svg.m_svgSymbolIndex = (int)p->SvgSymbolDefinitions()->GetIndex("BOYCAN01");
    icon = f.frame.GetIcon(svg);
    ASSERT_TRUE(icon);
    // The very image the presentation hands out is expected, not a copy of it.
    EXPECT_EQ(icon, p->GetIconImageFromSvg((unsigned)svg.m_svgSymbolIndex, 1.0f, true, true));
    EXPECT_EQ(svg.m_iconPixelOffset.x, icon->width() / 2);

    JubRenderItem fileIcon = f.item();
    fileIcon.m_hasIcon = true;
    fileIcon.m_iconIndex = 1;
    fileIcon.m_textureMapUuid = p->CurrentIconTable()->uuid();
    icon = f.frame.GetIcon(fileIcon);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), f.file->GetIconImage(fileIcon.m_textureMapUuid, 1)->size());

    JubRenderItem imaged(1, 0, JubFeatureTypes_General, f.file, image, 0);
    imaged.m_jubFile = f.file;
    // An image with nothing to draw over it is passed on as it is. Its offsets come back negated,
    // -3 and -5 as 3 and 5.
    EXPECT_EQ(f.frame.GetIcon(imaged), picture);
    EXPECT_EQ(imaged.m_iconPixelOffset.x, 3);
    EXPECT_EQ(imaged.m_iconPixelOffset.y, 5);

    // The depth is drawn onto a copy of the image and then no longer drawn by itself.
    JubRenderItem sounded = imaged;
    sounded.m_textureMapUuid =
        p->GetSoundingTextureUuid(p->GetDepthSoundingTextIndex(), 1.0f, QColor(Qt::black));
    sounded.SetDepth(JubDepth::FromMeters(4.2));
    icon = f.frame.GetIcon(sounded);
    ASSERT_TRUE(icon);
    EXPECT_NE(icon, picture);
    EXPECT_EQ(icon->size(), picture->size());
    // GetIcon changes the item it is given: it takes the depth away once it is part of the icon.
    // The shared picture must stay untouched, which the red corner pixel checks.
    EXPECT_FALSE(sounded.GetDepth().IsValid());
    EXPECT_EQ(picture->pixel(0, 0), QColor(Qt::red).rgba());

    JubRenderItem depthOnly = f.item();
    depthOnly.SetDepth(JubDepth::FromMeters(4.2));
    // A depth with no image under it makes no icon, so it stays for the item to draw as a
    // sounding.
    EXPECT_FALSE(f.frame.GetIcon(depthOnly));
}

TEST(IconImages, RectangleOfTheIconAtItsFirstPlacement) {
    LabelFrame f;
    const JubIconTablePtr table = f.presentation()->CurrentIconTable();
    ASSERT_TRUE(table && table->IconCount() > 0);
    // The edges expected below hold only for an icon of 16 x 16, so one of that size is looked up.
    int index = -1;
    for (int i = 0; i < table->IconCount() && index < 0; i++)
        if (table->Icon(i).Width == 16 && table->Icon(i).Height == 16) index = i;
    ASSERT_GE(index, 0) << "no 16 x 16 icon";
    JubRenderItem item = f.item();
    item.m_iconIndex = index;
    // The item comes with a position at 0.5, 0.5, which would otherwise be the first one and
    // decide the rectangle.
    item.ClearRenderPositions();
    item.AddRenderPosition(JubRenderPosition({1.05, 2.0}, 0));
    // The position maps to 10.5, 20. Sixteen pixels right and up from there reach 26.5 and 4, and
    // the fractional edges are widened to 10 and 27.
    const QRect r = f.frame.GetIconRectangle(item, QTransform::fromScale(10, 10));
    EXPECT_EQ(r.left(), 10);
    EXPECT_EQ(r.top(), 4);
    EXPECT_EQ(r.right(), 27);
    EXPECT_EQ(r.bottom(), 20);
    // What the rectangle cannot be made from.
    for (int bad : {-1, table->IconCount()}) {
        item.m_iconIndex = bad;
        EXPECT_TRUE(f.frame.GetIconRectangle(item, QTransform()).isNull()) << bad;
    }
    // A valid index again, so that the missing position alone makes the rectangle null.
    item.m_iconIndex = index;
    item.ClearRenderPositions();
    EXPECT_TRUE(f.frame.GetIconRectangle(item, QTransform()).isNull());
    EXPECT_THROW(f.frame.GetIconRectangle(item), JubNotImplementedException);
}

}  // namespace
