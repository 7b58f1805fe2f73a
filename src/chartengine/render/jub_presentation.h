#pragma once
// The presentation of one chart file: what its presentation blocks (768 to 800) say about how its
// contents look, per theme. The chart file walks its presentation chain through ProcessBlock; the
// rest of the engine reads the tables through the getters. Only the current theme's tables are
// built while the chain is walked; other themes' blocks are remembered by offset and read when
// selected. No lock of its own: callers serialise (the caches change in getters).
//
// The blocks come from a card: out-of-range colour indexes give null pens and brushes, a theme
// switch reads the new theme whole before anything changes, and a theme lacking some vector
// symbol kinds loads those it has.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <atomic>
#include <mutex>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_enum_collection.h"
#include "chartengine/query/jub_contour_intervals.h"
#include "chartengine/render/jub_color_table.h"
#include "chartengine/render/jub_definitions.h"
#include "chartengine/render/jub_enc_mariner_settings.h"
#include "chartengine/render/jub_enc_svg_definition.h"
#include "chartengine/render/jub_icon_table.h"
#include "chartengine/render/jub_render_types.h"
#include "chartengine/render/jub_text_definition_table.h"
#include "chartengine/render/jub_vector_symbol_table.h"
#include "chartengine/tiles/jub_sounding_texture.h"
#include "chartengine/tiles/jub_vector_options.h"

namespace JubLib {

class JubFileSource;
typedef QSharedPointer<JubFileSource> JubFileSourcePtr;

enum JubThemeType : byte {
    JubThemeType_Unknown = 0,
    JubThemeType_Day = 1,
    JubThemeType_Night = 2,
    JubThemeType_Text = 4,
    JubThemeType_SmallText = 12,
    JubThemeType_LargeText = 20,
    JubThemeType_Dusk = 32,
};

// What a sounding texture is made for: style, scale and colour (argb unused when invalid).
struct JubSoundingTextureKey {
    int textStyle;
    float scaleFactor;
    QRgb argb;
    bool colourValid;
    bool operator==(const JubSoundingTextureKey& o) const {
        return textStyle == o.textStyle &&
               (scaleFactor == o.scaleFactor ||
                (scaleFactor != scaleFactor && o.scaleFactor != o.scaleFactor)) &&
               colourValid == o.colourValid && (!colourValid || argb == o.argb);
    }
};
inline size_t qHash(const JubSoundingTextureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.textStyle, k.scaleFactor == k.scaleFactor ? k.scaleFactor : 0.0f, k.colourValid,
                      k.colourValid ? k.argb : 0u);
}

// An SVG symbol rendered at a scale (bit pattern; every NaN alike) with the trim and offset flags.
struct JubSvgIconKey {
    unsigned index;
    quint32 scaleBits;
    bool trimmed, offset;
    bool operator==(const JubSvgIconKey& o) const {
        return index == o.index && scaleBits == o.scaleBits && trimmed == o.trimmed && offset == o.offset;
    }
};
inline size_t qHash(const JubSvgIconKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.index, k.scaleBits, k.trimmed, k.offset);
}

class JubPresentation : public JubBlockProcessorInterface {
public:
    static constexpr float DepthSoundingSubscriptRatio = 0.7f;

    explicit JubPresentation(JubDictionaryPtr dictionary);
    ~JubPresentation() override = default;

    // True for the accepted presentation block ids.
    bool CheckBlockId(JubBlockId blockId) override;
    // Always true; the table readers' exceptions pass through, leaving the member the block would
    // have replaced as it was.
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override;

    // Themes. The first theme name (in QString order) that the request ends or begins with wins;
    // none selects the unnamed theme. Throws "Theme %1 color block not found.", "Theme %1 text
    // definition block not found.", "Theme %1 vector symbol block not found.", the icon table
    // errors and the readers' errors; on a throw nothing has changed.
    bool SelectTheme(QString themeName, JubFileSourcePtr source);
    // False for an unknown UUID; the null UUID selects the unnamed theme.
    bool SelectTheme(QUuid uuid, JubFileSourcePtr source);
    QString currentTheme() const { return m_indexToThemeName.value(m_themeNameIndex); }
    // The named themes in matching order.
    QStringList ThemeNames() const;
    QUuid ThemeIconTableUuid(const QString& themeName) const { return m_themeToUuid.value(themeName); }
    Int32 themeNameIndex() const { return m_themeNameIndex; }
    byte themeType() const { return m_themeType; }
    bool themeSetsTextSize() const { return m_themeType & JubThemeType_Text; }
    bool isNightTheme() const { return m_themeType & JubThemeType_Night; }
    bool isDuskTheme() const { return m_themeType & JubThemeType_Dusk; }
    // The palette of the ENC symbols in use: the theme's when the chart holds symbols of it, else
    // the day palette (and the one read with the chain when the chart has no day symbols either).
    EncColorPaletteId colourPalette() const { return m_colourPalette; }
    bool themeChanged() const { return m_themeChanged; }
    void resetThemeChanged() { m_themeChanged = false; }
    void clearCache();
    // Counts the drops of the caches (each theme switch is one): what was made from them before
    // (texture uuids in render items, icon tables) belongs to an older generation.
    UInt64 generation() const { return m_generation.load(std::memory_order_relaxed); }

    // Tables. Records by index carry their table's index check; counts are 0 without a table.
    JubAreaDefinitionStruct GetAreaDefinition(int index) const;
    JubLineDefinitionStruct GetLineDefinition(int index) const;
    JubPointDefinitionStruct GetPointDefinition(int index) const;
    // Throws "Index is out of bounds.".
    JubTextDefinitionStruct GetTextDefinition(int index) const;
    int GetAreaDefinitionCount() const { return m_areaDefinitionTable ? m_areaDefinitionTable->Count() : 0; }
    int GetLineDefinitionCount() const { return m_lineDefinitions ? m_lineDefinitions->Count() : 0; }
    int GetPointDefinitionCount() const { return m_pointDefinitions ? m_pointDefinitions->Count() : 0; }
    int GetTextDefinitionCount() const { return m_textDefinitionTable ? m_textDefinitionTable->Count() : 0; }
    // Null without line definitions.
    QPenPtr GetPen(int index, float scaleFactor) const;
    JubColorTablePtr ColorTable() const { return m_colorTable; }
    JubAreaDefinitionPtr AreaDefinitions() const { return m_areaDefinitionTable; }
    JubLineDefinitionPtr LineDefinitions() const { return m_lineDefinitions; }
    JubPointDefinitionPtr PointDefinitions() const { return m_pointDefinitions; }
    const JubTextDefinitionTablePtr& TextDefinitionTable() const { return m_textDefinitionTable; }
    JubVectorOptionsPtr VectorOptions() const { return m_vectorOptions; }
    JubEncMarinerSettingsPtr EncMarinerSettings() const { return m_encMarinerSettings; }
    JubEncSvgDefinitionPtr SvgSymbolDefinitions() const { return m_svgSymbolDefinitions; }
    JubEncSvgDefinitionPtr SvgLinesDefinitions() const { return m_svgLinesDefinitions; }
    JubEncSvgDefinitionPtr SvgPatternDefinitions() const { return m_svgPatternDefinitions; }
    JubVectorSymbolTablesPtr VectorSymbolTables() const { return m_vectorSymbolTables; }

    // S-52 colours: 0 for a token the chart does not list (0 is also a colour).
    int EncColourIndex(const QString& token) const { return m_encColourNameIndex.value(token, 0); }
    int EncColourCount() const { return (int)m_encColourNameIndex.size(); }
    // The current theme's colour of a token; false when the chart does not list the token or its
    // table lacks the colour.
    bool EncColour(const QString& token, QColor& colour) const;
    // Cosmetic solid pen / solid brush with that alpha; null for a colour the table lacks.
    QPenPtr GetEncPen(unsigned index) const;
    QBrushPtr GetEncBrush(unsigned index, byte alpha) const;
    QColor GetChartBackgroundColor() const;
    QBrushPtr GetChartBackgroundBrush() const;

    // SVG numbers of vector symbols; the name forms fall back to the ENC definitions (-1 without).
    UInt32 GetSvgVectorSymbol(int symbolNameIndex) const;
    int GetSvgVectorSymbol(const QString& name) const;
    int GetSvgVectorLine(const QString& name) const;
    int GetSvgVectorPattern(const QString& name) const;
    QString GetSvgText(unsigned index) const;
    QByteArray GetSvgBytes(unsigned index) const;

    JubDictionaryPtr Dictionary() const { return m_dictionary; }
    JubDictionaryPtr SvgDictionary() const { return m_svgDictionary; }
    JubDictionaryPtr EncObjectDescriptionDictionary() const { return m_encObjectDescriptionDictionary; }
    JubDictionaryPtr EncObjectAcronymDictionary() const { return m_encObjectAcronymDictionary; }
    JubDictionaryPtr EncAttributeDescriptionDictionary() const { return m_encAttributeDescriptionDictionary; }
    JubDictionaryPtr EncAttributeAcronymDictionary() const { return m_encAttributeAcronymDictionary; }
    JubDictionaryPtr EncAssetLookupDictionary() const { return m_encAssetLookupDictionary; }
    JubEnumCollectionPtr EncAttributeEnums() const { return m_encAttributeEnums; }
    JubContourIntervalSetCollectionPtr GetContourIntervals() const { return m_contourIntervals; }
    JubContourIntervalSetCheckerPtr jubContourIntervalSetChecker() const { return m_contourIntervalChecker; }
    void SetJubContourIntervalSetChecker(JubContourIntervalSetCheckerPtr checker) {
        m_contourIntervalChecker = checker;
    }
    // -1 without vector options.
    Int32 GetDepthSoundingTextIndex() const {
        return m_vectorOptions ? m_vectorOptions->SoundingTextIndex() : -1;
    }
    Int32 GetDefaultTextIndex() const { return m_vectorOptions ? m_vectorOptions->DefaultTextIndex() : -1; }
    // The style of depth figures beside hazard symbols: the sounding style when the chart's
    // definitions give it a font, else the built-in one, so that a hazard's depth always shows.
    static constexpr Int32 BuiltInSoundingTextIndex = -2;
    Int32 HazardDepthTextIndex() const;
    bool hasDefaultTextIndex() const { return m_vectorOptions && m_vectorOptions->hasDefaultTextIndex(); }
    int displayPixelsPerMeter() const { return m_displayPixelsPerMeter; }

    // Icons by table UUID (tables, sheets and icons read on first demand and cached).
    QSet<QUuid> GetAllIconTableUuids(JubFileSourcePtr source) const;
    JubIconTablePtr GetIconTable(const JubFileSourcePtr& source, const QUuid& uuid);
    TextureInfoStruct GetIcon(const JubFileSourcePtr& source, const QUuid& uuid, int index);
    int GetIconCount(JubFileSourcePtr source, QUuid uuid);
    JubQImagePtr GetIconTextureMap(JubFileSourcePtr source, QUuid uuid);
    JubQImagePtr GetIconImage(const JubFileSourcePtr& source, const QUuid& uuid, int index);
    // The current theme's icon, not cached.
    JubQImagePtr GetIconImage(int index) const;
    JubIconTablePtr CurrentIconTable() const { return m_iconTable; }
    JubQImagePtr CurrentIconTextureMap() const { return m_iconTextureMap; }
    // Throw "Theme index %1 not found".
    QUuid getIconTableUuidByThemeNameIndex(JubFileSourcePtr source, int themeNameIndex);
    JubQImagePtr getIconTextureMapByThemeNameIndex(JubFileSourcePtr source, int themeNameIndex);
    void createQueryIconTable(JubFileSourcePtr source);
    void createQueryIconTable(JubFileSourcePtr source, QUuid uuid);
    QUuid GetQueryIconTableUuid(JubFileSourcePtr source);
    JubQImagePtr GetQueryIconTextureMap(JubFileSourcePtr source);
    JubQImagePtr GetQueryIconTextureMap(JubFileSourcePtr source, QUuid uuid);

    // Glyph atlases; blank without text definitions or a font for the style, except for the
    // built-in sounding style (the S-52 text font in the sounding colour of the theme).
    JubDynamicTextureMapPtr GetTextureMappedCharacters(const QString& characters, int textStyle,
                                                       double scaleFactor, QPenPtr foreground,
                                                       QPenPtr outline) const;
    JubDynamicTextureMapPtr GetTextureMappedDigits(int textStyle, double scaleFactor) const;
    // A new texture each call.
    JubSoundingTexturePtr GetSoundingTexture(int textStyle, float scaleFactor, QColor colour) const;
    // The key of the texture for the style, scale and colour, made and kept on first demand.
    QUuid GetSoundingTextureUuid(int textStyle, float scaleFactor, QColor colour);
    QUuid GetHazardSoundingTextureUuid(float scaleFactor);
    // Null for a key that was not handed out (or was dropped with the caches).
    JubSoundingTexturePtr GetSoundingTexture(QUuid uuid) const { return m_soundingTextureMap.value(uuid); }
    // ENC SVG symbol `index` rendered. Untrimmed or with offset: cached by index, scale and flags.
    JubQImagePtr GetIconImageFromSvg(unsigned index, float scaleFactor, bool trimmed, bool offset);

private:
    Int32 blockThemeIndex(const JubBlockPtr& block) const;
    void clearCaches();
    void forgetSymbolIndexes();
    void rebuildBackgroundBrush();
    JubBlockPtr themeBlock(const JubFileSourcePtr& source, Int64 offset, JubBlockId id, const char* message,
                           const QString& name) const;
    QByteArray svgDocument(unsigned entry) const;
    int encDefinitionIndex(const JubEncSvgDefinitionPtr& definitions, const QString& name) const;
    int vectorOrEnc(JubVectorSymbolType kind, const QString& name,
                    const JubEncSvgDefinitionPtr& definitions) const;
    // The ENC symbol definitions of one kind (785 to 787) built from the chart's blocks of the
    // palette; null when the chart has none of that palette.
    JubEncSvgDefinitionPtr encDefinitionsOf(const JubFileSourcePtr& source, JubBlockId id,
                                            EncColorPaletteId palette) const;
    static EncColorPaletteId paletteOf(byte themeType);
    QFontPtr builtInSoundingFont() const;
    QColor builtInSoundingColour() const;

    JubDictionaryPtr m_dictionary;
    JubDictionaryPtr m_svgDictionary;
    JubDictionaryPtr m_encObjectDescriptionDictionary;
    JubDictionaryPtr m_encObjectAcronymDictionary;
    JubDictionaryPtr m_encAttributeDescriptionDictionary;
    JubDictionaryPtr m_encAttributeAcronymDictionary;
    JubDictionaryPtr m_encAssetLookupDictionary;
    JubEnumCollectionPtr m_encAttributeEnums;
    JubEncSvgDefinitionPtr m_svgSymbolDefinitions, m_svgLinesDefinitions, m_svgPatternDefinitions;
    Int32 m_themeNameIndex = -1;
    EncColorPaletteId m_colourPalette = EncColorPalette_Day;
    // Offsets of the ENC symbol blocks by block id and palette, in chain order.
    QMap<QPair<int, int>, QList<Int64>> m_encSvgBlockOffsets;
    QMap<QString, int> m_themeNameToIndex;
    QMap<int, QString> m_indexToThemeName;
    QHash<QString, int> m_encColourNameIndex;
    QMap<int, Int64> m_vectorSymbolSymbolTableOffsets, m_vectorSymbolPatternTableOffsets,
        m_vectorSymbolLineTableOffsets;
    QMap<QString, Int64> m_colorTableOffsets;
    JubColorTablePtr m_colorTable;
    JubPointDefinitionPtr m_pointDefinitions;
    JubLineDefinitionPtr m_lineDefinitions;
    JubAreaDefinitionPtr m_areaDefinitionTable;
    JubQImagePtr m_iconTextureMap;
    QMap<QString, Int64> m_iconTableOffsets;
    QHash<QUuid, Int64> m_uuidToTableOffset;
    QHash<QUuid, QString> m_uuidToTheme;
    QHash<QString, QUuid> m_themeToUuid;
    QHash<QUuid, JubIconTablePtr> m_iconTables;
    QHash<QUuid, JubQImagePtr> m_textureMaps;
    QHash<QUuid, QHash<int, JubQImagePtr>> m_iconImages;
    // Keyed by symbol index, scale and flags, so a symbol asked at another size is rendered anew.
    QHash<JubSvgIconKey, JubQImagePtr> m_svgIconImages;
    // S-52 procedures ask for the same symbol names at every preparation; a name the theme lacks
    // would otherwise be looked up, and logged, every time. Found from any thread.
    mutable std::mutex m_symbolIndexMutex;
    mutable QHash<QPair<int, QString>, int> m_symbolIndexes;
    mutable Int32 m_hazardDepthTextIndex = BuiltInSoundingTextIndex;
    mutable bool m_hazardDepthTextIndexKnown = false;
    int m_displayPixelsPerMeter = -1;
    QHash<JubSoundingTextureKey, QUuid> m_soundingTextureUuidMap;
    QHash<QUuid, JubSoundingTexturePtr> m_soundingTextureMap;
    JubIconTablePtr m_iconTable, m_queryIconTable;
    JubVectorOptionsPtr m_vectorOptions;
    QMap<QString, Int64> m_textDefinitionTableOffsets;
    JubTextDefinitionTablePtr m_textDefinitionTable;
    JubEncMarinerSettingsPtr m_encMarinerSettings;
    JubVectorSymbolTablesPtr m_vectorSymbolTables;
    JubContourIntervalSetCollectionPtr m_contourIntervals;
    JubContourIntervalSetCheckerPtr m_contourIntervalChecker;
    byte m_themeType = JubThemeType_Unknown;
    bool m_themeChanged = false;
    std::atomic<UInt64> m_generation{0};
    QBrushPtr m_chartBackgroundBrush;
    // Line patterns met before any line definitions, attached when these arrive.
    JubLinePatternInterfacePtr m_pendingLinePatterns;
};
typedef QSharedPointer<JubPresentation> JubPresentationPtr;

}  // namespace JubLib
