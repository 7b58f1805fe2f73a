// chart_dump's feature views:
//   chart_dump features FILE [N...]   the chart and ENC feature definitions (header, attribute
//                                     schema, S-52 records) and the features N (all by default):
//                                     named attributes with their enumeration texts, depths,
//                                     S-57 class and depth sources
//   chart_dump categories FILE        both category tables and the chart mask of each display
//                                     category
//   chart_dump light CATLIT LITCHR SIGGRP COLOUR SIGPER HEIGHT VALNMR STATUS
//                                     the S-52 light description ("" for an empty list)

#include "chart_dump_features.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "chartengine/features/jub_feature_table.h"
#include "chartengine/features/litdsn01.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"

using namespace JubLib;

namespace {

std::string str(const QString& s) {
    return s.toStdString();
}

// The position in the table is the type number, from 0 "General" to 21 "TarnmarkLand", so rows
// must not be reordered or removed.
const char* typeName(int type) {
    static const char* const names[] = {"General",           "DepthSounding",
                                        "DepthArea",         "DepthContour",
                                        "EncCellInfo",       "TarnmarkContour",
                                        "TarnmarkDepthArea", "TideStation",
                                        "CurrentStation",    "TideCurrentStation",
                                        "ENC_Point",         "ENC_LINE",
                                        "ENC_AREA",          "ENC",
                                        "Flatrule",          "TarnmarkSplitLine",
                                        "ENC_DEPARE",        "ENC_DEPCNT",
                                        "ENC_SOUNDG",        "ExternalBoundary",
                                        "InternalBoundary",  "TarnmarkLand"};
    // The limit is computed from the table and follows it when a name is appended. The cast keeps
    // the comparison signed, as type is an int.
    return type >= 0 && type < (int)(sizeof names / sizeof *names) ? names[type] : "Unknown";
}

// Names an S-52 command by its number, 0 to 8. Here the limit is written out, so a new name needs
// a new limit as well.
const char* commandName(int command) {
    static const char* const names[] = {"none", "AC", "AP", "LS", "LC", "SY", "TE", "TX", "CS"};
    return command >= 0 && command <= 8 ? names[command] : "?";
}

// Names the value type held in an attribute's flags. The list types are matched first on the low
// 15 bits, because their last digit alone would mislead: 0x1502 is "ByteList32", while its low
// four bits, 2, would read as "Integer".
const char* kindName(int flags) {
    switch (flags & 0x7FFF) {
        case 0x1502:
            return "ByteList32";
        case 0x1503:
            return "ByteList64";
        case 0x1602:
            return "NibbleList32";
        case 0x1603:
            return "NibbleList64";
    }
    static const char* const types[] = {"None", "String", "Integer", "Int64", "Single", "Double"};
    const int t = flags & 0xF;
    // The remaining types sit in the low four bits, where 0 to 5 are named and 6 to 15 are
    // "invalid". Flags of 0x8001 give "String".
    return t <= 5 ? types[t] : "invalid";
}

// What open() collects for the feature commands. encDictionary and enums may be null in a chart
// without ENC data, so each use has to allow for that.
struct Chart {
    JubFileSourceFilePtr source;
    JubFileHeaderStruct header;
    JubDictionaryPtr encDictionary;
    JubEnumCollectionPtr enums;
};

// Fills c and returns true, or prints a message and returns false when the path is not a valid
// chart. Missing ENC parts are no failure: the pointers just stay null.
bool open(const char* path, Chart& c) {
    const QString file = QString::fromLocal8Bit(path);
    if (!JubFileSourceFile::IsValid(file)) {
        fprintf(stderr, "chart_dump: %s is not a valid chart file\n", path);
        return false;
    }
    c.source = JubFileSourceFile::Create(file);
    c.source->GetFileHeader(&c.header, (int)JubFileHeaderSize);
    // The language is chosen before the dictionaries are fetched, so that names from the chart's
    // own dictionary, which chartDumpFeatures() asks for later, come out in English.
    c.source->SetLanguage(c.header.DictionaryOffset, DictionaryLanguage_English);
    try {
        // An exception here is taken to mean that there is no ENC dictionary. It is swallowed so
        // that a plain chart can still be dumped.
        c.encDictionary = c.source->GetDictionary(c.header.DictionaryOffset, JubBlockId_EncDictionary,
                                                  DictionaryLanguage_English);
    } catch (const JubException&) {
    }
    const JubBlockPtr enums = c.source->GetBlock(c.header.PresentationOffset, JubBlockId_EncAttributeEnums);
    // Comes after the dictionary is loaded because the collection is built with it. When the block
    // is absent, enums stays null and feature() leaves out the enumeration texts.
    if (enums) c.enums.reset(new JubEnumCollection(enums, c.encDictionary));
    return true;
}

// Gives the depth in metres followed by the integer from ToInt() in brackets, so that rounding in
// the text does not hide the underlying value. Validity is tested first.
std::string depthText(const JubDepth& d) {
    if (d.IsInvalid()) return "invalid";
    return str(d.ToString(JubDepthUnits_Meters, 4)) + " (" + std::to_string(d.ToInt()) + ")";
}

// Prints each definition with its attribute schema and S-52 records. Chart attribute names come
// from dictionary and S-52 texts from encDictionary; with a null dictionary the name or text is
// left empty and the row is still printed.
void definitions(const char* title, JubFeatureDefinitionTable& table, const JubDictionaryPtr& dictionary,
                 const JubDictionaryPtr& encDictionary) {
    printf("%s: %d definitions, %d features\n", title, table.definitionCount(), table.count());
    for (int i = 0; i < table.definitionCount(); i++) {
        const JubFeatureDefinitionPtr d = table.definition(i);
        const JubFeatureDefinitionHeaderStruct h = d->definition();
        printf("  definition %d \"%s\" (%s)\n", i, str(d->name()).c_str(), str(d->featureName()).c_str());
        printf("    header %u bytes  type %d %s  priority %g  z-order %g  levels %d..%d  query %u\n",
               h.HeaderSize, h.FeatureType, typeName(h.FeatureType), h.Priority, h.ZOrder, h.MinLevel,
               h.MaxLevel, h.QueryFlags);
        printf("    point %d line %d area %d  hazard point %d line %d area %d  render %u  flags %u\n",
               h.PointDefinitionIndex, h.LineDefinitionIndex, h.AreaDefinitionIndex,
               h.HazardPointDefinitionIndex, h.HazardLineDefinitionIndex, h.HazardAreaDefinitionIndex,
               h.RenderFlags, h.FeatureDefinitionFlags);
        printf("    categories 0x%08X  find-nearest 0x%08X  source %u  data credit %d\n", h.Categories,
               h.FindNearestCategories, h.SourceId, (int)h.DataCreditIndex);
        printf("    schema %d records, %u value bytes\n", d->attributesCount(), d->attributesSize());
        for (const JubAttributeStruct& a : d->attributes()) {
            // The flag decides how NameIndex is read: as an S-57 attribute code for ENC
            // attributes, otherwise as an index into the dictionary.
            const bool enc = a.Flags & JubAttributeFlag_EncAttribute;
            QString name;
            if (enc) {
                const char* acronym = JubEncAttributeAcronymText((UInt16)a.NameIndex);
                // A code without a known acronym is shown as its number, so the row can still be
                // identified.
                name = acronym ? QString::fromLatin1(acronym) : QString::number(a.NameIndex);
            } else if (dictionary) {
                name = dictionary->Lookup((Int32)a.NameIndex);
            }
            // The usage column is bits 8 to 14 of the flags. Flags of 0x1502 shift to 0x15 and
            // print as usage 21.
            printf("      %-6s %-14s %5u  flags 0x%04X %-12s usage %2d  %u bytes  processing %u\n",
                   enc ? "ENC" : "chart", str(name).c_str(), a.NameIndex, a.Flags, kindName(a.Flags),
                   (a.Flags >> 8) & 0x7F, a.ValueSize, a.ProcessingFlags);
        }
        for (int s = 0; s < d->s52SymbologyCount(); s++) {
            const QString text =
                encDictionary ? encDictionary->Lookup((Int32)d->S52InstructionIndex(s)) : QString();
            printf("      S-52 %s %s\n", commandName(d->S52Command(s)), str(text).c_str());
        }
    }
}

// The S-52 description of a light from its S-57 attributes, as the lights procedure makes it.
std::string lightText(const JubFeature& f) {
    // These two helpers replace a missing attribute with an empty string or 0, so the description
    // below is made from whatever the light has.
    auto text = [&](JubEncAttributeAcronym code) {
        const JubAttributePtr a = f.encAttribute(code);
        return a ? a->toString().toStdString() : std::string();
    };
    auto number = [&](JubEncAttributeAcronym code) {
        const JubAttributePtr a = f.encAttribute(code);
        return a ? a->toFloat() : 0.0f;
    };
    const JubAttributePtr litchr = f.encAttribute(JubEncAttributeAcronym_LITCHR);
    const int characteristic = litchr ? litchr->toInt() : 0;
    std::vector<unsigned char> colours;
    // The colours are passed as a list of bytes with a count, not as text. Without the attribute
    // the vector stays empty and the count is 0.
    if (const JubAttributePtr a = f.encAttribute(JubEncAttributeAcronym_COLOUR)) a->toBytes(colours);
    const float period = number(JubEncAttributeAcronym_SIGPER),
                height = number(JubEncAttributeAcronym_HEIGHT), range = number(JubEncAttributeAcronym_VALNMR);
    char out[128];
    // The strings returned by text() are temporaries that live until this call ends. The numbers
    // go in by address, so they have to be variables.
    litdsn01_ex(text(JubEncAttributeAcronym_CATLIT).c_str(), &characteristic,
                text(JubEncAttributeAcronym_SIGGRP).c_str(), colours.data(), (int)colours.size(), &period,
                &height, &range, text(JubEncAttributeAcronym_STATUS).c_str(), out, sizeof out);
    return out;
}

// Prints one feature of either table. A JubException raised while it is read becomes a line of
// output, so one bad feature does not stop the loops in chartDumpFeatures().
void feature(const char* title, int n, JubFeatureDefinitionTable& table, const Chart& c) {
    JubFeatureStruct record;
    table.featureRecord(n, record);
    try {
        const JubFeaturePtr f = table.getFeature(n, false);
        // m_vectorSourceIndex packs two numbers: the definition in the low 24 bits and the layer
        // in the top 8. 0x02000005 prints as definition 5, layer 2.
        printf("%s feature %d: definition %u \"%s\", layer %u, %d attributes\n", title, n,
               record.m_vectorSourceIndex & 0xFFFFFF, str(f->name()).c_str(),
               record.m_vectorSourceIndex >> 24, f->attributeCount());
        for (int i = 0; i < f->attributeCount(); i++) {
            const JubAttributePtr a = f->attribute(i);
            QString value = a->isList() ? QString() : a->toString();
            // List values are joined by commas, so a list of 3 and 4 prints as "3,4".
            if (a->isList()) {
                QStringList parts;
                for (const QVariant& v : a->value().toList()) parts << v.toString();
                value = parts.join(QLatin1Char(','));
            }
            printf("  %s = %s", str(a->name()).c_str(), str(value).c_str());
            if (a->isEnc() && c.enums) {
                const QString text = a->toString(c.enums);
                // The enumeration text is added only when it differs from the plain value, which
                // avoids printing the same thing twice.
                if (text != a->toString()) printf("  [%s]", str(text).c_str());
            }
            printf("\n");
        }
        printf("  S-57 class %u, depth sources %d, %s\n", f->EncObjl(), f->depthSource(),
               f->hasEnc() ? "S-52 feature" : "chart feature");
        // The main depth is printed even when the feature has none, marked "(none)"; the shallow
        // and deep ones are read only when present.
        printf("  depth %s%s  shallow %s  deep %s", depthText(f->jubDepth()).c_str(),
               f->hasJubDepth() ? "" : " (none)",
               f->hasJubShallowDepth() ? depthText(f->jubShallowDepth()).c_str() : "none",
               f->hasJubDeepDepth() ? depthText(f->jubDeepDepth()).c_str() : "none");
        if (f->hasHazardJubDepth()) printf("  hazard %s", depthText(f->hazardJubDepth()).c_str());
        printf("\n");
        if (f->hasDepth() || f->hasHazardDepth()) printf("  depth in metres %g\n", f->depth());
        // 75 is the S-57 object class of lights, the class whose attributes lightText() reads.
        if (f->EncObjl() == 75) printf("  light: %s\n", lightText(*f).c_str());
    } catch (const JubException& e) {
        printf("%s feature %d: %s\n", title, n, e.what());
    }
}

}  // namespace

// Prints the definitions of both tables and then the features. Feature numbers on the command line
// select from the chart table; without them the features of both tables are listed.
int chartDumpFeatures(int argc, char** argv) {
    if (argc < 1) return 2;
    Chart c;
    if (!open(argv[0], c)) return 1;
    const JubFeatureTablePtr chartTable = c.source->GetFeatureTable(c.header.FeatureOffset, c.encDictionary);
    JubFeatureTablePtr encTable;
    // Asked for only with an ENC dictionary. Otherwise encTable stays null, the cast below gives
    // null too, and the ENC parts are skipped.
    if (c.encDictionary) encTable = c.source->GetEncFeatureTable(c.header.FeatureOffset, c.encDictionary);
    // Raw pointers into chartTable and encTable, which must stay in scope for as long as these are
    // used.
    auto* chart = dynamic_cast<JubFeatureDefinitionTable*>(chartTable.data());
    auto* enc = dynamic_cast<JubFeatureDefinitionTable*>(encTable.data());
    definitions("chart", *chart, c.source->GetDictionary(), c.encDictionary);
    // ENC definitions take both attribute names and S-52 texts from the ENC dictionary, so it is
    // passed twice.
    if (enc) definitions("ENC", *enc, c.encDictionary, c.encDictionary);
    if (argc > 1) {
        for (int i = 1; i < argc; i++) feature("chart", atoi(argv[i]), *chart, c);
    } else {
        for (int n = 0; n < chart->count(); n++) feature("chart", n, *chart, c);
        // enc is tested in the loop condition, so a chart without an ENC table runs no pass at
        // all.
        for (int n = 0; enc && n < enc->count(); n++) feature("ENC", n, *enc, c);
    }
    return 0;
}

int chartDumpCategories(int argc, char** argv) {
    if (argc != 1) return 2;
    Chart c;
    if (!open(argv[0], c)) return 1;
    // The category tables are reached through a JubFile and not through the bare source. opened
    // holds it for as long as the reference is used.
    const JubFilePtr opened = JubFile::Create(c.source);
    JubFile& file = *opened;
    const struct {
        const char* title;
        JubFeatureCategoriesPtr table;
    } tables[] = {{"feature categories (517)", file.GetFeatureCategories()},
                  {"find-nearest categories (518)", file.GetFindNearestCategories()}};
    for (const auto& t : tables) {
        printf("%s: %d\n", t.title, t.table->Count());
        for (int i = 0; i < t.table->Count(); i++)
            printf("  %2d 0x%08X %s\n", i, t.table->mask(i), str(t.table->at(i)).c_str());
        printf("  display categories:\n");
        // The display categories are single bits, 0 to 15. For b = 3 the row shows 1u << 3 = 8,
        // its name and the chart mask the table gives for that bit alone.
        for (int b = 0; b < 16; b++)
            printf("    %5u %-26s 0x%08X\n", 1u << b, JubMivrenFeatureCategoryNames[b],
                   t.table->maskByCategories(1u << b));
    }
    return 0;
}

// Makes a light description from typed values, without a chart, so a result can be tried by hand.
// The arguments follow the order of the usage text.
int chartDumpLight(int argc, char** argv) {
    if (argc != 8) return 2;
    const int litchr = atoi(argv[1]);
    const float period = strtof(argv[4], nullptr), height = strtof(argv[5], nullptr),
                range = strtof(argv[6], nullptr);
    char text[128];
    // Takes the colours as text, unlike the litdsn01_ex call in lightText(), which takes bytes and
    // a count.
    litdsn01(argv[0], &litchr, argv[2], argv[3], &period, &height, &range, argv[7], text, sizeof text);
    printf("%s\n", text);
    return 0;
}
