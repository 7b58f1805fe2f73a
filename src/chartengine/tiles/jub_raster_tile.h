#pragma once
// A raster tile: a block (256 PNG, 257 JPEG, any id with bit 8 a raster block) whose payload is
// a whole picture file, kept encoded and shared with the block until PreRender decodes it once.

#include <QtCore/QByteArray>
#include <QtCore/QWeakPointer>
#include <QtGui/QImage>

#include "chartengine/files/jub_block.h"
#include "chartengine/tiles/jub_tile_interface.h"

namespace JubLib {

class JubRasterTile : public JubTileInterface {
public:
    enum ImageType { ImageType_Png = 0, ImageType_Jpeg = 1 };

    // Pictures whose decoded size would pass this many bytes are not decoded.
    static constexpr qint64 MaxDecodedBytes = qint64(64) << 20;

    JubRasterTile() = default;
    // Throw JubException "Invalid raster block" for a block that is not a raster block and
    // "file lost" when the chart file is gone. isLeaf has no effect.
    JubRasterTile(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file,
                  JubRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf);
    JubRasterTile(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file, bool isLeaf);

    // Built with the first constructor, handed a weak pointer to itself.
    static JubTilePtr Create(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file,
                             JubRenderAssetsPtr renderAssets, Int64 loadTime, bool isLeaf);

    void load(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file);
    void SetSelf(QWeakPointer<JubRasterTile> ref) { m_self = ref; }
    // "JPG" or "PNG".
    QString imageTypeToString() const { return m_imageType == ImageType_Jpeg ? "JPG" : "PNG"; }
    // The decoded picture; null before PreRender or when it does not decode.
    const QImage& image() const { return m_image; }

    qreal GetZOrder() const override { return m_zorder; }
    void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
                bool directRender, QTransform transform) const override;
    void Render(QPainter& painter, double scaleFactor, const JubTileId& targetTileId, bool debug,
                bool hideTileId, bool directRender, QTransform transform) const override;
    // Decodes the picture, format from its bytes, unless decoded already.
    void PreRender(const JubTileId& targetTileId, double encScaleFactor) override;
    JubTileId TileId() override { return m_tileId; }
    JubRenderItemVectorPtr GetRenderItems() override { return JubRenderItemVectorPtr(); }
    JubRenderItemVectorPtr GetRenderItems(QSharedPointer<JubTileId>) override {
        return JubRenderItemVectorPtr();
    }
    JubRenderItemVectorPtr GetEncRenderItems() override { return JubRenderItemVectorPtr(); }
    QList<JubVectorObject> GetObjects() const override { return m_objects; }
    Int64 getDecodeMSecs() const override { return m_decodeSeconds; }
    void SetRenderAssets(JubRenderAssetsPtr) override {}
    void SetJubTileRenderAssets(QSharedPointer<JubTileRenderAssets>) override {}
    bool isRaster() const override { return true; }
    bool opaque() const override { return m_opaque; }
    double GetNextObjectZOrder(double) override { return m_zorder; }
    void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                      bool directRender, QTransform transform) const override;
    void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const JubTileId& targetTileId,
                      bool directRender, QTransform transform) const override;
    void AddEncRenderItem(JubRenderItem, QSharedPointer<JubFeature>) override {}
    JubFileWeakPtr file() const override { return m_file; }

private:
    void construct(int layer, JubBlockPtr block, JubFileWeakPtr file);

    QWeakPointer<JubRasterTile> m_self;
    JubTileId m_tileId;
    bool m_loaded = false;
    int m_tileSize = 0;
    QByteArray m_imageData;
    ImageType m_imageType = ImageType_Png;
    QImage m_image;
    Int64 m_decodeSeconds = 0;  // milliseconds
    JubRenderAssetsPtr m_renderAssets;
    QList<JubVectorObject> m_objects;
    qreal m_zorder = 0;
    bool m_opaque = false;
    JubFileWeakPtr m_file;
};

}  // namespace JubLib
