/*
 * Turns the presentation blocks of a chart into the tables used for drawing, and swaps those
 * tables when another theme is chosen. ProcessBlock comes first: it notes where theme-dependent
 * blocks lie and parses those of the first theme it meets. SelectTheme then goes back to the noted
 * offsets, reads the new theme's blocks through the file source and replaces the current tables
 * together. The lookups for colours, pens, fonts, symbols and icons work on whatever tables are
 * current at the time. Results derived from them are cached, so a change of tables has to go with
 * clearing those caches and raising the generation counter.
 */
#include "chartengine/render/jub_presentation.h"

#include <string.h>

#include <QtCore/QDebug>
#include <algorithm>
#include <cmath>
#include <utility>

#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_svg_renderer.h"
#include "chartengine/render/jub_trace.h"

namespace JubLib {

namespace {

// Copies four bytes in the machine's own byte order; memcpy is used because the position need not
// be aligned for an Int32. Reading at 4 needs a block of at least 8 bytes. On a shorter block out
// keeps its value.
bool word(const JubBlockPtr& block, int at, Int32& out) {
    const QByteArray& data = block->data();
    if (data.size() < at + 4) return false;
    memcpy(&out, data.constData() + at, sizeof out);
    return true;
}

}  // namespace

JubPresentation::JubPresentation(JubDictionaryPtr dictionary) : m_dictionary(dictionary) {
    // The empty name, the null uuid and index -1 stand for "no named theme" in all four maps.
    // Lookups that end up without a theme thus find an entry instead of needing a special case.
    m_themeToUuid.insert(QString(), QUuid());
    m_uuidToTheme.insert(QUuid(), QString());
    m_themeNameToIndex.insert(QString(), -1);
    m_indexToThemeName.insert(-1, QString());
}

// Every id that has a case of its own in ProcessBlock is listed here, so a block kind added there
// belongs in this list too.
bool JubPresentation::CheckBlockId(JubBlockId id) {
    switch (id) {
        case JubBlockId_ColorTable:
        case JubBlockId_TextureMap:
        case JubBlockId_PointDefinitions:
        case JubBlockId_LineDefinitions:
        case JubBlockId_AreaDefinitions:
        case JubBlockId_VectorOptions:
        case JubBlockId_TextDefinitions:
        case JubBlockId_LinePatterns:
        case JubBlockId_ColorTableNames:
        case JubBlockId_VectorSymbolTable:
        case JubBlockId_ThemeAliasTable:
        case JubBlockId_ContourIntervals:
        case JubBlockId_EncSvgDictionary:
        case JubBlockId_EncSvgSymbols:
        case JubBlockId_EncSvgLines:
        case JubBlockId_EncSvgPatterns:
        case JubBlockId_EncObjectDescriptions:
        case JubBlockId_EncObjectAcronyms:
        case JubBlockId_EncAttributeDescriptions:
        case JubBlockId_EncAttributeAcronyms:
        case JubBlockId_EncMarinerSettings:
        case JubBlockId_EncAttributeEnums:
            return true;
        default:
            return false;
    }
}

// The theme's name index is the first word of colour and texture blocks but the second word of
// text definitions. A block too short to hold it counts as having no theme, the same as the other
// kinds. Vector symbol tables report their theme through ThemeNameIndex instead.
Int32 JubPresentation::blockThemeIndex(const JubBlockPtr& block) const {
    Int32 n = -1;
    switch (block->blockId()) {
        case JubBlockId_ColorTable:
        case JubBlockId_TextureMap:
            return word(block, 0, n) ? n : -1;
        case JubBlockId_TextDefinitions:
            return word(block, 4, n) ? n : -1;
        default:
            return -1;
    }
}

// Returns true for a null block and for ids without a case as well, so the result does not tell
// whether anything was taken in. The order of the blocks matters: the first theme index met
// decides which themed blocks are parsed at once.
bool JubPresentation::ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) {
    if (!block) return true;
    // Remembered symbol lookups include failed ones, and this block may bring the very definitions
    // that were missing.
    forgetSymbolIndexes();
    const JubBlockId id = block->blockId();
    const Int32 n = blockThemeIndex(block);
    QString name;
    // The index points into the dictionary, which holds the theme's name. The first block with a
    // new index registers the pair in both directions.
    if (n >= 0) {
        name = m_dictionary ? m_dictionary->Lookup(n) : QString();
        if (!m_indexToThemeName.contains(n)) {
            m_indexToThemeName.insert(n, name);
            m_themeNameToIndex.insert(name, n);
        }
        // The first theme met becomes the current one. If colour tables arrive for themes 12 and
        // then 15, the table of 12 is parsed, while for 15 the offset is noted for a later
        // SelectTheme.
        if (m_themeNameIndex < 0) m_themeNameIndex = n;
    }
    switch (id) {
        case JubBlockId_ColorTable:
            // The first colour table is also filed under the empty name, so that selecting an
            // unknown theme still finds colours. After that the first table of each name wins, and
            // later duplicates do not move its offset.
            if (m_colorTableOffsets.isEmpty()) m_colorTableOffsets.insert(QString(), offset);
            if (!m_colorTableOffsets.contains(name)) m_colorTableOffsets.insert(name, offset);
            // Both sides can be -1: a table without a theme is used as long as no theme has been
            // met.
            if (n == m_themeNameIndex) m_colorTable.reset(new JubColorTable(block));
            break;
        case JubBlockId_TextureMap: {
            // As with the colours, the first icon table doubles as the one for the empty name,
            // here under the null uuid too.
            if (m_iconTableOffsets.isEmpty()) {
                m_iconTableOffsets.insert(QString(), offset);
                m_uuidToTableOffset.insert(QUuid(), offset);
            }
            // Parsed even when the theme is not the current one, because the table's uuid is
            // needed for the maps below. The costlier image is decoded for the current theme
            // alone.
            const JubIconTablePtr table(new JubIconTable(block));
            if (!m_iconTableOffsets.contains(name)) {
                m_iconTableOffsets.insert(name, offset);
                m_uuidToTableOffset.insert(table->uuid(), offset);
                if (!name.isEmpty()) {
                    m_themeToUuid.insert(name, table->uuid());
                    m_uuidToTheme.insert(table->uuid(), name);
                }
            }
            if (n == m_themeNameIndex) {
                // Decoded into a local before either member changes, so an exception here leaves
                // the old table with its matching image.
                const JubQImagePtr map = JubIconTable::GetIconTextureMap(block);
                m_iconTable = table;
                m_iconTextureMap = map;
            }
            break;
        }
        case JubBlockId_TextDefinitions:
            if (m_textDefinitionTableOffsets.isEmpty())
                m_textDefinitionTableOffsets.insert(QString(), offset);
            if (!m_textDefinitionTableOffsets.contains(name))
                m_textDefinitionTableOffsets.insert(name, offset);
            if (n == m_themeNameIndex) m_textDefinitionTable.reset(new JubTextDefinitionTable(block));
            break;
        case JubBlockId_PointDefinitions:
            m_pointDefinitions.reset(new JubPointDefinition(block));
            break;
        case JubBlockId_LineDefinitions: {
            const JubLineDefinitionPtr lines(new JubLineDefinition(block));
            // Patterns that came early are handed over once and then forgotten; patterns arriving
            // from now on go straight to the line definitions.
            if (m_pendingLinePatterns) {
                lines->SetLinePatterns(m_pendingLinePatterns);
                m_pendingLinePatterns.reset();
            }
            m_lineDefinitions = lines;
            break;
        }
        case JubBlockId_AreaDefinitions:
            m_areaDefinitionTable.reset(new JubAreaDefinition(block));
            break;
        case JubBlockId_VectorOptions: {
            const JubVectorOptionsPtr options(new JubVectorOptions(block));
            m_vectorOptions = options;
            // The display resolution sets the size of fonts made from text definitions. Without a
            // source or settings the previous value stays.
            if (options->SoundingTextIndex() >= 0 && source) {
                const JubSettingsPtr settings = source->GetJubSettings();
                if (settings) m_displayPixelsPerMeter = settings->displayPixelsPerMeter();
            }
            break;
        }
        case JubBlockId_LinePatterns: {
            // Patterns ahead of their line definitions wait for them.
            const JubLinePatternInterfacePtr patterns(new JubDashLinePatternDefinition(block));
            if (m_lineDefinitions)
                m_lineDefinitions->SetLinePatterns(patterns);
            else
                m_pendingLinePatterns = patterns;
            break;
        }
        case JubBlockId_ColorTableNames: {
            if (!source) break;
            const JubDictionaryPtr names = source->GetDictionary(offset, id, DictionaryLanguage_Any);
            const Int32 count = names ? names->Count() : 0;
            // The position of a name in this dictionary is its index in the colour table: a name
            // at entry 3 means colour 3. EncColour relies on that. A missing dictionary gives a
            // count of 0 and adds nothing.
            for (Int32 q = 0; q < count; q++) m_encColourNameIndex.insert(names->GetText(q), q);
            break;
        }
        case JubBlockId_VectorSymbolTable: {
            const JubVectorSymbolTablePtr table(new JubVectorSymbolTable(block, m_dictionary));
            if (!m_vectorSymbolTables) m_vectorSymbolTables.reset(new JubVectorSymbolTables);
            const int theme = (Int32)table->ThemeNameIndex();
            // While no theme is known, tables of any theme are accepted; once one is, those of
            // other themes are left to SelectTheme.
            if (theme == m_themeNameIndex || m_themeNameIndex == -1) m_vectorSymbolTables->Add(table);
            // Each kind has its own offset map, keyed by theme index rather than by name. A table
            // of another kind has no map, so its offset is not kept.
            QMap<int, Int64>* offsets =
                table->VectorSymbolType() == JubVectorSymbolType_Point  ? &m_vectorSymbolSymbolTableOffsets
                : table->VectorSymbolType() == JubVectorSymbolType_Line ? &m_vectorSymbolLineTableOffsets
                : table->VectorSymbolType() == JubVectorSymbolType_Area ? &m_vectorSymbolPatternTableOffsets
                                                                        : nullptr;
            if (offsets && !offsets->contains(theme)) offsets->insert(theme, offset);
            break;
        }
        case JubBlockId_ContourIntervals:
            m_contourIntervals.reset(new JubContourIntervalSetCollection(block));
            break;
        case JubBlockId_EncSvgSymbols:
        case JubBlockId_EncSvgLines:
        case JubBlockId_EncSvgPatterns: {
            // A reference to the member itself, so that the reset below creates the object in the
            // right member.
            JubEncSvgDefinitionPtr& definitions = id == JubBlockId_EncSvgSymbols ? m_svgSymbolDefinitions
                                                  : id == JubBlockId_EncSvgLines ? m_svgLinesDefinitions
                                                                                 : m_svgPatternDefinitions;
            if (!definitions) definitions.reset(new JubEncSvgDefinition);
            // The first block that yields symbols fills the table for the current palette; later
            // blocks add nothing while it holds any.
            if (definitions->Count() == 0) definitions->Add(block, id, source, m_colourPalette, m_dictionary);
            // Other palettes' blocks are read when a theme of theirs is selected.
            const QByteArray& data = block->data();
            Int32 headerSize = 0;
            // The palette byte at offset 4 counts when the header size in the first word says the
            // header reaches beyond it. A header size of 8 with byte 2 gives palette 2; a header
            // size of 4 gives 255.
            const int palette =
                word(block, 0, headerSize) && headerSize > 4 && data.size() > 4 ? (byte)data[4] : 255;
            // One palette may have several blocks of a kind, so the offsets form a list in file
            // order, which encDefinitionsOf walks later.
            m_encSvgBlockOffsets[qMakePair((int)id, palette)].append(offset);
            break;
        }
        case JubBlockId_EncSvgDictionary:
        case JubBlockId_EncObjectDescriptions:
        case JubBlockId_EncObjectAcronyms:
        case JubBlockId_EncAttributeDescriptions:
        case JubBlockId_EncAttributeAcronyms: {
            // These dictionaries are read by the source from the block's offset, not from the
            // block in hand. Without a source the earlier ones stay.
            if (!source) break;
            const JubDictionaryPtr dictionary = source->GetDictionary(offset, id, DictionaryLanguage_Any);
            if (id == JubBlockId_EncSvgDictionary) m_svgDictionary = dictionary;
            if (id == JubBlockId_EncObjectDescriptions) m_encObjectDescriptionDictionary = dictionary;
            if (id == JubBlockId_EncObjectAcronyms) m_encObjectAcronymDictionary = dictionary;
            if (id == JubBlockId_EncAttributeDescriptions) m_encAttributeDescriptionDictionary = dictionary;
            if (id == JubBlockId_EncAttributeAcronyms) m_encAttributeAcronymDictionary = dictionary;
            break;
        }
        case JubBlockId_EncMarinerSettings:
            if (source) m_encMarinerSettings = source->GetJubEncMarinerSettings(block);
            break;
        case JubBlockId_EncAttributeEnums:
            if (source) m_encAttributeEnums = source->GetJubEnumCollection(block, m_dictionary);
            break;
        default:
            break;
    }
    return true;
}

// ---- themes

JubBlockPtr JubPresentation::themeBlock(const JubFileSourcePtr& source, Int64 offset, JubBlockId id,
                                        const char* message, const QString& name) const {
    // The id is compared as well as the pointer, since any block can be fetched from an offset
    // with JubBlockId_ANY. The message must hold %1, which is replaced by the name. The caller can
    // therefore use the result without a null check.
    const JubBlockPtr block = source ? source->GetBlock(offset, JubBlockId_ANY) : JubBlockPtr();
    if (!block || block->blockId() != id) throw JubException(QString(message).arg(name));
    return block;
}

// Settles the name, the theme type and the palette first, then takes one of two ways: for the
// current theme it updates type and symbols, for another it loads all tables and then swaps them
// in. It ends in true or in a JubException, and the exception leaves the previous theme in force.
bool JubPresentation::SelectTheme(QString themeName, JubFileSourcePtr source) {
    bool matched = false;
    for (auto it = m_themeNameToIndex.cbegin(); it != m_themeNameToIndex.cend(); ++it) {
        if (it.key().isEmpty()) continue;
        // A request may carry extra text before or after the known name: "Chart Night" matches a
        // theme called "Night". The first match in map order wins, and the known name replaces the
        // requested one for all lookups below.
        if (themeName.endsWith(it.key()) || themeName.startsWith(it.key())) {
            themeName = it.key();
            matched = true;
            break;
        }
    }
    // The empty name leads to the tables that ProcessBlock filed first, so an unknown theme falls
    // back to those.
    if (!matched) themeName = QString();
    const int index = m_themeNameToIndex.value(themeName, -1);
    // The type is read from the matched name, with case mattering, and "Dusk" overrides "Night".
    // "Dusk-Large-Text" gets the dusk type and both text flags, because it contains "-Text" as
    // well as "Large-Text". An unmatched name is empty by now and gives the day type.
    byte type = themeName.contains("Night") ? JubThemeType_Night : JubThemeType_Day;
    if (themeName.contains("Dusk")) type = JubThemeType_Dusk;
    if (matched && themeName.contains("-Text")) type |= JubThemeType_Text;
    if (matched && themeName.contains("Large-Text")) type |= JubThemeType_LargeText;

    // The symbols of the theme's palette, where the chart has them (else its day symbols): day
    // symbols at night would glare on the dark sea.
    const auto hasPalette = [&](EncColorPaletteId p) {
        // One of the three kinds is enough for a palette to count as present; the kinds it lacks
        // are dealt with below.
        for (int id : {JubBlockId_EncSvgSymbols, JubBlockId_EncSvgLines, JubBlockId_EncSvgPatterns})
            if (m_encSvgBlockOffsets.contains(qMakePair(id, (int)p))) return true;
        return false;
    };
    // The choice goes from the theme's own palette to the day palette, and to the one already in
    // use if the chart has neither.
    EncColorPaletteId palette = paletteOf(type);
    if (!hasPalette(palette))
        palette = hasPalette(EncColorPalette_Day) ? (EncColorPaletteId)EncColorPalette_Day : m_colourPalette;
    JubEncSvgDefinitionPtr svgSymbols = m_svgSymbolDefinitions, svgLines = m_svgLinesDefinitions,
                           svgPatterns = m_svgPatternDefinitions;
    // Read into locals, so an exception leaves the members alone. A kind with no blocks in this
    // palette comes back null and keeps its present definitions.
    if (palette != m_colourPalette) {
        if (const JubEncSvgDefinitionPtr d = encDefinitionsOf(source, JubBlockId_EncSvgSymbols, palette))
            svgSymbols = d;
        if (const JubEncSvgDefinitionPtr d = encDefinitionsOf(source, JubBlockId_EncSvgLines, palette))
            svgLines = d;
        if (const JubEncSvgDefinitionPtr d = encDefinitionsOf(source, JubBlockId_EncSvgPatterns, palette))
            svgPatterns = d;
    }
    // Compares pointers, not contents: encDefinitionsOf makes a new object each time, so any kind
    // that was reloaded counts as changed.
    const bool symbolsChanged = svgSymbols != m_svgSymbolDefinitions || svgLines != m_svgLinesDefinitions ||
                                svgPatterns != m_svgPatternDefinitions;
    // Called on both ways out, after the last read that can throw, so that the palette and the
    // three definitions change together.
    auto takeSymbols = [&] {
        m_colourPalette = palette;
        m_svgSymbolDefinitions = svgSymbols;
        m_svgLinesDefinitions = svgLines;
        m_svgPatternDefinitions = svgPatterns;
    };

    if (index == m_themeNameIndex) {
        // The exclusive or leaves the flags that differ, and the mask keeps night and dusk. Going
        // from day to night counts as a change; going from "Day" to "Day-Text" differs in a text
        // flag, gives zero here and lets the caches stand.
        const bool kindChanged = (m_themeType ^ type) & (JubThemeType_Night | JubThemeType_Dusk);
        // Text sizes set by the theme or not decide how items were made.
        if (m_themeType != type) m_generation.fetch_add(1, std::memory_order_relaxed);
        m_themeType = type;
        takeSymbols();
        if (symbolsChanged || kindChanged) {
            m_themeChanged = true;
            clearCaches();
        }
        // ProcessBlock stores colours and vector options without making a brush, so this is needed
        // even when the theme stays the same.
        rebuildBackgroundBrush();
        return true;
    }

    // The new theme is read whole before anything changes, so that a bad block leaves the old one.
    JubColorTablePtr colors = m_colorTable;
    // Here and below, a table the theme has no block for stays as it is now.
    if (m_colorTableOffsets.contains(themeName))
        colors.reset(
            new JubColorTable(themeBlock(source, m_colorTableOffsets.value(themeName), JubBlockId_ColorTable,
                                         "Theme %1 color block not found.", themeName)));
    JubIconTablePtr iconTable = m_iconTable;
    JubQImagePtr iconMap = m_iconTextureMap;
    const QUuid uuid = m_themeToUuid.value(themeName);
    if (m_iconTableOffsets.contains(themeName)) {
        // The uuid leads to the offset first; if it is not registered, the offset noted under the
        // theme's name serves.
        const Int64 at = m_uuidToTableOffset.value(uuid, m_iconTableOffsets.value(themeName));
        const JubBlockPtr block = source ? source->GetBlock(at, JubBlockId_ANY) : JubBlockPtr();
        if (!block || block->blockId() != JubBlockId_TextureMap)
            throw JubException(QStringLiteral("Uuid %1 texture block not found.").arg(uuid.toString()));
        iconTable.reset(new JubIconTable(block));
        // A table can make up its own uuid while being parsed. Setting the registered one keeps
        // the table in step with the uuid maps and with caches keyed by uuid.
        iconTable->setUuid(uuid);
        iconMap = JubIconTable::GetIconTextureMap(block);
    }
    JubTextDefinitionTablePtr texts = m_textDefinitionTable;
    if (m_textDefinitionTableOffsets.contains(themeName))
        texts.reset(new JubTextDefinitionTable(
            themeBlock(source, m_textDefinitionTableOffsets.value(themeName), JubBlockId_TextDefinitions,
                       "Theme %1 text definition block not found.", themeName)));
    JubVectorSymbolTablesPtr symbols = m_vectorSymbolTables;
    // Symbol offsets are looked up by theme index. The point table decides whether a new set is
    // built; a theme without one goes on with the present set.
    if (m_vectorSymbolSymbolTableOffsets.contains(index)) {
        // A fresh collection, because adding to the old one would leave the former theme's symbols
        // to be found.
        symbols.reset(new JubVectorSymbolTables);
        // A theme may lack line or area tables: load what it has.
        for (const QMap<int, Int64>* offsets :
             {&m_vectorSymbolSymbolTableOffsets, &m_vectorSymbolLineTableOffsets,
              &m_vectorSymbolPatternTableOffsets})
            if (offsets->contains(index))
                symbols->Add(themeBlock(source, offsets->value(index), JubBlockId_VectorSymbolTable,
                                        "Theme %1 vector symbol block not found.", themeName),
                             m_dictionary);
    }

    // From here on the source is no longer read: everything new sits in locals, and the members
    // are switched over in one go.
    m_themeType = type;
    m_themeNameIndex = index;
    m_themeChanged = true;
    takeSymbols();
    clearCaches();
    m_colorTable = colors;
    m_iconTable = iconTable;
    m_iconTextureMap = iconMap;
    m_textDefinitionTable = texts;
    m_vectorSymbolTables = symbols;
    rebuildBackgroundBrush();
    return true;
}

// Tests single flags, so text flags in the type make no difference. Night goes before dusk, and a
// type with neither is day.
EncColorPaletteId JubPresentation::paletteOf(byte themeType) {
    if (themeType & JubThemeType_Night) return EncColorPalette_Night;
    if (themeType & JubThemeType_Dusk) return EncColorPalette_Dusk;
    return EncColorPalette_Day;
}

// A null result means that the chart has no blocks of this kind and palette, or that there is no
// source; SelectTheme then keeps the definitions it has. A block that is gone or of another kind
// throws through themeBlock.
JubEncSvgDefinitionPtr JubPresentation::encDefinitionsOf(const JubFileSourcePtr& source, JubBlockId id,
                                                         EncColorPaletteId palette) const {
    const QList<Int64> offsets = m_encSvgBlockOffsets.value(qMakePair((int)id, (int)palette));
    if (offsets.isEmpty() || !source) return JubEncSvgDefinitionPtr();
    const JubEncSvgDefinitionPtr definitions(new JubEncSvgDefinition);
    // As when the chain was read: the first block that holds symbols fills the table.
    for (Int64 offset : offsets) {
        if (definitions->Count() > 0) break;
        const JubBlockPtr block =
            themeBlock(source, offset, id, "Palette %1 symbol block not found.", QString::number(palette));
        definitions->Add(block, id, source, palette, m_dictionary);
    }
    return definitions;
}

// Leaves out the empty name, which is a placeholder in the map and not a theme to offer.
QStringList JubPresentation::ThemeNames() const {
    QStringList names;
    for (auto it = m_themeNameToIndex.cbegin(); it != m_themeNameToIndex.cend(); ++it)
        if (!it.key().isEmpty()) names.append(it.key());
    return names;
}

// An unknown uuid returns false and changes nothing. The null uuid is registered by the
// constructor with the empty name, so it is accepted and selects the fallback tables.
bool JubPresentation::SelectTheme(QUuid uuid, JubFileSourcePtr source) {
    if (!m_uuidToTheme.contains(uuid)) return false;
    return SelectTheme(m_uuidToTheme.value(uuid), source);
}

// Drops the old brush first, so a theme without a usable background colour ends with a null brush
// instead of the former theme's. Indexes below 1 mean no background.
void JubPresentation::rebuildBackgroundBrush() {
    m_chartBackgroundBrush.reset();
    if (!m_vectorOptions || !m_colorTable || m_vectorOptions->BackgroundColorIndex() < 1) return;
    if (!m_colorTable->Contains(m_vectorOptions->BackgroundColorIndex())) return;
    m_chartBackgroundBrush.reset(
        new QBrush(m_colorTable->Color(m_vectorOptions->BackgroundColorIndex()), Qt::SolidPattern));
}

// Must run whenever the current tables are replaced, since all that is cleared here was derived
// from them. The raised generation lets holders of items built earlier see that these are out of
// date. The increment is atomic but relaxed, so it orders no other memory.
void JubPresentation::clearCaches() {
    m_generation.fetch_add(1, std::memory_order_relaxed);
    m_iconTables.clear();
    m_textureMaps.clear();
    m_iconImages.clear();
    m_svgIconImages.clear();
    m_soundingTextureMap.clear();
    m_soundingTextureUuidMap.clear();
    forgetSymbolIndexes();
    JubS52SymbologyAssets::instance()->clear();
    // The S-52 instructions were made with the old theme's colours and symbol documents.
    JubS52SymbologyStore::instance()->Clear();
}

// Both the symbol indexes and the chosen hazard text style follow from the current tables. The
// lock is the one vectorOrEnc takes around its cache, so the caller must not already hold it.
void JubPresentation::forgetSymbolIndexes() {
    std::lock_guard<std::mutex> lock(m_symbolIndexMutex);
    m_symbolIndexes.clear();
    m_hazardDepthTextIndexKnown = false;
}

void JubPresentation::clearCache() {
    clearCaches();
}

// ---- tables

JubAreaDefinitionStruct JubPresentation::GetAreaDefinition(int index) const {
    // The exception covers the missing table; the index goes on to the table's at() as it came.
    // GetTextDefinition differs in comparing the index with Count() itself.
    if (!m_areaDefinitionTable) throw JubException("Index is out of range.");
    return m_areaDefinitionTable->at(index);
}

JubLineDefinitionStruct JubPresentation::GetLineDefinition(int index) const {
    if (!m_lineDefinitions) throw JubException("Index is out of bounds.");
    return m_lineDefinitions->at(index);
}

JubPointDefinitionStruct JubPresentation::GetPointDefinition(int index) const {
    if (!m_pointDefinitions) throw JubException("Index is out of bounds.");
    return m_pointDefinitions->at(index);
}

JubTextDefinitionStruct JubPresentation::GetTextDefinition(int index) const {
    if (!m_textDefinitionTable || index < 0 || index >= m_textDefinitionTable->Count())
        throw JubException("Index is out of bounds.");
    return m_textDefinitionTable->TextDefinition(index);
}

QPenPtr JubPresentation::GetPen(int index, float scaleFactor) const {
    return m_lineDefinitions ? m_lineDefinitions->GetPen(index, m_colorTable, scaleFactor) : QPenPtr();
}

// The unsigned index makes one comparison enough: -1 arrives as 4294967295 and fails the range
// check. Width 0 gives a cosmetic pen, which Qt draws one pixel wide at any scale. The pen is a
// new object, so changing it does not touch the table.
QPenPtr JubPresentation::GetEncPen(unsigned index) const {
    if (!m_colorTable || index >= (unsigned)m_colorTable->Count()) return QPenPtr();
    return QPenPtr(new QPen(QBrush(m_colorTable->Color((int)index)), 0));
}

// Same range check as GetEncPen. The given alpha replaces the one in the table, from 0 for
// invisible to 255 for opaque.
QBrushPtr JubPresentation::GetEncBrush(unsigned index, byte alpha) const {
    if (!m_colorTable || index >= (unsigned)m_colorTable->Count()) return QBrushPtr();
    QColor c = m_colorTable->Color((int)index);
    c.setAlpha(alpha);
    return QBrushPtr(new QBrush(c, Qt::SolidPattern));
}

// Goes from the token to its position in the colour names and from there to the current colour
// table, so the same token gives another colour after a theme change. It returns false and leaves
// colour untouched if the token is unknown or the table has no such index.
bool JubPresentation::EncColour(const QString& token, QColor& colour) const {
    const auto it = m_encColourNameIndex.constFind(token);
    if (it == m_encColourNameIndex.constEnd() || !m_colorTable || !m_colorTable->Contains(it.value()))
        return false;
    colour = m_colorTable->Color(it.value());
    return true;
}

Int32 JubPresentation::HazardDepthTextIndex() const {
    // Asked for every hazard with a depth: decided once per theme (the font is made to tell).
    if (m_hazardDepthTextIndexKnown) return m_hazardDepthTextIndex;
    const Int32 style = GetDepthSoundingTextIndex();
    // The range is tested before the font is asked for. With 5 text definitions, style 7 fails the
    // test and the built-in style is taken; so it is when the style is in range but yields no
    // font.
    m_hazardDepthTextIndex = m_textDefinitionTable && style >= 0 && style < m_textDefinitionTable->Count() &&
                                     m_textDefinitionTable->GetFont(style, m_displayPixelsPerMeter)
                                 ? style
                                 : BuiltInSoundingTextIndex;
    m_hazardDepthTextIndexKnown = true;
    return m_hazardDepthTextIndex;
}

// Gives transparent under the same conditions that leave rebuildBackgroundBrush without a brush,
// so colour and brush agree on whether there is a background.
QColor JubPresentation::GetChartBackgroundColor() const {
    if (!m_colorTable || !m_vectorOptions || m_vectorOptions->BackgroundColorIndex() <= 0 ||
        !m_colorTable->Contains(m_vectorOptions->BackgroundColorIndex()))
        return QColor(Qt::transparent);
    return m_colorTable->Color(m_vectorOptions->BackgroundColorIndex());
}

// Hands out the brush made by the last rebuildBackgroundBrush; the colour looked up here goes to
// the trace alone.
QBrushPtr JubPresentation::GetChartBackgroundBrush() const {
    if (!m_colorTable) return QBrushPtr();
    if (m_vectorOptions && m_colorTable->Contains(m_vectorOptions->BackgroundColorIndex()))
        qCDebug(jubTrace) << "GetChartBackgroundBrush"
                          << m_colorTable->Color(m_vectorOptions->BackgroundColorIndex());
    return m_chartBackgroundBrush;
}

// Looks the name up by dictionary index in the point table and does not turn to the ENC
// definitions. No entry is 0 here, whereas the overload by name gives -1 when there is neither a
// table nor a definition.
UInt32 JubPresentation::GetSvgVectorSymbol(int symbolNameIndex) const {
    if (!m_vectorSymbolTables) return 0;
    const JubVectorSymbolTablePtr points = m_vectorSymbolTables->GetTable(JubVectorSymbolType_Point);
    return points ? points->GetSvgIndex((UInt32)symbolNameIndex) : 0;
}

int JubPresentation::encDefinitionIndex(const JubEncSvgDefinitionPtr& definitions,
                                        const QString& name) const {
    return definitions ? (int)definitions->GetIndex(name) : -1;
}

// Asks the theme's vector symbol table first and the ENC definitions second, and remembers the
// answer. The kind is part of the key because one name can stand for a point symbol and a pattern
// alike.
int JubPresentation::vectorOrEnc(JubVectorSymbolType kind, const QString& name,
                                 const JubEncSvgDefinitionPtr& definitions) const {
    const QPair<int, QString> key((int)kind, name);
    {
        // The lock is held for the cache alone and not during the search. Two threads may thus
        // search for the same name at once, and the later insert replaces the earlier one.
        std::lock_guard<std::mutex> lock(m_symbolIndexMutex);
        const auto it = m_symbolIndexes.constFind(key);
        if (it != m_symbolIndexes.constEnd()) return it.value();
    }
    int index = -1;
    // A kind the theme has no table of falls back to the ENC definitions.
    if (m_vectorSymbolTables && m_vectorSymbolTables->GetTable(kind)) {
        const UInt32 svg = m_vectorSymbolTables->GetSvgIndex(kind, name);
        // 0 means not found, and values above 0x7FFFFFFF would turn negative as an int: 0x80000000
        // would become -2147483648 and look like a miss.
        if (svg > 0 && svg <= 0x7FFFFFFF) index = (int)svg;
    }
    if (index < 0) index = encDefinitionIndex(definitions, name);
    std::lock_guard<std::mutex> lock(m_symbolIndexMutex);
    // Failed lookups are stored as well, which spares repeated searches for names the chart lacks.
    // They last until forgetSymbolIndexes runs.
    m_symbolIndexes.insert(key, index);
    return index;
}

int JubPresentation::GetSvgVectorSymbol(const QString& name) const {
    return vectorOrEnc(JubVectorSymbolType_Point, name, m_svgSymbolDefinitions);
}

int JubPresentation::GetSvgVectorLine(const QString& name) const {
    return vectorOrEnc(JubVectorSymbolType_Line, name, m_svgLinesDefinitions);
}

int JubPresentation::GetSvgVectorPattern(const QString& name) const {
    return vectorOrEnc(JubVectorSymbolType_Area, name, m_svgPatternDefinitions);
}

QString JubPresentation::GetSvgText(unsigned index) const {
    return m_dictionary ? m_dictionary->GetText((UInt32)index) : QString();
}

QByteArray JubPresentation::GetSvgBytes(unsigned index) const {
    return m_dictionary ? m_dictionary->GetBytes((UInt32)index) : QByteArray();
}

// ---- icons

QSet<QUuid> JubPresentation::GetAllIconTableUuids(JubFileSourcePtr) const {
    // The null uuid entered by the constructor is among the results, so the set is not empty even
    // for a chart without icon tables.
    QSet<QUuid> out;
    for (auto it = m_uuidToTheme.cbegin(); it != m_uuidToTheme.cend(); ++it) out.insert(it.key());
    return out;
}

// Loads a table on first use and keeps it until clearCaches. An unregistered uuid gives null,
// while a registered one whose block is missing or of another kind throws.
JubIconTablePtr JubPresentation::GetIconTable(const JubFileSourcePtr& source, const QUuid& uuid) {
    // A null entry counts as a miss. The line below leaves one behind when reading throws, and the
    // next call then tries again.
    if (const auto it = std::as_const(m_iconTables).find(uuid); it != m_iconTables.cend() && *it) return *it;
    JubIconTablePtr& entry = m_iconTables[uuid];
    if (!entry && m_uuidToTableOffset.contains(uuid)) {
        const JubBlockPtr block =
            source ? source->GetBlock(m_uuidToTableOffset.value(uuid), JubBlockId_ANY) : JubBlockPtr();
        if (!block || block->blockId() != JubBlockId_TextureMap)
            throw JubException(QStringLiteral("Uuid %1 texture block not found.").arg(uuid.toString()));
        const JubIconTablePtr table(new JubIconTable(block));
        // A uuid stored in the block is kept; a generated one differs from the uuid that was asked
        // for and is replaced by it.
        if (table->uuidWasGenerated()) table->setUuid(uuid);
        m_iconTables[uuid] = table;
        return table;
    }
    return entry;
}

TextureInfoStruct JubPresentation::GetIcon(const JubFileSourcePtr& source, const QUuid& uuid, int index) {
    const JubIconTablePtr table = GetIconTable(source, uuid);
    return table ? table->Icon(index) : TextureInfoStruct();
}

// -1 tells an unknown uuid apart from a table that has no icons.
int JubPresentation::GetIconCount(JubFileSourcePtr source, QUuid uuid) {
    const JubIconTablePtr table = GetIconTable(source, uuid);
    return table ? table->IconCount() : -1;
}

// Here too a null image in the cache counts as a miss, so a sheet that could not be decoded is
// tried again at the next call.
JubQImagePtr JubPresentation::GetIconTextureMap(JubFileSourcePtr source, QUuid uuid) {
    if (const JubQImagePtr cached = m_textureMaps.value(uuid)) return cached;
    if (!m_uuidToTableOffset.contains(uuid)) return JubQImagePtr();
    const JubBlockPtr block =
        source ? source->GetBlock(m_uuidToTableOffset.value(uuid), JubBlockId_ANY) : JubBlockPtr();
    if (!block || block->blockId() != JubBlockId_TextureMap)
        throw JubException(QStringLiteral("Uuid %1 texture block not found.").arg(uuid.toString()));
    const JubQImagePtr map = JubIconTable::GetIconTextureMap(block);
    m_textureMaps.insert(uuid, map);
    return map;
}

// Cuts one icon out of the sheet of its table and caches it by uuid and index. Table and sheet
// come through their own caches, so a run of icons from one table reads its blocks once for each.
JubQImagePtr JubPresentation::GetIconImage(const JubFileSourcePtr& source, const QUuid& uuid, int index) {
    {
        const auto inner = m_iconImages.constFind(uuid);
        if (inner != m_iconImages.constEnd()) {
            const auto hit = inner->constFind(index);
            if (hit != inner->constEnd() && hit.value()) return hit.value();
        }
    }
    // Holds the place with a null image, which the check above treats as a miss. If one of the
    // reads below throws, the entry does no more than lead to another attempt.
    m_iconImages[uuid].insert(index, JubQImagePtr());
    const JubIconTablePtr table = GetIconTable(source, uuid);
    const TextureInfoStruct icon = GetIcon(source, uuid, index);
    JubQImagePtr image;
    // An icon counts as missing when width and height are both 0; then the sheet is not even
    // loaded.
    if (icon.Width != 0 || icon.Height != 0) {
        const JubQImagePtr map = GetIconTextureMap(source, uuid);
        if (map) image = getIconImage(map, icon);
    }
    // Looked up again after the calls above, since a reference into the hash does not survive
    // every change to it.
    QHash<int, JubQImagePtr>& images = m_iconImages[uuid];
    // An icon without an image is stored as null and still counts towards the total. With 12 icons
    // in the table, the twelfth different index asked for releases the sheet.
    images.insert(index, image);
    // Once every icon was cut out, the sheet is no longer needed.
    if (table && images.size() >= table->IconCount()) m_textureMaps.remove(uuid);
    return image;
}

// Works on the current theme's table and sheet, without a source and without the cache, so each
// call cuts the icon out anew.
JubQImagePtr JubPresentation::GetIconImage(int index) const {
    if (!m_iconTable || !m_iconTextureMap) return JubQImagePtr();
    const TextureInfoStruct icon = m_iconTable->Icon(index);
    if (icon.Width == 0 && icon.Height == 0) return JubQImagePtr();
    return getIconImage(m_iconTextureMap, icon);
}

// An unregistered index throws, but a registered theme without an icon table gives the null uuid.
QUuid JubPresentation::getIconTableUuidByThemeNameIndex(JubFileSourcePtr, int themeNameIndex) {
    if (!m_indexToThemeName.contains(themeNameIndex))
        throw JubException(QStringLiteral("Theme index %1 not found").arg(themeNameIndex));
    return m_themeToUuid.value(m_indexToThemeName.value(themeNameIndex));
}

JubQImagePtr JubPresentation::getIconTextureMapByThemeNameIndex(JubFileSourcePtr source, int themeNameIndex) {
    if (!m_indexToThemeName.contains(themeNameIndex))
        throw JubException(QStringLiteral("Theme index %1 not found").arg(themeNameIndex));
    const QString name = m_indexToThemeName.value(themeNameIndex);
    // A known theme without icons gives an empty image, not a null pointer. Index -1 passes both
    // checks: it leads to the empty name, then to the null uuid and so to the first icon sheet of
    // the chart.
    if (!m_themeToUuid.contains(name)) return JubQImagePtr(new QImage);
    return GetIconTextureMap(source, m_themeToUuid.value(name));
}

void JubPresentation::createQueryIconTable(JubFileSourcePtr source) {
    if (!m_vectorOptions) {
        m_queryIconTable.reset();
        return;
    }
    const QString name = m_vectorOptions->QueryThemeName(m_dictionary);
    // If the query theme has no icon table, the table chosen earlier stays in place.
    if (m_themeToUuid.contains(name)) m_queryIconTable = GetIconTable(source, m_themeToUuid.value(name));
}

void JubPresentation::createQueryIconTable(JubFileSourcePtr source, QUuid uuid) {
    m_queryIconTable = GetIconTable(source, uuid);
}

// Chooses the table at the first request and reuses it afterwards. The null uuid means that no
// query table could be found.
QUuid JubPresentation::GetQueryIconTableUuid(JubFileSourcePtr source) {
    if (!m_queryIconTable) createQueryIconTable(source);
    return m_queryIconTable ? m_queryIconTable->uuid() : QUuid();
}

JubQImagePtr JubPresentation::GetQueryIconTextureMap(JubFileSourcePtr source) {
    if (!m_queryIconTable) createQueryIconTable(source);
    if (!m_vectorOptions) return JubQImagePtr();
    // The sheet is found by the theme's index, the table above by its name. An index that is not
    // registered throws.
    return getIconTextureMapByThemeNameIndex(source, (int)m_vectorOptions->QueryThemeNameIndex());
}

JubQImagePtr JubPresentation::GetQueryIconTextureMap(JubFileSourcePtr source, QUuid uuid) {
    // Replaces a query table of another uuid, so that the table and the returned sheet belong
    // together.
    if (!m_queryIconTable || m_queryIconTable->uuid() != uuid) m_queryIconTable = GetIconTable(source, uuid);
    return GetIconTextureMap(source, uuid);
}

// ---- glyphs and SVG icons

JubDynamicTextureMapPtr JubPresentation::GetTextureMappedCharacters(const QString& characters, int textStyle,
                                                                    double scaleFactor, QPenPtr foreground,
                                                                    QPenPtr outline) const {
    // The built-in style has no entry in the text definition table, so its font and pens must come
    // from elsewhere throughout this method.
    const bool builtIn = textStyle == BuiltInSoundingTextIndex;
    QFontPtr font;
    if (builtIn)
        font = builtInSoundingFont();
    else if (m_textDefinitionTable)
        font = m_textDefinitionTable->GetFont(textStyle, m_displayPixelsPerMeter);
    // Without a font the caller still gets an object, made from the characters alone, and not a
    // null pointer.
    if (!font) return JubDynamicTextureMapPtr(new JubDynamicTextureMap(characters));
    // Qt reports -1 here for a font sized in pixels; such a font is left unscaled.
    const int p = font->pointSize();
    if (p > 0) {
        const double scaled = (double)p * scaleFactor;
        // Fractions are cut off: 10 points at scale 1.25 give 12.5 and so 12. Results of 0 or
        // less, of 4096 or more, and NaN fall back to the original size. At scale 0.05 the cut
        // gives 0, which the next check turns away, so the font stays at 10.
        const int size = scaled > 0 && scaled < 4096 ? (int)scaled : p;
        if (size != p && size > 0) font->setPointSize(size);
    }
    // Built after the size is set, because font metrics describe the font as it was when they were
    // constructed.
    const QFontMetrics metrics(*font);
    if (builtIn) {
        QPenPtr pen(new QPen(foreground ? foreground->color() : builtInSoundingColour(), 0));
        return JubDynamicTextureMapPtr(new JubDynamicTextureMap(characters, *font, metrics, pen, outline));
    }
    // The definition table cannot be null at this point, as the font came from it. The caller's
    // pens lend their colours alone, and a style without an outline gets none even if an outline
    // is passed.
    const QPenPtr pen = m_textDefinitionTable->GetPen(textStyle, m_colorTable);
    if (foreground && pen) pen->setColor(foreground->color());
    const QPenPtr outlinePen = m_textDefinitionTable->GetOutlinePen(textStyle, m_colorTable);
    if (outline && outlinePen) outlinePen->setColor(outline->color());
    return JubDynamicTextureMapPtr(new JubDynamicTextureMap(characters, *font, metrics, pen, outlinePen));
}

// Passing null pens keeps the colours of the text style itself.
JubDynamicTextureMapPtr JubPresentation::GetTextureMappedDigits(int textStyle, double scaleFactor) const {
    return GetTextureMappedCharacters(QStringLiteral("0123456789"), textStyle, scaleFactor, QPenPtr(),
                                      QPenPtr());
}

QFontPtr JubPresentation::builtInSoundingFont() const {
    // The size of the S-52 text font at the display's resolution (96 dpi when unknown).
    JubTextDefinitionTable::builtInFonts();  // makes sure the family is known
    const int dotsPerMetre = m_displayPixelsPerMeter > 0 ? m_displayPixelsPerMeter : 3780;
    // At the default of 3780 dots per metre the product is about 13.3 and rounds to 13; twice the
    // resolution gives 27. The lower bound matters at very low resolutions: 100 gives 0.35, which
    // rounds to 0, and a font needs a size above 0.
    const long points = std::max(1L, std::min(1000L, lround(dotsPerMetre * 0.00035277758727788065 * 10)));
    return QFontPtr(new QFont("DejaVu Sans", (int)points, QFont::Normal, false));
}

// Tries the two colour names from left to right and ends with black if the chart's colours know
// neither. The theme in use thus decides the result.
QColor JubPresentation::builtInSoundingColour() const {
    QColor c;
    if (EncColour("SNDG2", c) || EncColour("CHBLK", c)) return c;
    return QColor(Qt::black);
}

JubSoundingTexturePtr JubPresentation::GetSoundingTexture(int textStyle, float scaleFactor,
                                                          QColor colour) const {
    // Handled first because this style is not in the definition table. An invalid QColor means
    // that the caller leaves the colour to the style.
    if (textStyle == BuiltInSoundingTextIndex) {
        const QPenPtr pen(new QPen(colour.isValid() ? colour : builtInSoundingColour(), 0));
        return JubSoundingTexturePtr(new JubSoundingTexture(const_cast<JubPresentation*>(this), textStyle,
                                                            scaleFactor, pen, QPenPtr()));
    }
    QPenPtr pen = m_textDefinitionTable ? m_textDefinitionTable->GetPen(textStyle, m_colorTable) : QPenPtr();
    const QPenPtr outline =
        m_textDefinitionTable ? m_textDefinitionTable->GetOutlinePen(textStyle, m_colorTable) : QPenPtr();
    // The colour replaces that of the main pen; the outline keeps the colour of the style.
    if (pen && colour.isValid()) pen->setColor(colour);
    // The pens are the texture's own copies, so there is no colour to hand back.
    return JubSoundingTexturePtr(new JubSoundingTexture(
        const_cast<JubPresentation*>(this), GetDepthSoundingTextIndex(), scaleFactor, pen, outline));
}

// The uuid stands for one combination of style, scale and colour: the same arguments give the same
// uuid until clearCaches empties both maps. After that a new random one is made, so an old uuid
// does not lead to a texture in new colours.
QUuid JubPresentation::GetSoundingTextureUuid(int textStyle, float scaleFactor, QColor colour) {
    // An invalid colour is stored as 0, which is also the value of fully transparent black. The
    // flag at the end keeps the two apart.
    const JubSoundingTextureKey key{textStyle, scaleFactor, colour.isValid() ? colour.rgba() : 0u,
                                    colour.isValid()};
    const auto it = m_soundingTextureUuidMap.constFind(key);
    if (it != m_soundingTextureUuidMap.constEnd()) return it.value();
    const QUuid uuid = QUuid::createUuid();
    // The texture is made before either map changes, so an exception does not leave a uuid without
    // a texture.
    m_soundingTextureMap.insert(uuid, GetSoundingTexture(textStyle, scaleFactor, colour));
    m_soundingTextureUuidMap.insert(key, uuid);
    return uuid;
}

// Uses the chart's sounding style with a fixed opaque orange-red. Since the colour is part of the
// key, these textures live beside the ordinary soundings of the same style and scale.
QUuid JubPresentation::GetHazardSoundingTextureUuid(float scaleFactor) {
    return GetSoundingTextureUuid(GetDepthSoundingTextIndex(), scaleFactor, QColor(255, 64, 0, 255));
}

QByteArray JubPresentation::svgDocument(unsigned entry) const {
    return m_dictionary ? m_dictionary->Lookup((Int32)entry).toLocal8Bit() : QByteArray();
}

// The index may be the number of an ENC symbol or a dictionary entry that holds the SVG itself,
// and the flags decide which reading is tried first. Trimmed without offset starts with the
// dictionary entry and is not cached; the other combinations start with the symbol and are.
JubQImagePtr JubPresentation::GetIconImageFromSvg(unsigned index, float scaleFactor, bool trimmed,
                                                  bool offset) {
    const QRectF section(0, 0, 1, 1), shift(0, 0, 0, 0);
    // Writes entry on success alone, so after a failure the caller still has its original index.
    // Exceptions are turned into false because an index that is no ENC symbol is an ordinary case
    // here.
    auto symbolSvg = [&](unsigned& entry) {
        try {
            if (!m_svgSymbolDefinitions) throw JubException("SVG symbol not found");
            const EncSvgSymbolStruct r = m_svgSymbolDefinitions->GetSymbolStruct(index);
            if (r.SvgIndex == 0xFFFFFFFFu) throw JubException("SVG symbol not found");
            entry = r.SvgIndex;
            return true;
        } catch (const JubException&) {
            qDebug() << "GetIconImageFromSvg::" << index << "not in enc svg symbols";
            return false;
        }
    };
    if (!trimmed || offset) {
        // The scale enters the key as its bits, and every NaN is mapped to one pattern. Compared
        // as floats, NaN is unequal to itself, so such a key would not be found again.
        quint32 bits = 0x7FC00000u;
        if (!qIsNaN(scaleFactor)) memcpy(&bits, &scaleFactor, sizeof bits);
        const JubSvgIconKey key{index, bits, trimmed, offset};
        if (const JubQImagePtr cached = m_svgIconImages.value(key)) return cached;
        // If the definition of symbol 5 has SvgIndex 210, entry 210 is drawn; if there is no such
        // symbol, entry 5 itself is.
        unsigned entry = index;
        if (!symbolSvg(entry)) entry = index;
        const JubQImagePtr image =
            JubSvgRenderer::RenderSvg(svgDocument(entry), scaleFactor, trimmed, offset, section, shift);
        m_svgIconImages.insert(key, image);
        return image;
    }
    JubQImagePtr image =
        JubSvgRenderer::RenderSvg(svgDocument(index), scaleFactor, true, false, section, shift);
    // A null or empty image means that the entry held nothing drawable, and the index is then read
    // as an ENC symbol number.
    if (image && !image->isNull()) return image;
    unsigned entry = index;
    if (!symbolSvg(entry)) return JubQImagePtr();
    return JubSvgRenderer::RenderSvg(svgDocument(entry), scaleFactor, true, false, section, shift);
}

}  // namespace JubLib
