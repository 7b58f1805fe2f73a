/*
 * Converts between 8-bit device codes and 16-bit characters through one table built at compile
 * time. makeCoding expands each coding to 256 entries, collect merges their printable values in
 * ascending order, and makeTable adds the code each value has in either coding. At run time a
 * language number picks a table column; one direction then scans that column for a code, the other
 * searches the sorted values. Nothing here changes after start-up, so the functions share only
 * constant data.
 */
#include "base/u_unicode.h"

namespace {

struct Coding {
    U16 v[256];
};

// Values for codes 0x80 to 0xFF of coding 0, indexed by code minus 0x80. A zero marks a code
// without a character, which collect leaves out of the table.
constexpr U16 kHigh0[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// Covers only codes 0x80 to 0xBF of coding 1; makeCoding computes the upper 64.
constexpr U16 kHigh1[64] = {
    0x0110, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0160, 0x2039, 0x010C,
    0x0106, 0x017D, 0x040F, 0x0111, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x010D, 0x0107, 0x017E, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x00BA, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr Coding makeCoding(U32 set) {
    Coding c{};
    for (U32 i = 0; i < 0x80; i++) c.v[i] = (U16)i;
    // In coding 1 the Cyrillic letters from 0xC0 on are consecutive in Unicode: code 0xC0 has i =
    // 64 and gives 0x0410, code 0xFF has i = 127 and gives 0x044F.
    for (U32 i = 0; i < 128; i++) {
        if (set == 0)
            c.v[0x80 + i] = kHigh0[i];
        else
            c.v[0x80 + i] = i < 64 ? kHigh1[i] : (U16)(0x0410 + (i - 64));
    }
    return c;
}

constexpr Coding kCodings[2] = {makeCoding(0), makeCoding(1)};

constexpr bool printable(U32 code) {
    return code >= 0x20 && code != 0x7F;
}

// The code of a Unicode value in one coding; 0 when it has none.
constexpr U8 codeOf(U32 set, U16 uni) {
    // The search starts at 0x20, so a result of 0 can't be mistaken for a real code.
    for (U32 i = 0x20; i < 256; i++) {
        if (printable(i) && kCodings[set].v[i] == uni) return (U8)i;
    }
    return 0;
}

struct Values {
    U16 v[2 * 256];
    U32 n;
};

// The distinct printable values of both codings, sorted.
constexpr Values collect() {
    Values s{};
    for (U32 set = 0; set < 2; set++) {
        for (U32 i = 0x20; i < 256; i++) {
            const U16 u = kCodings[set].v[i];
            if (!printable(i) || u == 0) continue;
            bool seen = false;
            for (U32 k = 0; k < s.n; k++) seen = seen || s.v[k] == u;
            if (seen) continue;
            // Insertion sort: larger values move up one place until u fits. findRow's binary
            // search depends on this ascending order without duplicates.
            U32 at = s.n++;
            while (at > 0 && s.v[at - 1] > u) {
                s.v[at] = s.v[at - 1];
                at--;
            }
            s.v[at] = u;
        }
    }
    return s;
}

constexpr Values kValues = collect();

struct Table {
    // The row count is an array bound, so the values have to be collected in a constant expression
    // first.
    UNICODE_MAP rows[kValues.n];
};

constexpr Table makeTable() {
    Table t{};
    for (U32 i = 0; i < kValues.n; i++) {
        t.rows[i].uniValue = kValues.v[i];
        t.rows[i].charMap[0] = codeOf(0, kValues.v[i]);
        t.rows[i].charMap[1] = codeOf(1, kValues.v[i]);
    }
    return t;
}

constexpr Table kTable = makeTable();

// The table column of a language, or -1 when its code set has none.
int columnOf(U32 u32Language) {
    // This test must come before the lookup, because g_eFontSet has entries for 0 to 26 only.
    if (u32Language > 26) return -1;
    const FONT_SET set = g_eFontSet[u32Language];
    return set == FONT_SET_1 ? 0 : set == FONT_SET_2 ? 1 : -1;
}

const UNICODE_MAP* findRow(UCHAR16 u) {
    // Narrows to the first row whose value is not below u. When every value is smaller, lo ends at
    // the count, so the bound is checked before the row is read.
    U32 lo = 0, hi = Unicode_Table_Hex_Count;
    while (lo < hi) {
        U32 mid = (lo + hi) / 2;
        if (Unicode_Table_Hex[mid].uniValue < u)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < Unicode_Table_Hex_Count && Unicode_Table_Hex[lo].uniValue == u ? &Unicode_Table_Hex[lo]
                                                                               : nullptr;
}

}  // namespace

const FONT_SET g_eFontSet[27] = {
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,
    FONT_SET_1, FONT_SET_2, FONT_SET_2, FONT_SET_2, FONT_SET_1, FONT_SET_1, FONT_SET_1,
    FONT_SET_1, FONT_SET_3, FONT_SET_4, FONT_SET_4, FONT_SET_4, FONT_SET_4,
};

const UNICODE_MAP* const Unicode_Table_Hex = kTable.rows;
const U32 Unicode_Table_Hex_Count = kValues.n;

UCHAR16 U_UNICODE_u16CodeToUnicode(U8 u8Code, U32 u32Coding) {
    return u32Coding < 2 ? kCodings[u32Coding].v[u8Code] : 0;
}

// Writes one character per input byte, so n indexes both strings. A language without a column, a
// null or empty source, or room for just one character gives an empty string; with nMaxLen below 1
// nothing is written.
void U_UNICODE_vFromZvl(UCHAR16* uStr, const char* zvlStr, S32 nMaxLen, U32 u32Language) {
    const int col = columnOf(u32Language);
    S32 n = 0;
    if (col >= 0 && zvlStr && zvlStr[0] && nMaxLen >= 2) {
        for (; n < nMaxLen - 1 && zvlStr[n]; n++) {
            const U8 c = (U8)zvlStr[n];
            // A code without a row, such as a control code, becomes a full stop.
            UCHAR16 u = 0x002E;
            // Rows are ordered by Unicode value, not by code, hence the linear scan. c is never 0
            // here, so a charMap entry of 0 can't match.
            for (U32 r = 0; r < Unicode_Table_Hex_Count; r++) {
                if (Unicode_Table_Hex[r].charMap[col] == c) {
                    u = Unicode_Table_Hex[r].uniValue;
                    break;
                }
            }
            uStr[n] = u;
        }
    }
    if (nMaxLen >= 1) uStr[n] = 0;
}

void U_UNICODE_vToZvl(char* zvlStr, const UCHAR16* uStr, S32 nMaxLen, U32 u32Language) {
    const int col = u32Language < 27 ? columnOf(u32Language) : -1;
    S32 out = 0;
    if (col >= 0 && uStr && uStr[0] && nMaxLen >= 2) {
        for (const UCHAR16* p = uStr; *p && out < nMaxLen - 1; p++) {
            const UNICODE_MAP* row = findRow(*p);
            // Characters the column lacks are dropped, so the output may be shorter than the
            // input: in language 0, 0x0041 0x0410 gives just "A".
            if (row && row->charMap[col]) zvlStr[out++] = (char)row->charMap[col];
        }
    }
    if (out > 0) {
        zvlStr[out] = 0;
        return;
    }
    // The error text is cut to the room there is.
    static const char kErr[] = "U-ERR";
    // Reached for an empty source as well as for one with no convertible character. With nMaxLen 4
    // the result is "U-E".
    S32 i = 0;
    for (; i < nMaxLen - 1 && kErr[i]; i++) zvlStr[i] = kErr[i];
    if (nMaxLen >= 1) zvlStr[i] = 0;
}
