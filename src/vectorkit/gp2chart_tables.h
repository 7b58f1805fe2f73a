#pragma once
// The chart format's code tables: object codes with their attribute lists, attribute codes with
// their storage types, the English texts of enumerated values (generated at build time from the S-57
// catalogue files of gdal-data, tools/gen_vkit_tables.py), the layer code texts, the grid steps and
// the delta tables of the coordinate decoder.

#include "vectorkit/gp2chart.h"

// One object code: acronym ("undef" without an object), point/line/area allowed, the object's layer
// code (255 without one), class bits (1 geographic, 2 meta, 4 collection, 8 the format's own), and
// its attribute codes by position, ending at the first 0.
typedef struct {
    char cAcronym[7];
    UCHAR ucGeometry[3];
    UCHAR ucCode;
    UCHAR ucClass;
    UINT16 usAttribute[64];
} S57CODETRANSLATION2;
static_assert(sizeof(S57CODETRANSLATION2) == 140, "rows of 140 bytes");

// One attribute code: acronym, code (its index), storage type letter, unit code (2: a length in the
// chart's depth unit), detail byte, 0, and the text index of value 1 (types E and L) or the divisor
// (numeric types; 0 or 1: none).
typedef struct {
    char cAcronym[8];
    UINT16 usCode;
    char cStorageType;
    UCHAR ucUnit;
    UCHAR ucDetail;
    UCHAR ucZero;
    SINT16 sTextIndexOrDivisor;
} ATTRIBUTEENCODING2;
static_assert(sizeof(ATTRIBUTEENCODING2) == 16, "entries of 16 bytes");

constexpr SINT CH2_ATTRIBUTE_CODES = 259;
constexpr SINT CH2_ENGLISH_TEXTS = 2857;

extern const S57CODETRANSLATION2 sglS57CodeTranslationTable[256];
extern const ATTRIBUTEENCODING2 sglAttributeEncodingTable[CH2_ATTRIBUTE_CODES];
// Entry 0 "ERROR TEXT (ENGLISH)", 1 "Data not available", 2 "Unknown", then the values of the
// enumerated attributes in code order; ISO 8859-1.
extern const char* const cglSystemTextResourcesEnglish[CH2_ENGLISH_TEXTS];
// English description by layer code; the empty text for codes without one.
extern const char* const sglS57LayerTable[256];
// Grid steps in minutes of arc.
extern const double dglGridStepTable[20];
// For zoom exponents 0 to 6: the nibble deltas of a code byte (nibble 8 entered as +8) split into
// whole window pixels and remainder (whole dx, whole dy, remainder dx, remainder dy), and a signed
// byte split likewise (whole, remainder).
extern const SCHAR glShortTab[7][256][4];
extern const SCHAR glMediumTab[7][256][2];
