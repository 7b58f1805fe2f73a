#pragma once
// Plain-language descriptions of chart objects: the object store that the chart object info screen
// fills with the features found under the cursor (a navaid master with its light, fog signal and
// topmark in one description), the kit's own texts in English, French, Spanish, German and Italian
// (system texts, attribute names, phrase words) with the code tables that lead to them, and the
// value texts with their units.
//
// No heap and no locks: the object list is the caller's; the current language, the text contexts,
// the depth unit and the loader's group state are one set for the process, so callers serialise.
// Texts are ISO 8859-1.

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_tables.h"
#include "vectorkit/pl_defs.h"

constexpr ERRORCODE XP_SUCCESS = 0x80000000u;
constexpr ERRORCODE XP_DESCRIPTION_FULL = 0x10040002u;

constexpr SINT XP_MAX_DESCRIPTIONS = 100;
constexpr SINT XP_MAX_ENTRIES = 100;
constexpr SINT XP_MAX_VALUES = 15;  // characters of a string, codes of a list
constexpr SINT XP_TEXT_BUFFER = 1024;

constexpr SINT XP_WORDS = 198;
constexpr SINT XP_ATTRIBUTE_NAMES = 228;
constexpr SINT XP_SYSTEM_TEXTS = 1512;
constexpr SINT XP_SYSTEM_IDS = 1686;
constexpr SINT XP_ENCODING_RECORDS = 261;

// Description languages; any other value is English.
enum : SINT { XP_ENGLISH = 0, XP_FRENCH = 1, XP_SPANISH = 2, XP_GERMAN = 3, XP_ITALIAN = 4 };

// Entry kinds (ucObjType): an object, then its attributes. A floating-point attribute carries the
// feature's unit of measure in the upper four bits of its kind.
enum : UCHAR { XP_KIND_OBJECT = 0, XP_KIND_ATTRIBUTE = 1, XP_KIND_NOT_AVAILABLE = 2, XP_KIND_UNKNOWN = 3 };

typedef UCHAR XP_OBJECT_TYPE[XP_MAX_ENTRIES];
typedef UINT16 XP_OBJECT_CODE[XP_MAX_ENTRIES];

typedef union {
    SLONG slSignedInteger;
    ULONG ulUnsignedInteger;
    FLOAT fFloat;
    UCHAR ucEnum;
    struct {
        SINT iNoOfCharsInString;  // 0 to 15; readers go by the count
        char cString[XP_MAX_VALUES];  // zero-ended only when shorter than 15
    } sString;
    struct {
        SINT iNoInList;  // 0 to 15
        UCHAR ucAttributeListValue[XP_MAX_VALUES];
    } sList;
} XP_ATTRIB_VALUE;

typedef struct {
    UCHAR ucAttributeType;  // CH2_ATTR_*: 1, 2, 4, 5, 6, 7, 8
    XP_ATTRIB_VALUE unAttributeValue;
} XP_OBJECT_VALUE;

typedef struct {
    UCHAR isMaster;
    UCHAR ucNoofSlaves;
    UCHAR isLightPresent;
    UCHAR isFogSignalPresent;
    UCHAR isTopMarkPresent;
} XP_MASTER_RELATION_INFO;

// One object, or one master with its slaves: object entries each followed by their attributes.
typedef struct {
    SINT iMaxLines;  // entries in use
    UCHAR ucAbrChr[20];
    XP_OBJECT_TYPE ucObjType;
    XP_OBJECT_CODE uiObjCode;
    XP_OBJECT_VALUE unObjValue[XP_MAX_ENTRIES];
    XP_MASTER_RELATION_INFO sMasterRelationInfo;
} XP_OBJ_DESCR;

typedef UINT16 GBITMAPID;

typedef struct {
    UCHAR ucS57Code;
    UCHAR ucFeatureType;
    PIXELPOS sPivotPos;
    GBITMAPID sBitmap;
    UCHAR ucObjStr[5];
} XP_GROUP_INFO;

typedef struct {
    UCHAR isValidGroup;  // 0 when the group held two slaves of one kind, or overflowed
    UCHAR ucNoOfObjectsInGroup;
    XP_GROUP_INFO sGroupInfo[4];
} XP_POINT_LAYER_DATA;

typedef struct {
    LINE_LAYER_DATA sLine;
} XP_LINE_LAYER_DATA;

typedef struct {
    AREA_LAYER_DATA sArea;
} XP_AREA_LAYER_DATA;

typedef struct {
    SINT iMaxLines;  // descriptions in use
    SINT iMaxLength;
    UCHAR ucTextMode;
    BOOL bShowInvalidValue;
    XP_OBJ_DESCR sObjDescr[XP_MAX_DESCRIPTIONS];
    XP_POINT_LAYER_DATA sPointLayerData[XP_MAX_DESCRIPTIONS];
    XP_LINE_LAYER_DATA sLineLayerData[XP_MAX_DESCRIPTIONS];
    XP_AREA_LAYER_DATA sAreaLayerData[XP_MAX_DESCRIPTIONS];
} XP_OBJSLIST_INFO;

// The work area of one query (a few megabytes: keep it off the stack).
typedef struct {
    FEATURECONTEXT2 sFeatureCtx;  // the feature the chart search just found
    SEARCHCONTEXT2 sSearchCtx;
    ATTRIBUTEINFO2 sAttributeInfo;
    XP_OBJSLIST_INFO sObjsInfo;
} XP_OBJSLIST_CONTEXT;

// The attribute reader the loader calls: ch2_GetAttribute unless a test or fuzz target puts its own.
typedef ERRORCODE (*XP_ATTRIBUTE_READER)(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo,
                                         SINT iFirst);
void xp_SetAttributeReader(XP_ATTRIBUTE_READER pfnReader);  // null: ch2_GetAttribute

// ---------------------------------------------------------------------------------------------
// Service front and object store

// Stores the contexts (any may be null: their texts then read as empty) and the depth unit (1 metres,
// 2 feet, 3 fathoms), then selects the language.
ERRORCODE xp_Init(SINT iLanguage, RESOURCECONTEXT2* pChart, RESOURCECONTEXT2* pPortServiceGuide,
                  RESOURCECONTEXT2* pPanoramicPhoto, SINT iDepthUnit);
ERRORCODE xp_SetLanguage(SINT iLanguage);
ERRORCODE xp_SetLngTable(const char* const* ppTable);
ERRORCODE xp_SetLngAttributeTable(const char* const* ppTable);
ERRORCODE xp_SetLngSystemTextResourcesTable(const char* const* ppTable);
// Entry n, from 1, of the current word, attribute name and system text tables; the empty text for n
// outside the table.
const char* xp_GetLangString(SINT n);
const char* xp_GetLangAttributeString(SINT n);
const char* xp_GetLangSystemTextResourcesString(SINT n);
const char* xp_GetLangSystemTextResourcesTerminatedString(SINT n);
SINT xp_GetDepthUnit();

ERRORCODE xp_reset_objectinfo_list(XP_OBJSLIST_CONTEXT* pList);
// Stores the feature in pList->sFeatureCtx with its attributes (iFeatureKind 1 point, 2 line, 3 area,
// not used): 0x80000000, or an error of the attribute reader. A full list ignores further features.
ERRORCODE xp_load_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT iFeatureKind);
ERRORCODE xp_load_masterslave_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT iFeatureKind);
ERRORCODE xp_load_single_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList);
ERRORCODE xp_store_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList);
// Appends the attribute the reader answered with: 0x80000000, 0x10040002 when it does not fit.
ERRORCODE xp_load_attributes(XP_OBJ_DESCR* pDescr, const ATTRIBUTEINFO2* pInfo, ERRORCODE ulAnswer);
// Appends an entry: 0x80000000, 0x10040002 when the description is full.
ERRORCODE xp_store_attributes(XP_OBJ_DESCR* pDescr, UCHAR ucKind, UINT16 usCode, const XP_OBJECT_VALUE* pValue);
SINT xp_SearchMasterObjectInList(SINT iCode);
SINT xp_SearchSlaveObjectInList(SINT iCode);

// ---------------------------------------------------------------------------------------------
// Texts and code tables

// One record of the descriptions' attribute encoding: as the chart's (ATTRIBUTEENCODING2), with the
// base identifier of the value texts for types E and L.
typedef ATTRIBUTEENCODING2 XP_ATTRIBUTEENCODING;

extern const char* const xp_EnglishTable[XP_WORDS];
extern const char* const xp_FrenchTable[XP_WORDS];
extern const char* const xp_SpanishTable[XP_WORDS];
extern const char* const xp_GermanTable[XP_WORDS];
extern const char* const xp_ItalianTable[XP_WORDS];
extern const char* const xp_EnglishAttributeTable[XP_ATTRIBUTE_NAMES];
extern const char* const xp_FrenchAttributeTable[XP_ATTRIBUTE_NAMES];
extern const char* const xp_SpanishAttributeTable[XP_ATTRIBUTE_NAMES];
extern const char* const xp_GermanAttributeTable[XP_ATTRIBUTE_NAMES];
extern const char* const xp_ItalianAttributeTable[XP_ATTRIBUTE_NAMES];
extern const char* const xp_EnglishSystemTextResourcesTable[XP_SYSTEM_TEXTS];
extern const char* const xp_FrenchSystemTextResourcesTable[XP_SYSTEM_TEXTS];
extern const char* const xp_SpanishSystemTextResourcesTable[XP_SYSTEM_TEXTS];
extern const char* const xp_GermanSystemTextResourcesTable[XP_SYSTEM_TEXTS];
extern const char* const xp_ItalianSystemTextResourcesTable[XP_SYSTEM_TEXTS];
// System text identifier to entry of the system text tables.
extern const UINT32 xp_SystemTextResourcesLL[XP_SYSTEM_IDS];
extern const XP_ATTRIBUTEENCODING xp_sglAttributeEncodingTable[XP_ENCODING_RECORDS];
// Attribute code to attribute name entry (0 above 227).
extern const UINT16 LLextendS57AttributeEncodingTextTable[XP_ENCODING_RECORDS];
extern const UCHAR xp_MasterObjectsList[22];

// Identifier 0 to 1685; the empty text outside.
const char* xp_ch2_GetResourceTextSystem(SINT iId);
// Object codes 0 to 159 and 200 to 216; the empty text for codes without a pair (above 216).
const char* xp_ch2_GetS57CodeTextShortDescription(SINT iObjectCode);
const char* xp_ch2_GetS57CodeTextDetailedDescription(SINT iObjectCode);
// The text of an enumerated or list value, or null.
const char* xp_ch2_GetAttributeEnumText(SINT iAttributeCode, SINT iValue);
// Ids 0 to 8: the system text, 0x10008115; above: the chart's text (ch2_GetResourceText).
ERRORCODE xp_ch2_GetResourceText(UINT32 ulId, RESOURCECONTEXT2* pResource, char* pcBuffer, UINT16* pusLength);
// The text of an identifier in the context the object code chooses (214 port service guide, 215
// panoramic photo, else the chart), zero-ended in a buffer of 1024 bytes; empty when unreadable.
ERRORCODE xp_GetResourceText(SINT iObjectCode, UINT32 ulId, char* pcBuffer);
const char* xp_GetExtendS57AttributeEncodingText(SINT iAttributeCode);
UCHAR xp_GetLayerCodeFromS57Code(SINT iObjectCode);

// ---------------------------------------------------------------------------------------------
// Values, units and light values

constexpr SINT XP_UNIT_LABELS = 13;
extern const char sPlUnitLabel[XP_UNIT_LABELS][8];

ERRORCODE xp_search_attrib_code(SINT iObjectCode, SINT iAttributeCode, const XP_OBJ_DESCR* pDescr, SINT* piIndex,
                                SINT* piFound);
ERRORCODE xp_get_light_attrib_values(SINT* piCharFound, UCHAR* pucChar, SINT* piColourFound,
                                     XP_OBJECT_VALUE* pColours, SINT* piPeriodFound, double* pdPeriod,
                                     SINT* piRangeFound, double* pdRange, const XP_OBJ_DESCR* pDescr);
// Writes the text of a stored value into a buffer of 1024 bytes.
ERRORCODE xp_getstring_from_attrib_value(SINT iObjectCode, SINT iAttributeCode, const XP_OBJECT_VALUE* pValue,
                                         char* pcText);
// The entry's number in the user's depth unit into a buffer of 1024 bytes, and its label (8 bytes).
ERRORCODE xp_ConvertUnits(const XP_OBJ_DESCR* pDescr, SINT iEntry, char* pcValue, char* pcLabel);
double xp_ConvertMetertoFeet(double d);
double xp_ConvertMetertoFathoms(double d);
double xp_ConvertFeetToMeter(double d);
double xp_ConvertFeetToFathoms(double d);
double xp_ConvertFathomsToMeters(double d);
double xp_ConvertFathomsToFeet(double d);
// The label of a unit code; the empty label above 12.
const char* xp_GetsPlUnitLabel(SINT iUnit);
ERRORCODE xp_FormatTextString(char* pcText);
ERRORCODE xp_MakeStringLowerCase(char* pcText);

// ---------------------------------------------------------------------------------------------
// Phrase constructors: 22 slots per language, chosen by the language selection. Each writes one
// zero-ended phrase of at most 1023 characters into a buffer of 1024 bytes, replacing its content
// (slot 09 without CATFOG writes nothing); they never change letter case.

constexpr SINT XP_PHRASE_SLOTS = 22;
typedef void (*XP_PHRASE_CONSTR)(const XP_OBJ_DESCR* pDescr, char* pcText);

#define XP_PHRASE_CONSTRUCTORS(lng)                                                                   \
    void lng##00(const XP_OBJ_DESCR*, char*); void lng##01(const XP_OBJ_DESCR*, char*);               \
    void lng##02(const XP_OBJ_DESCR*, char*); void lng##03(const XP_OBJ_DESCR*, char*);               \
    void lng##04(const XP_OBJ_DESCR*, char*); void lng##05(const XP_OBJ_DESCR*, char*);               \
    void lng##06(const XP_OBJ_DESCR*, char*); void lng##07(const XP_OBJ_DESCR*, char*);               \
    void lng##08(const XP_OBJ_DESCR*, char*); void lng##09(const XP_OBJ_DESCR*, char*);               \
    void lng##10(const XP_OBJ_DESCR*, char*); void lng##11(const XP_OBJ_DESCR*, char*);               \
    void lng##12(const XP_OBJ_DESCR*, char*); void lng##13(const XP_OBJ_DESCR*, char*);               \
    void lng##14(const XP_OBJ_DESCR*, char*); void lng##15(const XP_OBJ_DESCR*, char*);               \
    void lng##16(const XP_OBJ_DESCR*, char*); void lng##17(const XP_OBJ_DESCR*, char*);               \
    void lng##18(const XP_OBJ_DESCR*, char*); void lng##19(const XP_OBJ_DESCR*, char*);               \
    void lng##20(const XP_OBJ_DESCR*, char*); void lng##21(const XP_OBJ_DESCR*, char*);
XP_PHRASE_CONSTRUCTORS(eng)
XP_PHRASE_CONSTRUCTORS(fre)
XP_PHRASE_CONSTRUCTORS(spa)
XP_PHRASE_CONSTRUCTORS(ger)
XP_PHRASE_CONSTRUCTORS(ita)
#undef XP_PHRASE_CONSTRUCTORS

extern const XP_PHRASE_CONSTR Eng_PhraseConstr[XP_PHRASE_SLOTS];
extern const XP_PHRASE_CONSTR Fre_PhraseConstr[XP_PHRASE_SLOTS];
extern const XP_PHRASE_CONSTR Spa_PhraseConstr[XP_PHRASE_SLOTS];
extern const XP_PHRASE_CONSTR Ger_PhraseConstr[XP_PHRASE_SLOTS];
extern const XP_PHRASE_CONSTR Ita_PhraseConstr[XP_PHRASE_SLOTS];
// The current language's table; set by xp_SetLanguage with the word table.
extern const XP_PHRASE_CONSTR* pfPhraseConstr;

// A light value as the light phrases write it: whole numbers as digits, others "% 3.1f".
void xp_FormatLightNumber(double d, char* pcText);

// ---------------------------------------------------------------------------------------------
// Sentences and detailed lines

// One attribute handed to a language-independent phrase: found or not, its code, its value and
// its entry in the description (for measured values).
typedef struct {
    SINT iFound;
    SINT iCode;
    const XP_OBJECT_VALUE* pValue;
    SINT iEntry;
} XP_PHRASE_ATTRIB;

// The twelve language-independent phrases: pcName is the object's name text, null when not
// found; a, b, c the attributes each phrase needs (null for those it does not use).
typedef ERRORCODE (*XP_LANG_PHRASE)(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char* pcName,
                                    const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b,
                                    const XP_PHRASE_ATTRIB* c, char* pcText);
#define XP_LANG_PHRASE_DECL(n)                                                                        \
    ERRORCODE xp_lang_idependent_phrase##n(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char* pcName, \
                                           const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b,     \
                                           const XP_PHRASE_ATTRIB* c, char* pcText);
XP_LANG_PHRASE_DECL(01) XP_LANG_PHRASE_DECL(02) XP_LANG_PHRASE_DECL(03) XP_LANG_PHRASE_DECL(04)
XP_LANG_PHRASE_DECL(05) XP_LANG_PHRASE_DECL(06) XP_LANG_PHRASE_DECL(07) XP_LANG_PHRASE_DECL(08)
XP_LANG_PHRASE_DECL(09) XP_LANG_PHRASE_DECL(10) XP_LANG_PHRASE_DECL(11) XP_LANG_PHRASE_DECL(12)
#undef XP_LANG_PHRASE_DECL

// Rules: (object code, description, buffer of 1024 bytes); the rule's text replaces the buffer's.
typedef ERRORCODE (*XP_RULE)(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule01(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule02(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule03(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule04(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule05(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule06_15(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule16_17(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule18(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule19_20(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule23_24(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule27(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule29(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule30(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule35(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule36(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule37(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule38(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
// Rules with the attribute codes of their object classes: the category (21_22, 25_26, 31, 32), the
// category with VALSOU and WATLEV (28), RESTRN and the category (33), a value and its units (34).
ERRORCODE xp_single_object_rule21_22(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule25_26(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule28(SINT iObjectCode, SINT iCategory, SINT iSounding, SINT iWaterLevel,
                                  const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule31(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule32(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_single_object_rule33(SINT iObjectCode, SINT iRestriction, SINT iCategory, const XP_OBJ_DESCR* pDescr,
                                  char* pcText);
ERRORCODE xp_single_object_rule34(SINT iObjectCode, SINT iValue, SINT iUnits, const XP_OBJ_DESCR* pDescr,
                                  char* pcText);
// The rule families with their selection tables; nothing written for other object codes.
ERRORCODE xp_process_rule21_22_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_process_rule25_26_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_process_rule28_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_process_rule31_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_process_rule32_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_process_rule33_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_process_rule34_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_IdentifyTextStringRule(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText);

ERRORCODE xp_masterslave_object_rule01(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule02(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule03(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule04(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule05(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule06(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule07(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule08(const XP_OBJ_DESCR* pDescr, char* pcText);
ERRORCODE xp_masterslave_object_rule09(const XP_OBJ_DESCR* pDescr, char* pcText);

// The sentence of a description, at most 1023 characters, first letter upper case; the flag is set to 0.
ERRORCODE xp_GetNaturalLanguageString(const XP_OBJ_DESCR* pDescr, char* pcText, ULONG* pulAbbreviated);
ERRORCODE xp_GetNaturalLanguageString_SingleObject(const XP_OBJ_DESCR* pDescr, char* pcText);
// No rule for the description's slaves: success, the buffer untouched.
ERRORCODE xp_GetNaturalLanguageString_MasterSlaveObject(const XP_OBJ_DESCR* pDescr, char* pcText);
// The detailed line of entry iEntry (list attributes: the code at iListPosition) in 1024 bytes.
ERRORCODE xp_GetDetailedLanguageStrings(const XP_OBJ_DESCR* pDescr, SINT iEntry, SINT iListPosition, char* pcLine);
// Indent blanks, " label: " when a label is given, the text; empty when it does not fit.
ERRORCODE xp_FormatLineString(const char* pcLabel, const char* pcText, SINT iIndent, char* pcLine, SINT iSize);
