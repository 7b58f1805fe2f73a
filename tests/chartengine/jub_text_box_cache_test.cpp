// Collision rectangles of labels come from boxes kept per text and what lays it out: a warm cache
// gives what measuring afresh gives.

#include "chartengine/render/jub_text_box_cache.h"

#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>
#include <cmath>

#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "presentation_test_util.h"

using namespace JubLib;
using namespace presentation_test;

namespace {

QFontPtr font(int pixels, bool bold = false) {
    const QFontPtr f(new QFont("DejaVu Sans"));
    f->setPixelSize(pixels);
    f->setBold(bold);
    return f;
}

// Labels of the themed chart's styles (0 centred, 1 centred and outlined, 2 larger and left, 3
// a line label; -1 and 9 name none) and own-style labels that differ in one input each.
QList<JubRenderItem> labels() {
    QList<JubRenderItem> items;
    const QStringList texts = {"Harbour", "harbour", "Hb", "Wreck 12", "Ωmega", "W"};
    for (int style : {0, 1, 2, 3, -1, 9}) {
        for (const QString& text : texts) {
            JubRenderItem item(1, 0, JubFeatureTypes_ENC_Point);
            item.SetText(text);
            item.m_textStyleIndex = style;
            items.append(item);
        }
    }
    const struct {
        QString text;  // the info's; the item's own text, when set, is what is measured
        QString own;
        int pixels;
        bool bold;
        JubTextJustificationType justification;
        Int16 horizontal, vertical;
    } own[] = {
        {"Pier", "", 12, false, JubTextJustificationType_Left, 0, 0},
        {"Pier", "", 12, true, JubTextJustificationType_Left, 0, 0},
        {"Pier", "", 15, false, JubTextJustificationType_Left, 0, 0},
        {"Pier", "", 12, false, JubTextJustificationType_Centered, 0, 0},
        {"Pier", "", 12, false, JubTextJustificationType_Right, 0, 0},
        {"Pier", "", 12, false, JubTextJustificationType_Left, 5, 0},
        {"Pier", "", 12, false, JubTextJustificationType_Left, 0, -4},
        {"Pier 2", "", 12, false, JubTextJustificationType_Left, 0, 0},
        {"Pier", "Quay wall", 12, false, JubTextJustificationType_Centered, 0, 0},
    };
    for (const auto& c : own) {
        const RenderTextInfoPtr info(
            new RenderTextInfo(c.text, c.justification, JubTextJustificationType_Left, 10, 0, c.horizontal,
                               c.vertical, font(c.pixels, c.bold), QPenPtr(new QPen), {}));
        JubRenderItem item(2, 0, JubFeatureTypes_ENC_Point, {}, info, 0);
        if (!c.own.isEmpty()) {
            item.SetText(c.own);
            item.m_textStyleIndex = 0;
        }
        items.append(item);
    }
    for (int i = 0; i < items.size(); i++)
        items[i].AddRenderPosition(JubRenderPosition({0.1 + 0.013 * i, 0.9 - 0.011 * i}, 0));
    return items;
}

TEST(TextBoxCache, WarmRectanglesAreTheFreshOnes) {
    const Opened o = open(themed().path);
    const JubSettingsPtr settings(new JubSettings);
    QImage dense(1, 1, QImage::Format_RGB32);
    dense.setDotsPerMeterX(7874);
    dense.setDotsPerMeterY(7874);
    const QList<JubRenderItem> items = labels();
    QTransform toFrame = QTransform::fromScale(512, 512);
    toFrame.rotate(17);
    for (const QImage& dpi : {QImage(), dense}) {
        JubRenderAssets assets(o.p, settings, dpi);
        for (const char* theme : {"Small-Icons", "Large-Icons_Large-Text_Day"}) {
            ASSERT_TRUE(o.p->SelectTheme(theme, o.source));
            // Fonts follow the theme once the assets are reset, as a frame does.
            assets.reset();
            std::vector<QRect> cold;
            for (const JubRenderItem& item : items) {
                for (int padding : {0, 3}) {
                    JubTextBoxCache::Clear();
                    cold.push_back(item.GetTextCollisionRectangle(o.p, assets, toFrame, padding));
                }
            }
            JubTextBoxCache::Clear();
            int boxes = 0;
            for (int pass = 0; pass < 2; pass++) {
                size_t i = 0;
                for (const JubRenderItem& item : items)
                    for (int padding : {0, 3})
                        EXPECT_EQ(item.GetTextCollisionRectangle(o.p, assets, toFrame, padding), cold[i++])
                            << theme << " " << item.ToString().toStdString() << " padding " << padding;
                // The second pass lays nothing out again.
                if (pass == 0) boxes = JubTextBoxCache::Size();
                EXPECT_EQ(JubTextBoxCache::Size(), boxes) << theme;
            }
            // One box for each label of a known style and each own-style label.
            EXPECT_EQ(boxes, 4 * 6 + 9) << theme;
        }
    }
}

TEST(TextBoxCache, FontChangesEmptyIt) {
    const Opened o = open(themed().path);
    JubRenderAssets assets(o.p, JubSettingsPtr(new JubSettings));
    const QList<JubRenderItem> items = labels();
    for (const JubRenderItem& item : items) item.GetTextCollisionRectangle(o.p, assets, QTransform(), 0);
    ASSERT_GT(JubTextBoxCache::Size(), 1);
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    items.first().GetTextCollisionRectangle(o.p, assets, QTransform(), 0);
    EXPECT_EQ(JubTextBoxCache::Size(), 1);
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
}

}  // namespace
