// What the chart engine reads from a chart's dictionaries and stored records:
//   chart_dump dict FILE [--block ID] [--lang L] [INDEX...]
//       the dictionary the file source selects for block ID (default 3) and language L (a number,
//       or Unknown, English, Any; default English): its language, count and entries (all, or
//       those given), as text, or as hex where an entry holds a NUL byte or is not UTF-8
//   chart_dump records FILE
//       every presentation, information and embedded-files block: each record with its fields
//       and predicates named, dictionary indexes with their texts, the enumerations with the
//       text of every value, and the layer records walked by their coverage maps as the engine
//       walks them
// Exit status 1 when the file cannot be read as asked or a block does not decode.

#include "chart_dump_records.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtCore/QStringDecoder>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chartengine/files/jub_enum_collection.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_info_structs.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/files/jub_symbol_structs.h"
#include "chartengine/tiles/jub_tile_map.h"

using namespace JubLib;

namespace {

// Names the three values the engine's enumeration distinguishes here; any further number prints as
// "other" next to its value, so nothing is lost in the output.
const char* languageName(unsigned language) {
    switch (language) {
        case DictionaryLanguage_Unknown:
            return "Unknown";
        case DictionaryLanguage_English:
            return "English";
        case DictionaryLanguage_Any:
            return "Any";
        default:
            return "other";
    }
}

// Tries the names first, ignoring case, and then a number. On failure *out is left as it was, so
// the caller's default survives.
bool parseLanguage(const char* text, DictionaryLanguage* out) {
    const struct {
        const char* name;
        DictionaryLanguage value;
    } names[] = {{"Unknown", DictionaryLanguage_Unknown},
                 {"English", DictionaryLanguage_English},
                 {"Any", DictionaryLanguage_Any}};
    for (const auto& n : names) {
        if (strcasecmp(text, n.name) == 0) {
            *out = n.value;
            return true;
        }
    }
    char* end = nullptr;
    const long v = strtol(text, &end, 0);
    // Refuses an empty word, trailing characters and values outside 16 bits. Base 0 accepts
    // prefixes: "0x10" is 16 and "010" is 8, while "12a" fails because end stops at the a.
    if (!*text || *end || v < 0 || v > 0xFFFF) return false;
    *out = (DictionaryLanguage)v;
    return true;
}

// Text when the entry is UTF-8 without NUL bytes, else hex; long entries are cut for the screen.
std::string entryText(const QByteArray& bytes) {
    const qsizetype shown = std::min<qsizetype>(bytes.size(), 96);
    // Stateless makes the decoder report a sequence cut off at the end of the entry as an error.
    // With state kept, it would wait for more bytes and the entry could pass as text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens at this assignment, so hasError() has an answer from here on and must
    // not be asked earlier.
    const QString text = utf8(bytes);
    std::string out;
    // A NUL byte is legal UTF-8 and would pass the decoder, so it needs its own test. The two
    // limits differ in kind: text is cut after 80 characters, hex after 96 bytes, and each form
    // marks the cut.
    if (!bytes.contains('\0') && !utf8.hasError()) {
        out = "\"" + text.left(80).toStdString() + "\"";
        if (text.size() > 80) out += "... (" + std::to_string(text.size()) + " characters)";
    } else {
        out = "hex " + bytes.left(shown).toHex(' ').toStdString();
        if (shown < bytes.size()) out += " ...";
    }
    return out;
}

int usageDict() {
    fprintf(stderr, "usage: chart_dump dict FILE [--block ID] [--lang Unknown|English|Any|N] [INDEX...]\n");
    return 2;
}

}  // namespace

// Parses the whole command line before it touches the file, so a usage error gives 2 and an
// invalid chart file gives 1. Options and indexes may come in any order after FILE; when an option
// is repeated, the last value counts.
int chartDumpDict(int argc, char** argv) {
    if (argc < 1) return usageDict();
    const QString path = QString::fromLocal8Bit(argv[0]);
    unsigned long blockId = JubBlockId_Dictionary;
    DictionaryLanguage language = DictionaryLanguage_English;
    std::vector<long> indexes;
    for (int i = 1; i < argc; i++) {
        char* end = nullptr;
        if (strcmp(argv[i], "--block") == 0 && i + 1 < argc) {
            blockId = strtoul(argv[++i], &end, 0);
            // Keeps the block id within 16 bits, so the UInt16 cast for getChainOffset below
            // cannot change it. A value such as 65537 would otherwise turn into block 1.
            if (*end || blockId > 0xFFFF) return usageDict();
        } else if (strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            if (!parseLanguage(argv[++i], &language)) return usageDict();
        } else {
            // Everything that is not a complete option has to be a number. This also catches a
            // final "--block" or "--lang" without a value: it does not parse as an index and ends
            // in usage.
            const long index = strtol(argv[i], &end, 0);
            if (!*argv[i] || *end) return usageDict();
            indexes.push_back(index);
        }
    }
    if (!JubFileSourceFile::IsValid(path)) {
        fprintf(stderr, "chart_dump: %s is not a valid chart file\n", argv[0]);
        return 1;
    }
    JubFileSourceFilePtr source = JubFileSourceFile::Create(path);
    JubFileHeaderStruct header;
    source->GetFileHeader(&header, (int)JubFileHeaderSize);
    // The header decides which chain holds the block id, so --block picks both the chain to search
    // and the kind of dictionary to look for in it.
    const Int64 chain = header.getChainOffset((UInt16)blockId);
    JubDictionaryPtr dictionary = source->GetDictionary(chain, (JubBlockId)blockId, language);
    printf("block     %lu in the chain at %lld\n", blockId, (long long)chain);
    printf("asked     %u %s\n", (unsigned)language, languageName(language));
    printf("language  %u %s\n", (unsigned)dictionary->Language(), languageName(dictionary->Language()));
    printf("count     %d\n", dictionary->Count());
    // Without indexes on the command line the list is filled with all of them, 0 to Count() - 1,
    // so one loop serves both cases. Given indexes keep their order and may repeat.
    if (indexes.empty()) {
        for (Int32 i = 0; i < dictionary->Count(); i++) indexes.push_back(i);
    }
    for (long index : indexes) {
        const QByteArray bytes = dictionary->GetBytes((Int32)index);
        // Null and empty are different answers: a null array prints "(none)", while an entry of
        // length 0 prints as 0 bytes with empty quotes.
        if (bytes.isNull()) {
            printf("  %6ld  (none)\n", index);
        } else {
            printf("  %6ld  %7lld bytes  %s\n", index, (long long)bytes.size(), entryText(bytes).c_str());
        }
    }
    return 0;
}

namespace {

// The dictionaries the records refer to: the text dictionary, the ENC dictionary and the layer
// dictionary, whichever the chart has.
struct Texts {
    JubDictionaryPtr text, enc, layer;

    // Shows an index with what it refers to, and never drops the number itself. Depending on the
    // case, 12 comes out as 12 followed by its quoted text, as "12 (no entry)", or as plain 12
    // when the chart lacks that dictionary.
    static std::string of(const JubDictionaryPtr& d, Int64 index) {
        std::string s = std::to_string(index);
        // The parameter is 64 bits wide so that an unsigned 32-bit field with all bits set arrives
        // as 4294967295 and a signed one as -1. Both are shown as no reference, before the cast to
        // Int32 below.
        if (index < 0 || index == 0xFFFFFFFFLL) return s + " (none)";
        if (!d) return s;
        const QString t = d->Lookup((Int32)index);
        return t.isNull() ? s + " (no entry)" : s + " \"" + t.left(60).toStdString() + "\"";
    }
};

void field(const char* name, const std::string& value) {
    printf("      %-28s %s\n", name, value.c_str());
}
// Integer fields of all widths and signs end up in this overload, and strings in the one above.
void field(const char* name, long long value) {
    field(name, std::to_string(value));
}
void fieldf(const char* name, double value) {
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    field(name, text);
}
// Kept apart from field() for a similar reason, as a bool would print there as 0 or 1. The names
// passed in end in "()", which sets computed answers apart from stored fields.
void predicate(const char* name, bool value) {
    field(name, value ? "true" : "false");
}

// The stored value counts ten-thousandths of a metre, so 25000 prints as "25000 (2.5000 m)". The
// invalid marker is tested first, or it would be divided like a depth.
std::string depth(const JubDepthStruct& d) {
    if (d.Value == JubDepthInvalid) return "invalid";
    char text[48];
    snprintf(text, sizeof text, "%d (%.4f m)", d.Value, d.Value / 10000.0);
    return text;
}

// Records of a fixed stored size one after another from the buffer's position to the payload's end.
bool each(const JubQBufferPtr& buffer, Int64 size, const char* what, const std::function<void(int)>& fn) {
    // A size of 0 would leave the position where it is and the loop below would not end. Such a
    // table is reported as having no records, which does not count as an error.
    if (size <= 0) {
        printf("    no %s (stored size %lld)\n", what, (long long)size);
        return true;
    }
    // Runs while a whole record still fits. With 30 bytes left and a size of 12, records start at
    // 0 and 12, and the last 6 bytes are not read.
    for (int i = 0; buffer->size() - buffer->pos() >= size; i++) {
        const qint64 at = buffer->pos();
        printf("    %s %d\n", what, i);
        fn(i);
        // The next record is found from the start of this one and the stored size, not from where
        // fn stopped reading. Records longer than the fields known here therefore stay aligned.
        buffer->seek(at + size);
    }
    return true;
}

// The usual shape of a decoder: read the block header, move to the first record, then let each()
// step through the table while the lambda prints one record. Here both the start of the records
// and their size come from the stored header.
void textDefinitions(const JubQBufferPtr& b, const Texts& t) {
    const JubTextDefinitionBlockHeaderStruct h(b);
    field("HeaderSize", h.HeaderSize);
    field("ThemeNameIndex", Texts::of(t.text, h.ThemeNameIndex));
    field("TextDefinitionSize", h.TextDefinitionSize);
    b->seek(h.HeaderSize);
    each(b, h.TextDefinitionSize, "text definition", [&](int) {
        // The stored size is passed to the record as well as to each(), so both work with the same
        // length.
        const JubTextDefinitionStruct d(b, h.TextDefinitionSize);
        field("QuilletFont", d.QuilletFont);
        field("ColorIndex", d.ColorIndex);
        field("BackgroundColorIndex", d.BackgroundColorIndex);
        field("BackgroundOutlineColorIndex", d.BackgroundOutlineColorIndex);
        field("OutlineColorIndex", d.OutlineColorIndex);
        field("OutlineThickness", d.OutlineThickness);
        field("Background", d.Background);
        field("BackgroundPadding", d.BackgroundPadding);
        field("BackgroundOutlineThickness", d.BackgroundOutlineThickness);
        field("BackgroundTransparency", d.BackgroundTransparency);
        field("TextType", d.TextType);
        field("TextJustification", d.TextJustification);
        field("UpperCase", d.UpperCase);
        field("HorizontalOffset", d.HorizontalOffset);
        field("VerticalOffset", d.VerticalOffset);
        field("MinLevel", d.MinLevel);
        field("MaxLevel", d.MaxLevel);
        field("BrevanFontSize", d.BrevanFontSize);
        field("FontSpacing", d.FontSpacing);
        field("FontStyle", d.FontStyle);
    });
}

// Shared start of the point, line and area tables. It prints the two sizes and leaves the buffer
// at byte 8, where each() begins with the first record. Unlike the text definitions, the start is
// fixed and the HeaderSize field is just shown.
template <typename Header>
Header definitionHeader(const JubQBufferPtr& b) {
    const Header h(b, 8);
    field("HeaderSize", h.HeaderSize);
    field("DefinitionSize", h.DefinitionSize);
    b->seek(8);
    return h;
}

// Prints the raw fields first and the engine's own predicates after them, so the stored value and
// the meaning the engine gives it can be compared in one record. The line and area tables follow
// the same pattern.
void pointDefinitions(const JubQBufferPtr& b, const Texts& t) {
    const auto h = definitionHeader<JubPointDefinitionBlockHeaderStruct>(b);
    each(b, h.DefinitionSize, "point definition", [&](int) {
        const JubPointDefinitionStruct d(b, h.DefinitionSize);
        field("TextIndex", d.TextIndex);
        field("IconIndex", d.IconIndex);
        // Flags is shown in hex because the predicates below are easier to check against single
        // bits; cast to uint, a negative value prints as its bit pattern.
        field("Flags", "0x" + QString::number((uint)d.Flags, 16).toStdString());
        field("DisplayNameIndex", Texts::of(t.text, d.DisplayNameIndex));
        field("VectorSymbolNameIndex", Texts::of(t.text, d.VectorSymbolNameIndex));
        predicate("LinkTextAndIcon()", d.LinkTextAndIcon());
        predicate("HasText()", d.HasText());
        predicate("HasIcon()", d.HasIcon());
        predicate("HasSvgIcon()", d.HasSvgIcon());
        predicate("HasDisplayName()", d.HasDisplayName());
        predicate("HasVectorSymbolNameIndex()", d.HasVectorSymbolNameIndex());
        predicate("isOrientationScreenUp()", d.isOrientationScreenUp());
        predicate("isOrientationNorthUp()", d.isOrientationNorthUp());
        predicate("isOrientationDirectionUp()", d.isOrientationDirectionUp());
    });
}

void lineDefinitions(const JubQBufferPtr& b, const Texts& t) {
    const auto h = definitionHeader<JubLineDefinitionBlockHeaderStruct>(b);
    each(b, h.DefinitionSize, "line definition", [&](int) {
        const JubLineDefinitionStruct d(b, h.DefinitionSize);
        field("TextIndex", d.TextIndex);
        field("ColorIndex", d.ColorIndex);
        field("Thickness", d.Thickness);
        field("BackgroundColorIndex", d.BackgroundColorIndex);
        field("BackgroundThickness", d.BackgroundThickness);
        field("LinePatternIndex", d.LinePatternIndex);
        field("Flags", d.Flags);
        field("BackgroundPatternIndex", d.BackgroundPatternIndex);
        field("NativeLevel", d.NativeLevel);
        field("DisplayNameIndex", Texts::of(t.text, d.DisplayNameIndex));
        field("VectorPatternNameIndex", Texts::of(t.text, d.VectorPatternNameIndex));
        field("NameIndex", Texts::of(t.text, d.NameIndex));
        predicate("HasForeground()", d.HasForeground());
        predicate("HasBackground()", d.HasBackground());
        predicate("HasText()", d.HasText());
        predicate("HasLinePattern()", d.HasLinePattern());
        predicate("HasDisplayName()", d.HasDisplayName());
        predicate("HasNativeLevel()", d.HasNativeLevel());
        predicate("HasVectorPatternIndex()", d.HasVectorPatternIndex());
        predicate("HasName()", d.HasName());
    });
}

void areaDefinitions(const JubQBufferPtr& b, const Texts& t) {
    const auto h = definitionHeader<JubAreaDefinitionBlockHeaderStruct>(b);
    each(b, h.DefinitionSize, "area definition", [&](int) {
        const JubAreaDefinitionStruct d(b, h.DefinitionSize);
        field("TextIndex", d.TextIndex);
        field("ColorIndex", d.ColorIndex);
        field("DisplayNameIndex", Texts::of(t.text, d.DisplayNameIndex));
        predicate("HasText()", d.HasText());
        predicate("HasDisplayName()", d.HasDisplayName());
    });
}

// A block with a single record: after the header the options are read once from byte 8, without
// each().
void vectorOptions(const JubQBufferPtr& b, const Texts& t) {
    const VectorOptionsBlockHeaderStruct h(b, 8);
    field("HeaderSize", h.HeaderSize);
    field("VectorOptionsSize", h.VectorOptionsSize);
    b->seek(8);
    const JubVectorOptionsStruct o(b, h.VectorOptionsSize);
    field("BackgroundColorIndex", o.BackgroundColorIndex);
    field("SoundingRadius", o.SoundingRadius);
    field("QueryThemeName", Texts::of(t.text, o.QueryThemeName));
    field("SoundingTextIndex", o.SoundingTextIndex);
    field("DefaultTextIndex", o.DefaultTextIndex);
}

void textureMap(const JubQBufferPtr& b, const Texts& t) {
    const TextureMapHeaderStruct h(b, 8);
    field("ThemeNameIndex", Texts::of(t.text, h.ThemeNameIndex));
    field("IconCount", h.IconCount);
    // Two limits apply, the stored count and the bytes that are left. A header that claims 100
    // icons in front of room for 3 prints 3 and stops.
    for (int i = 0; i < h.IconCount && b->size() - b->pos() >= (qint64)sizeof(TextureInfoStruct); i++) {
        const TextureInfoStruct info(b);
        printf("    icon %d: origin %d,%d size %dx%d delta %g,%g\n", i, info.OriginX, info.OriginY,
               info.Width, info.Height, info.DeltaX, info.DeltaY);
    }
}

// These records differ in length and have no count: each is a header followed by PatternSize bytes
// of lengths, and the walk ends at the end of the buffer. The start of each record is kept in at,
// and all seeks are made relative to it.
void linePatterns(const JubQBufferPtr& b, const Texts&) {
    for (int i = 0; b->pos() < b->size(); i++) {
        const qint64 at = b->pos();
        char size = 0;
        // The first byte of a record is its header's own size, which the header's constructor
        // needs. It is peeked, not read, so the constructor still starts at the beginning of the
        // record.
        if (!b->peek(&size, 1)) break;
        const JubLinePatternDefinitionHeaderStruct h(b, (byte)size);
        printf("    line pattern %d\n", i);
        field("HeaderSize", h.HeaderSize);
        field("Type", h.Type);
        field("Flags", h.Flags);
        field("PatternSize", h.PatternSize);
        predicate("IsDashed()", h.IsDashed());
        predicate("IsSolid()", h.IsSolid());
        // Either value could keep the walk on the same record or move it backwards, so the block
        // ends here after the fields were shown.
        if (h.HeaderSize == 0 || h.PatternSize < 0) break;
        b->seek(at + h.HeaderSize);
        std::string lengths;
        // Lengths take 4 bytes each and must fit both the pattern and the buffer. A PatternSize of
        // 10 yields two, at 0 and 4; the seek after the loop still skips all 10 bytes.
        for (int k = 0; k + 4 <= h.PatternSize && b->pos() + 4 <= b->size(); k += 4) {
            char text[24];
            snprintf(text, sizeof text, "%s%g", lengths.empty() ? "" : " ",
                     JubLinePatternDefinitionStruct(b).PatternLength);
            lengths += text;
        }
        field("PatternLength", lengths.empty() ? "(none)" : lengths);
        // A pattern that claims to reach beyond the buffer makes the seek fail, and there is no
        // position from which another record could be read.
        if (!b->seek(at + h.HeaderSize + h.PatternSize)) break;
    }
}

// Both indexes of a record are looked up in the text dictionary, so the symbol's name and its SVG
// entry appear side by side.
void vectorSymbols(const JubQBufferPtr& b, const Texts& t) {
    const JubVectorSymbolTableHeaderStruct h(b);
    field("HeaderSize", h.HeaderSize);
    field("ThemeNameIndex", Texts::of(t.text, h.ThemeNameIndex));
    field("RecordSize", h.RecordSize);
    field("VectorSymbolType", h.VectorSymbolType);
    b->seek(h.HeaderSize);
    each(b, h.RecordSize, "vector symbol", [&](int) {
        const JubVectorSymbolRecordStruct r(b, h.RecordSize);
        field("NameIndex", Texts::of(t.text, r.NameIndex));
        field("SvgIndex", Texts::of(t.text, r.SvgIndex));
    });
}

// Two nested tables, each set being directly followed by its intervals. Three stored sizes steer
// the walk: with a set header of 20 bytes, intervals of 12 and a Count of 3, the next set starts
// 56 bytes after this one.
void contourIntervals(const JubQBufferPtr& b, const Texts&) {
    const JubContourIntervalSetCollectionHeaderStruct h(b);
    field("JubContourIntervalSetCollectionHeaderSize", h.JubContourIntervalSetCollectionHeaderSize);
    field("JubContourIntervalSetHeaderSize", h.JubContourIntervalSetHeaderSize);
    field("JubIntervalSize", h.JubIntervalSize);
    field("Count", h.Count);
    b->seek(h.JubContourIntervalSetCollectionHeaderSize);
    // Records of stored size 0 would not move the position: a damaged count must not print 2^31 times.
    for (int i = 0; i < h.Count && b->pos() < b->size(); i++) {
        const qint64 at = b->pos();
        const JubContourIntervalSetHeaderStruct s(b, h.JubContourIntervalSetHeaderSize);
        printf("    interval set %d\n", i);
        field("Units", std::to_string(s.Units) + (s.Units == 0   ? " Feet"
                                                  : s.Units == 1 ? " Meters"
                                                                 : " Fathoms"));
        field("MinLevel", s.MinLevel);
        field("MaxLevel", s.MaxLevel);
        field("ShallowDepth", depth(s.ShallowDepth));
        field("Count", s.Count);
        b->seek(at + h.JubContourIntervalSetHeaderSize);
        // Tells a set with a count but no interval size apart from a set that has no intervals;
        // the loop below skips both.
        if (s.Count > 0 && h.JubIntervalSize <= 0)
            printf("      no intervals (stored size %d)\n", h.JubIntervalSize);
        for (int k = 0; k < s.Count && h.JubIntervalSize > 0 && b->pos() < b->size(); k++) {
            const qint64 from = b->pos();
            const JubContourIntervalStruct c(b, h.JubIntervalSize);
            printf("      interval %d: MinDepth %s MaxDepth %s Interval %s\n", k, depth(c.MinDepth).c_str(),
                   depth(c.MaxDepth).c_str(), depth(c.Interval).c_str());
            // Steps by the stored size from the interval's own start, so the next one is found
            // even if the struct read fewer bytes.
            b->seek(from + h.JubIntervalSize);
        }
        // Last check of progress: if neither the set header nor its intervals moved the position,
        // the following pass would read the same bytes again.
        if (b->pos() <= at) {
            printf("    interval sets end: stored size %d does not move on\n",
                   h.JubContourIntervalSetHeaderSize);
            break;
        }
    }
}

// Serves three block ids that share one layout. There is no seek after the header: the records
// start where its constructor stopped reading, and they use the struct's size because the block is
// not asked for one. Names resolve in the ENC dictionary, not in the text dictionary.
void svgTable(const JubQBufferPtr& b, const Texts& t) {
    const EncSvgSymbolTableStruct h(b);
    field("HeaderSize", h.HeaderSize);
    field("EncColorPalette", h.EncColorPalette);
    each(b, sizeof(EncSvgSymbolStruct), "ENC SVG symbol", [&](int) {
        const EncSvgSymbolStruct s(b);
        field("NameIndex", Texts::of(t.enc, s.NameIndex));
        field("SvgIndex", Texts::of(t.enc, s.SvgIndex));
        field("Flags", s.Flags);
        fieldf("ScaleFactor", s.ScaleFactor);
        field("Pivot", std::to_string(s.PivotX) + "," + std::to_string(s.PivotY));
        field("BoundingBox", std::to_string(s.BoundingBoxX) + "," + std::to_string(s.BoundingBoxY) + " " +
                                 std::to_string(s.BoundingBoxWidth) + "x" +
                                 std::to_string(s.BoundingBoxHeight));
        field("SpacingDistance",
              std::to_string(s.MinimumSpacingDistance) + " to " + std::to_string(s.MaximumSpacingDistance));
    });
}

void marinerSettings(const JubQBufferPtr& b, const Texts&) {
    const EncMarinerSettingsStruct m(b);
    field("DataSize", m.DataSize);
    field("Flags", m.Flags);
    fieldf("SAFETY_DEPTH", m.SAFETY_DEPTH);
    fieldf("SHALLOW_CONTOUR", m.SHALLOW_CONTOUR);
    fieldf("SAFETY_CONTOUR", m.SAFETY_CONTOUR);
    fieldf("DEEP_CONTOUR", m.DEEP_CONTOUR);
    fieldf("DISTANCE_TAGS", m.DISTANCE_TAGS);
    fieldf("TIME_TAGS", m.TIME_TAGS);
    fieldf("LightsNominalRange", m.LightsNominalRange);
}

// Records as the engine walks them: each stored header, then its coverage map, whose last node
// ends the record; TileCoverageSize is shown but not trusted.
void layers(const JubQBufferPtr& b, const Texts& t) {
    for (int i = 0; b->pos() < b->size(); i++) {
        // Remembered so that the end of the pass can tell whether the record consumed anything.
        const qint64 at = b->pos();
        JubLayerInfoHeader h;
        const bool read = h.Read(b);
        printf("    layer %d\n", i);
        if (!read) {
            printf("      the header does not read\n");
            // Leaves the whole block, since without a readable header the start of the next layer
            // is unknown. chartDumpRecords catches it, prints the message, sets status 1 and goes
            // on with the next block.
            throw JubException("Error reading layer info header");
        }
        field("HeaderSize", h.HeaderSize);
        field("LayerType", h.LayerType);
        field("Revision", h.Revision);
        field("Flags", "0x" + QString::number(h.Flags, 16).toStdString());
        field("UUID", QByteArray(reinterpret_cast<const char*>(h.UUID.data), 16).toHex(' ').toStdString());
        field("LayerIdIndex", Texts::of(t.layer, h.LayerIdIndex));
        field("LayerVersionIndex", Texts::of(t.layer, h.LayerVersionIndex));
        field("NameIndex", Texts::of(t.layer, h.NameIndex));
        field("DescriptionIndex", Texts::of(t.layer, h.DescriptionIndex));
        fieldf("ZOrder", h.ZOrder);
        field("TileCoverageSize", h.TileCoverageSize);
        field("LayerZOrders", h.LayerZOrders);
        field("ZoomRange", std::to_string(h.ZoomRangeMin) + " to " + std::to_string(h.ZoomRangeMax));
        field("DefaultZOrderNameIndex", Texts::of(t.layer, h.DefaultZOrderNameIndex));
        // The stored size decides here just whether a map follows. How long the map is comes from
        // reading it.
        if (h.TileCoverageSize > 0) {
            const qint64 start = b->pos();
            // Building the map moves the buffer past its last node, so the distance from start is
            // the real length and the position is right for the next layer header.
            const JubTileMap map(b, (int)start);
            const qint64 stored = b->pos() - start;
            // The full nodes, the covered blocks, in pre-order.
            std::string cells;
            int count = 0;
            std::function<void(const JubTileNode&, int, int, int)> walk = [&](const JubTileNode& node, int x,
                                                                              int y, int level) {
                // The count goes up for each full node, but just the first 16 are written out. It
                // must stay behind IsFull(), or empty nodes would be counted as well.
                if (node.IsFull() && ++count <= 16)
                    cells += " " + std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(level);
                // Child c halves the tile: bit 0 selects the column and bit 1 the row. From 1,0 at
                // level 1, child 3 becomes 3,1 at level 2. Missing children are null and are
                // skipped.
                for (int c = 0; c < 4; c++)
                    if (node.m_children[c])
                        walk(*node.m_children[c], 2 * x + (c & 1), 2 * y + (c >> 1), level + 1);
            };
            if (map.root()) walk(*map.root(), 0, 0, 0);
            field("TileCoverage", "depth " + std::to_string(map.depth()) + ", " +
                                      std::to_string(map.CountNodes()) + " nodes in " +
                                      std::to_string(stored) + " bytes" +
                                      (stored != h.TileCoverageSize ? " (not TileCoverageSize)" : "") +
                                      (count ? ", full:" + cells + (count > 16 ? " ..." : "") : ""));
        }
        // A record that reads nothing would be read again for ever.
        if (b->pos() <= at) break;
    }
}

// The layout of an entry is not interpreted; its bytes are printed as hex. The entry size is
// tested for being positive because reads of 0 bytes would not advance, and a last entry cut off
// by the end of the buffer prints shorter.
void zOrders(const JubQBufferPtr& b, const Texts&) {
    const JubLayerZOrderHeaderStruct h(b);
    field("JubLayerZOrderHeaderSize", h.JubLayerZOrderHeaderSize);
    field("JubLayerZOrderEntrySize", h.JubLayerZOrderEntrySize);
    field("Count", h.Count);
    b->seek(h.JubLayerZOrderHeaderSize);
    for (int i = 0; i < h.Count && h.JubLayerZOrderEntrySize > 0 && b->pos() < b->size(); i++)
        printf("    entry %d: %s\n", i, b->read(h.JubLayerZOrderEntrySize).toHex(' ').constData());
}

// Shows the header alone; the index and the two dictionaries are given by their start values and
// are not followed.
void embeddedFiles(const JubQBufferPtr& b, const Texts&) {
    const JubEmbeddedFilesHeaderStruct h(b);
    field("HeaderSize", h.HeaderSize);
    field("Language", std::to_string(h.Language) + " " + languageName(h.Language));
    field("ColorPaletteId", h.ColorPaletteId);
    field("Count", h.Count);
    field("IndexStart", h.IndexStart);
    field("FileNameDictionaryStart", h.FileNameDictionaryStart);
    field("ContentDictionaryStart", h.ContentDictionaryStart);
}

// Reads the block as a dictionary from its first byte to its end and reports language and count.
// The entries themselves can be listed with the dict command.
void dictionaryBlock(const JubQBufferPtr& b, const Texts&) {
    JubDictionaryReader d(b, 0, b->size());
    field("Language", std::to_string(d.Language()) + " " + languageName(d.Language()));
    field("Count", d.Count());
}

// Ties a block id to the name printed for it and to the function that decodes it. All decoders
// share this signature, which is why some take a Texts they do not use.
struct Decoder {
    UInt16 id;
    const char* name;
    void (*decode)(const JubQBufferPtr&, const Texts&);
};
// To support another block, add a row; ids must stay distinct, as the search in chartDumpRecords
// keeps the last match. Blocks with the same layout share a function, such as 785 to 787. An id
// without a row is still listed, as "(not decoded)".
const Decoder kDecoders[] = {
    {769, "TextureMap", textureMap},
    {771, "PointDefinitions", pointDefinitions},
    {772, "LineDefinitions", lineDefinitions},
    {773, "AreaDefinitions", areaDefinitions},
    {774, "VectorOptions", vectorOptions},
    {776, "TextDefinitions", textDefinitions},
    {777, "LinePatterns", linePatterns},
    {779, "VectorSymbolTable", vectorSymbols},
    {781, "ContourIntervals", contourIntervals},
    {785, "EncSvgSymbols", svgTable},
    {786, "EncSvgLines", svgTable},
    {787, "EncSvgPatterns", svgTable},
    {792, "EncMarinerSettings", marinerSettings},
    {1027, "LayerInfo", layers},
    {1028, "LayerInfoDictionary", dictionaryBlock},
    {1030, "LayerZOrders", zOrders},
    {1792, "EncPicrepFiles", embeddedFiles},
    {1793, "EmbeddedFileTestBlock", embeddedFiles},
};

// Stands outside the decoder table because JubEnumCollection is built from the block itself and a
// dictionary, while a table entry receives just the buffer.
void enums(const JubBlockPtr& block, const Texts& t) {
    // A chart without an ENC dictionary falls back to the text dictionary for the value texts.
    JubEnumCollection c(block, t.enc ? t.enc : t.text);
    const QList<int> keys = c.Keys();
    printf("    %lld enumerations with values\n", (long long)keys.size());
    for (int key : keys) {
        const JubEnum e = c.GetEnum(key);
        printf("    enumeration %d: %s, %s, %d values\n", key,
               Texts::of(t.enc, e.NameDictionaryIndex()).c_str(),
               Texts::of(t.enc, e.DescriptionDictionaryIndex()).c_str(), e.Count());
        for (int v = 0; v < e.Count(); v++) {
            const QString text = e.GetText(v);
            // Values run from 0 to Count() - 1 and may have gaps. Those without a text are left
            // out, so fewer lines than the announced count can appear.
            if (!text.isNull()) printf("      %4d  %s\n", v, text.toStdString().c_str());
        }
    }
}

// Turns a dictionary that cannot be loaded into a null pointer. Texts::of accepts null and prints
// the bare index, so a missing dictionary does not change the exit status.
JubDictionaryPtr optionalDictionary(JubFileSourceFile& s, Int64 offset, JubBlockId id) {
    try {
        return s.GetDictionary(offset, id, DictionaryLanguage_English);
    } catch (const JubException&) {
        return JubDictionaryPtr();
    }
}

}  // namespace

// Loads the dictionaries first, since the decoders need them for their texts, and then walks up to
// three chains of blocks. Errors are printed where they occur in the listing, and status remembers
// that there was one.
int chartDumpRecords(const QString& path) {
    if (!JubFileSourceFile::IsValid(path)) {
        fprintf(stderr, "chart_dump: %s is not a valid chart file\n", path.toLocal8Bit().constData());
        return 1;
    }
    JubFileSourceFilePtr s = JubFileSourceFile::Create(path);
    JubFileHeaderStruct h;
    s->GetFileHeader(&h, (int)JubFileHeaderSize);
    Texts texts;
    texts.text = optionalDictionary(*s, h.DictionaryOffset, JubBlockId_Dictionary);
    texts.enc = optionalDictionary(*s, h.DictionaryOffset, JubBlockId_EncDictionary);
    // The layer dictionary is looked for in the information chain, the other two in the dictionary
    // chain.
    texts.layer = optionalDictionary(*s, h.InfoOffset, JubBlockId_LayerInfoDictionary);
    int status = 0;
    const struct {
        const char* name;
        Int64 offset;
    } chains[] = {{"PresentationOffset", h.PresentationOffset},
                  {"InfoOffset", h.InfoOffset},
                  {"EmbeddedFilesOffset", h.EmbeddedFilesOffset}};
    for (const auto& chain : chains) {
        // An offset of 0 or less means the chart has no such chain, which is not an error.
        if (chain.offset <= 0) continue;
        printf("%s\n", chain.name);
        // The try is inside the loop over the chains, so a broken header ends its own chain with
        // status 1 and the next chain is still walked.
        try {
            // A fresh set for each chain, because the check is for a chain that returns to one of
            // its own blocks.
            std::set<Int64> visited;
            for (Int64 offset = chain.offset; offset > 0;) {
                if (!visited.insert(offset).second) throw JubException("Error reading block header");
                const JubBlockHeaderStruct bh = s->GetBlockHeader(offset, JubBlockId_ANY);
                const UInt16 id = bh.CompactBlockHeader.BlockId;
                const Decoder* decoder = nullptr;
                for (const Decoder& d : kDecoders) {
                    if (d.id == id) decoder = &d;
                }
                const char* name = id == JubBlockId_EncAttributeEnums ? "EncAttributeEnums"
                                   : decoder                          ? decoder->name
                                                                      : "(not decoded)";
                printf("  block %u %s at %lld\n", id, name, (long long)offset);
                // Errors in a payload stop here. The offset of the next block comes from the
                // header, which has already been read, so the walk continues past a block that
                // does not decode.
                try {
                    if (id == JubBlockId_EncAttributeEnums) {
                        enums(s->GetBlock(offset, JubBlockId_ANY), texts);
                    } else if (decoder) {
                        decoder->decode(s->GetBlock(offset, JubBlockId_ANY)->Buffer(), texts);
                    }
                } catch (const JubException& e) {
                    printf("    %s\n", e.what());
                    status = 1;
                }
                offset = bh.NextBlockOffset;
            }
        } catch (const JubException& e) {
            printf("  %s\n", e.what());
            status = 1;
        }
    }
    return status;
}
