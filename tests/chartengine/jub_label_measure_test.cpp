// Labels of a text style are measured in two halves, the laid-out size first and the ink's corner
// only for labels declutter may show: the boxes are the ones measuring the whole text gives, and
// the part declutter tells without the ink never reaches past the whole box.

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <functional>
#include <iterator>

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

// A device of that resolution to measure on.
QImage deviceAt(int dotsPerMeterX, int dotsPerMeterY) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    return image;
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
    const QImage dense = deviceAt(7874, 7874);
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
                    // Measured with the font as well, as a frame draws them: laid out once where
                    // that is known to agree, the same boxes.
                    JubTextBoxCache::Clear();
                    for (const QString& text : texts) {
                        const QRect whole = JubTextUtils::GetTextRectangle(text, metrics, 0);
                        const JubTextBox box =
                            JubTextBoxCache::StyleText(text, f, device, metrics, definition);
                        EXPECT_EQ(box.rectangle, whole) << family << " " << pixels << " " << style << " "
                                                        << (device ? "dense " : "") << text.toStdString();
                        JubTextDefinitionStruct d = definition;
                        EXPECT_EQ(box.anchor.x, JubTextUtils::GetTextAnchor(text, whole, metrics, d).x);
                        // Then the size as declutter asks for it.
                        EXPECT_EQ(JubTextBoxCache::StyleTextSize(text, f, metrics).size, whole.size())
                            << family << " " << pixels << " " << text.toStdString();
                    }
                }
            }
        }
    }
}

// What the charts' labels hold besides: soundings, light descriptions, names, signs, odd spaces,
// and texts in other scripts, right to left, or with glyphs no font has.
QStringList chartLabelTexts() {
    QStringList texts = hardLabelTexts();
    texts += QStringList{"3",
                         "12",
                         "0.7",
                         "27.4",
                         "143",
                         "Fl(2)R.6s",
                         "Q.G",
                         "LFl.W.10s15m7M",
                         "Iso.R.4s",
                         "VQ(6)+LFl.10s",
                         "Oc(2)WRG.8s12m",
                         "Dir.WRG",
                         "Wk",
                         "Obstn",
                         "PA",
                         "ED",
                         "Port Ferrol",
                         "St-Jean-de-Luz",
                         "Île d'Yeu",
                         "Ría de Arousa",
                         "Øresund",
                         "Łeba",
                         "Ærøskøbing",
                         "Ħamrun",
                         "Œuvre",
                         "Ĳsselmeer",
                         "Şile",
                         "ȘȚ",
                         "ǈ",
                         "N 47°12.5'",
                         "±2 m",
                         "½",
                         "×",
                         "A&B",
                         "&&",
                         "50%",
                         "<>",
                         "~^",
                         "{}[]",
                         "\\",
                         "x  y",
                         "\u00a0nbsp\u00a0",
                         "soft\u00adhyphen",
                         "12\u2085",
                         "K\u03ac\u03c4\u03c9",
                         "\u041c\u044b\u0441",
                         "\u05e9\u05dc\u05d5\u05dd",
                         "\u0627\u0644\u0628\u062d\u0631",
                         "\ue000",
                         "a\U0001F600",
                         "zero\u200bwidth",
                         "\u0301",
                         "\u0e01\u0e34"};
    return texts;
}

// Laying a label out once gives the two measures its metrics give, for every text it answers for:
// fonts of the families here (with glyphs from other fonts where a family lacks them, and a family
// there is none of), at point and pixel sizes, in the weights, slants, widths and spacings styles
// give, on the screen and on devices of other resolutions.
TEST(LabelMeasure, OneLayoutGivesTheMetricsBoxes) {
    chart_test::guiApp();
    const QImage dense = deviceAt(7874, 7874);
    const QImage uneven = deviceAt(5000, 4300);
    const QImage* devices[] = {nullptr, &dense, &uneven};
    const QStringList texts = chartLabelTexts();
    // The label faces first: the text faces of the family the unit ships.
    const char* families[] = {
        "DejaVu Sans",       "DejaVu Serif",         "DejaVu Sans Mono",    "DejaVu Sans Condensed",
        "DejaVu Sans Light", "DejaVu Math TeX Gyre", "Droid Sans Fallback", "cmr10",
        "No Such Family"};
    const size_t labelFaces = 5;
    // Down to fonts of a pixel or two, where glyphs are boxes of a pixel; labels are 7 pixels and
    // more.
    const struct {
        double points;
        int pixels;  // where no points
        bool label;
    } sizes[] = {{1, 0, false},   {3, 0, false},   {5, 0, false},   {7.5, 0, true}, {9, 0, true},
                 {10.8, 0, true}, {13.2, 0, true}, {24.6, 0, true}, {0, 2, false},  {0, 5, false},
                 {0, 6, false},   {0, 7, true},    {0, 11, true},   {0, 16, true},  {0, 29, true}};
    const std::function<void(QFont&)> variants[] = {
        [](QFont&) {},
        [](QFont& f) { f.setBold(true); },
        [](QFont& f) { f.setItalic(true); },
        [](QFont& f) {
            f.setBold(true);
            f.setItalic(true);
        },
        [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0); },
        [](QFont& f) {
            f.setLetterSpacing(QFont::AbsoluteSpacing, -0.7);
            f.setUnderline(true);
        },
        [](QFont& f) {
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
            f.setBold(true);
        },
        [](QFont& f) { f.setStretch(QFont::SemiCondensed); },
        [](QFont& f) { f.setWeight(QFont::Light); },
        [](QFont& f) {
            f.setOverline(true);
            f.setItalic(true);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        },
    };
    for (size_t face = 0; face < std::size(families); face++) {
        const char* family = families[face];
        for (size_t size = 0; size < std::size(sizes); size++) {
            for (size_t variant = 0; variant < std::size(variants); variant++) {
                QFont f(family);
                if (sizes[size].points > 0)
                    f.setPointSizeF(sizes[size].points);
                else
                    f.setPixelSize(sizes[size].pixels);
                variants[variant](f);
                // Each font on one device, each device with every variant and size.
                const QImage* device = devices[(size + variant) % std::size(devices)];
                const QFontMetrics metrics = device ? QFontMetrics(f, device) : QFontMetrics(f);
                const QFont measured = device ? QFont(f, device) : f;
                for (const QString& text : texts) {
                    const std::string what = std::string(family) + " " + f.toString().toStdString() +
                                             (device ? " on device " : " ") + text.toStdString();
                    QSize laidOut;
                    QPoint corner;
                    if (!JubTextBoxCache::LaidOutOnce(text, measured, laidOut, corner)) continue;
                    EXPECT_EQ(laidOut, metrics.boundingRect(QRect(), 0, text).size()) << what;
                    EXPECT_EQ(corner, metrics.boundingRect(text).topLeft()) << what;
                }
                // Ordinary labels in a font that has their letters are laid out once.
                if (face < labelFaces && sizes[size].label)
                    for (const QString text : {"Harbour", "Wreck 12", "Île d'Yeu", "LFl.W.10s15m7M"}) {
                        QSize laidOut;
                        QPoint corner;
                        EXPECT_TRUE(JubTextBoxCache::LaidOutOnce(text, measured, laidOut, corner))
                            << f.toString().toStdString() << " " << text.toStdString();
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
    const QImage dense = deviceAt(7874, 7874);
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
