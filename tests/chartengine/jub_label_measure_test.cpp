// Labels of a text style are measured in two halves, the laid-out size first and the ink's corner
// only for labels declutter may show: the boxes are the ones measuring the whole text gives, and
// the part declutter tells without the ink never reaches past the whole box.

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>

#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_render_item_filter.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/render/jub_text_utils.h"
#include "presentation_test_util.h"

using namespace JubLib;
using namespace presentation_test;

namespace {

// Overhanging and accented glyphs, digits, spaces, the empty text, texts that are not one line of
// Latin script in the font (fallback glyphs, marks that stack, line breaks, tabs, shorter forms).
QStringList hardLabelTexts() {
    QStringList texts = {"",
                         " ",
                         "   ",
                         "  lead",
                         "trail  ",
                         "AVAVA",
                         "ff",
                         "fi",
                         "ffl",
                         "_",
                         "__ _",
                         "j",
                         "fj",
                         "Wreck 12",
                         "0123456789",
                         "12.5",
                         "-3",
                         "Harbour",
                         "Mark 1037",
                         "ÉCLAIR",
                         "Åland",
                         "Ñu ÿ ß ø Ç",
                         "Ŧ ǅ Ǻ",
                         "Ωmega",
                         "x\u0303",
                         "A\u030a\u0301",
                         "\u65e5\u672c",
                         "Line\nbreak",
                         "Tab\there",
                         "Carriage\rreturn",
                         QString("Long name") + QChar(0x9c) + "Short",
                         "\u1ea4p",
                         "Quay \u2013 wall",
                         "(W)",
                         "|||",
                         "\"'`"};
    for (char16_t c = 0x21; c <= 0x7e; c++) texts << QString(QChar(c));
    for (char16_t c = 0xc0; c <= 0xff; c++) texts << QString(QChar(c)) + "g";
    return texts;
}

QFont labelFont(const char* family, int pixels, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

TEST(LabelMeasure, BoxesAreTheWholeTextsOnes) {
    chart_test::guiApp();
    QImage dense(1, 1, QImage::Format_RGB32);
    dense.setDotsPerMeterX(7874);
    dense.setDotsPerMeterY(7874);
    JubTextDefinitionStruct definition;
    definition.TextJustification = JubTextJustificationType_Centered;
    const QStringList texts = hardLabelTexts();
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Sans"}) {
        for (int pixels : {7, 10, 12, 13, 15, 18, 24, 31}) {
            for (int style = 0; style < 4; style++) {
                const QFont f = labelFont(family, pixels, style & 1, style & 2);
                for (const QImage* device : {(const QImage*)nullptr, (const QImage*)&dense}) {
                    const QFontMetricsPtr metrics(device ? new QFontMetrics(f, device) : new QFontMetrics(f));
                    JubTextBoxCache::Clear();
                    for (const QString& text : texts) {
                        const QRect whole = JubTextUtils::GetTextRectangle(text, metrics, 0);
                        // Size first (as declutter asks), then the box.
                        const JubTextBoxCache::StyleSize size =
                            JubTextBoxCache::StyleTextSize(text, f, metrics);
                        EXPECT_EQ(size.size, whole.size())
                            << family << " " << pixels << " " << text.toStdString();
                        const JubTextBox box = JubTextBoxCache::StyleText(text, metrics, definition);
                        EXPECT_EQ(box.rectangle, whole) << family << " " << pixels << " " << style << " "
                                                        << (device ? "dense " : "") << text.toStdString();
                        JubTextDefinitionStruct d = definition;
                        EXPECT_EQ(box.anchor.x, JubTextUtils::GetTextAnchor(text, whole, metrics, d).x);
                        EXPECT_EQ(box.anchor.y, JubTextUtils::GetTextAnchor(text, whole, metrics, d).y);
                        EXPECT_TRUE(JubTextBoxCache::StyleTextSize(text, f, metrics).boxKnown);
                    }
                }
            }
        }
    }
}

// Labels of the themed chart's styles (0 centred, 1 centred and outlined, 2 larger and left, 3 a
// line label) at fractional placements, with the paddings declutter gives.
TEST(LabelMeasure, SurePartStaysInsideTheBox) {
    const Opened o = open(themed().path);
    const JubSettingsPtr settings(new JubSettings);
    QImage dense(1, 1, QImage::Format_RGB32);
    dense.setDotsPerMeterX(7874);
    dense.setDotsPerMeterY(7874);
    QTransform toFrame = QTransform::fromScale(512, 512);
    toFrame.rotate(17);
    const QStringList texts = hardLabelTexts();
    int hiddenByCore = 0, told = 0;
    for (const QImage& dpi : {QImage(), dense}) {
        JubRenderAssets assets(o.p, settings, dpi);
        for (const char* theme : {"Small-Icons", "Large-Icons_Large-Text_Day"}) {
            ASSERT_TRUE(o.p->SelectTheme(theme, o.source));
            assets.reset();
            for (int style = 0; style < 4; style++) {
                for (int i = 0; i < texts.size(); i++) {
                    JubRenderItem item(1, 0, JubFeatureTypes_ENC_Point);
                    item.SetText(texts[i]);
                    item.m_textStyleIndex = style;
                    item.AddRenderPosition(JubRenderPosition({0.1 + 0.0071 * i, 0.9 - 0.0053 * i}, 0));
                    for (int padding : {0, 1, 3, 8, 9}) {
                        JubTextBoxCache::Clear();
                        const QRect whole = item.GetTextCollisionRectangle(o.p, assets, toFrame, padding);
                        const std::string what = std::string(theme) + " style " + std::to_string(style) +
                                                 " padding " + std::to_string(padding) + " " +
                                                 texts[i].toStdString();
                        // Placed boxes all round the whole box, touching it: a sure part reaching
                        // past the box meets one.
                        JubPlottedItems around;
                        const int far = 4000;
                        for (const QRect& band : {QRect(QPoint(whole.left() - far, whole.top() - far),
                                                        QPoint(whole.right() + far, whole.top() - 1)),
                                                  QRect(QPoint(whole.left() - far, whole.bottom() + 1),
                                                        QPoint(whole.right() + far, whole.bottom() + far)),
                                                  QRect(QPoint(whole.left() - far, whole.top()),
                                                        QPoint(whole.left() - 1, whole.bottom())),
                                                  QRect(QPoint(whole.right() + 1, whole.top()),
                                                        QPoint(whole.right() + far, whole.bottom()))}) {
                            JubPlottedItem p;
                            p.m_pixelLocation = band;
                            around.append(p);
                        }
                        JubTextBoxCache::Clear();
                        bool hidden = false;
                        const QRect r =
                            item.GetTextCollisionRectangle(o.p, assets, toFrame, padding, &around, &hidden);
                        EXPECT_FALSE(hidden) << what;
                        EXPECT_EQ(r, whole) << what;
                        if (whole.isEmpty()) continue;
                        // A box on the whole box's centre: hidden without the ink where the sure part
                        // tells it, else found meeting by the whole box.
                        JubPlottedItems centre;
                        JubPlottedItem p;
                        p.m_pixelLocation = QRect(whole.center(), QSize(1, 1));
                        centre.append(p);
                        JubTextBoxCache::Clear();
                        const QRect c =
                            item.GetTextCollisionRectangle(o.p, assets, toFrame, padding, &centre, &hidden);
                        told++;
                        if (hidden) {
                            hiddenByCore++;
                            EXPECT_TRUE(c.isNull()) << what;
                        } else {
                            EXPECT_EQ(c, whole) << what;
                        }
                    }
                }
            }
        }
    }
    // The sure part tells most plain labels with some padding.
    EXPECT_GT(hiddenByCore, told / 3);
}

}  // namespace
