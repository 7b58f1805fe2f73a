/*
 * Builds the short text that describes a light, such as "Fl(2)R 10s12m5M", from S-57 attribute
 * values. litdsn01 takes the colours as a comma list and litdsn01_ex as an array of codes; both
 * turn them into letters and pass the rest on to describe. That decodes category, characteristic,
 * signal groups and status into fixed-size local arrays and joins the parts through Out, which
 * cuts the text at the caller's size. Unknown codes become empty text rather than errors.
 */
#include "chartengine/features/litdsn01.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace JubLib {

namespace {

// Longest comma list looked at; the rest of a longer list is cut.
constexpr size_t MaxList = 256;

// Splits a copy of a comma list as strtok would (empty tokens skipped), without hidden state.
class Tokens {
public:
    explicit Tokens(const char* list) {
        if (!list) list = "";
        // One byte is kept for the terminator, so at most 255 characters are copied, and a number
        // standing across that limit loses its last digits.
        const size_t n = strnlen(list, MaxList - 1);
        memcpy(m_copy, list, n);
        m_copy[n] = '\0';
        m_next = m_copy;
    }
    const char* next() {
        while (*m_next == ',') m_next++;
        if (!*m_next) return nullptr;
        char* token = m_next;
        while (*m_next && *m_next != ',') m_next++;
        if (*m_next) *m_next++ = '\0';
        return token;
    }

private:
    char m_copy[MaxList];
    // Points into this object's own m_copy, so a copied Tokens would go on reading the buffer of
    // the first.
    char* m_next;
};

void copy(char* to, size_t size, const char* from) {
    snprintf(to, size, "%s", from);
}

const char* colourLetter(int code) {
    switch (code) {
        case 1:
            return "W";
        case 3:
            return "R";
        case 4:
            return "G";
        case 6:
            return "Y";
    }
    return "";
}

// Appends into a bounded output, cutting what does not fit.
class Out {
public:
    Out(char* to, size_t size) : m_to(to), m_size(size) {
        if (m_size) m_to[0] = '\0';
    }
    void add(const char* text) {
        if (!m_size) return;
        // m_used never passes m_size - 1, so this unsigned subtraction cannot wrap; with size 0
        // the early return comes first.
        const size_t room = m_size - 1 - m_used;
        const size_t n = strnlen(text, room);
        memcpy(m_to + m_used, text, n);
        m_used += n;
        m_to[m_used] = '\0';
    }
    void number(double value, const char* unit) {
        char text[64];
        snprintf(text, sizeof text, "%.0f%s", value, unit);
        add(text);
    }

private:
    char* m_to;
    size_t m_size;
    size_t m_used = 0;
};

// Zero, negative, NaN and infinite values count as absent, as does a null pointer.
bool positive(const float* v) {
    return v && *v > 0 && isfinite(*v);
}

void describe(const char* CATLIT, const int* LITCHR, const char* SIGGRP, char ccol[][LitdsnColourSize],
              int ncol, const float* SIGPER, const float* HEIGHT, const float* VALNMR, const char* STATUS,
              char* LITDSN, size_t LITDSNSIZE) {
    char ccat[LitdsnCategorySize], cchr[LitdsnCharacteristicSize];
    char cgrp[LitdsnGroupCount][LitdsnGroupSize], cstat[LitdsnStatusCount][LitdsnStatusSize];
    get_category(CATLIT, ccat);
    get_characteristic(LITCHR ? *LITCHR : 0, cchr);
    const int ngrp = get_sig_group(SIGGRP, cgrp);
    const int nstat = get_status(STATUS, cstat);

    Out out(LITDSN, LITDSNSIZE);
    if (ccat[0]) {
        out.add(ccat);
        out.add(" ");
    }
    const char* plus = strchr(cchr, '+');
    if (ngrp == 0) {
        out.add(cchr);
    } else if (plus) {
        // For LITCHR 25 and SIGGRP "(6)(1)", cchr is "Q+LFl": "Q" goes out, then "(6)", "+", "LFl"
        // and "(1)", giving "Q(6)+LFl(1)". The size passed is one more than the prefix length, for
        // the terminator.
        char before[LitdsnCharacteristicSize];
        copy(before, (size_t)(plus - cchr) + 1, cchr);
        out.add(before);
        if (strncmp(cgrp[0], "()", 2) != 0) out.add(cgrp[0]);
        out.add("+");
        out.add(plus + 1);
        if (ngrp > 1) out.add(cgrp[1]);
    } else {
        out.add(cchr);
        for (int i = 0; i < ngrp; i++)
            if (strncmp(cgrp[i], "()", 2) != 0) out.add(cgrp[i]);
    }
    for (int i = 0; i < ncol; i++) out.add(ccol[i]);
    out.add(" ");
    // The period is cut to whole seconds, 2.5 giving "2s", while height and range are rounded by
    // the format, 4.7 giving "5m".
    if (positive(SIGPER)) out.number(trunc(*SIGPER), "s");
    if (positive(HEIGHT)) out.number(*HEIGHT, "m");
    if (positive(VALNMR)) out.number(*VALNMR, "M");
    for (int i = 0; i < nstat; i++) {
        if (!cstat[i][0]) continue;
        out.add(" ");
        out.add(cstat[i]);
    }
}

}  // namespace

void get_category(const char* icat, char ccat[LitdsnCategorySize]) {
    ccat[0] = '\0';
    Tokens tokens(icat);
    // Each token overwrites the one before, so the final one decides: "4,1" gives "Dir" and "1,4"
    // gives an empty text.
    while (const char* t = tokens.next()) {
        const int code = atoi(t);
        // S-57 has the aero light at 5; 6, the air obstruction light, reads "Aero" too.
        copy(ccat, LitdsnCategorySize, code == 1 ? "Dir" : code == 5 || code == 6 ? "Aero" : "");
    }
}

void get_characteristic(int ichr, char cchr[LitdsnCharacteristicSize]) {
    // The code is the index, so the blanks at 21 to 24 have to stay to keep "Q+LFl" at 25.
    static const char* const texts[] = {
        "",    "F",   "Fl", "LFl", "Q",      "VQ",      "UQ",     "Iso",    "Oc",    "IQ",
        "IVQ", "IUQ", "Mo", "FFl", "Fl+LFl", "AlOc Fl", "FLFl",   "AlOc",   "AlLFl", "AlFl",
        "Al",  "",    "",   "",    "",       "Q+LFl",   "VQ+LFl", "UQ+LFl", "Al",    "AlF Fl"};
    const int count = (int)(sizeof texts / sizeof *texts);
    copy(cchr, LitdsnCharacteristicSize, ichr >= 0 && ichr < count ? texts[ichr] : "");
}

int get_sig_group(const char* sgrp, char cgrp[][LitdsnGroupSize]) {
    int n = 0, len = 0;
    for (int i = 0; i < LitdsnGroupCount; i++) cgrp[i][0] = '\0';
    if (!sgrp) return 0;
    for (size_t i = 0; sgrp[i] && i < MaxList && n < LitdsnGroupCount; i++) {
        // A longer group is cut; its ")" still ends it.
        if (len < LitdsnGroupSize - 1) {
            cgrp[n][len++] = sgrp[i];
            cgrp[n][len] = '\0';
        }
        if (sgrp[i] == ')') {
            n++;
            len = 0;
        }
    }
    // Only groups closed by ")" are counted, so "(2" returns 0 and describe then prints the
    // characteristic alone.
    return n;
}

int get_colour(const char* icol, char ccol[][LitdsnColourSize]) {
    int n = 0;
    Tokens tokens(icol);
    while (n < LitdsnColourCount) {
        const char* t = tokens.next();
        if (!t) break;
        // A code without a letter still takes a slot, as an empty string: "2,3" returns 2 with ""
        // and "R".
        copy(ccol[n++], LitdsnColourSize, colourLetter(atoi(t)));
    }
    return n;
}

int get_colour_ex(const unsigned char* collist, int colcnt, char ccol[][LitdsnColourSize]) {
    int n = 0;
    for (int i = 0; collist && i < colcnt && n < LitdsnColourCount; i++) {
        const char* letter = colourLetter(collist[i]);
        // Unlike in get_colour, codes without a letter take no slot here: 2 and 3 return 1 with
        // "R".
        if (*letter) copy(ccol[n++], LitdsnColourSize, letter);
    }
    return n;
}

int get_status(const char* sstat, char cstat[][LitdsnStatusSize]) {
    int n = 0;
    Tokens tokens(sstat);
    while (n < LitdsnStatusCount) {
        const char* t = tokens.next();
        if (!t) break;
        const int code = atoi(t);
        // Other codes store an empty string and still count, which is why describe skips blank
        // entries.
        copy(cstat[n++], LitdsnStatusSize,
             code == 2    ? "(occas)"
             : code == 7  ? "(temp)"
             : code == 8  ? "(priv)"
             : code == 11 ? "(exting)"
                          : "");
    }
    return n;
}

void litdsn01(const char* CATLIT, const int* LITCHR, const char* SIGGRP, const char* COLOUR,
              const float* SIGPER, const float* HEIGHT, const float* VALNMR, const char* STATUS, char* LITDSN,
              size_t LITDSNSIZE) {
    char ccol[LitdsnColourCount][LitdsnColourSize];
    // Only the first n rows of ccol are written, so describe must not read beyond them.
    const int n = get_colour(COLOUR, ccol);
    describe(CATLIT, LITCHR, SIGGRP, ccol, n, SIGPER, HEIGHT, VALNMR, STATUS, LITDSN, LITDSNSIZE);
}

void litdsn01_ex(const char* CATLIT, const int* LITCHR, const char* SIGGRP, const unsigned char* COLOUR,
                 int COLOURCNT, const float* SIGPER, const float* HEIGHT, const float* VALNMR,
                 const char* STATUS, char* LITDSN, size_t LITDSNSIZE) {
    char ccol[LitdsnColourCount][LitdsnColourSize];
    const int n = get_colour_ex(COLOUR, COLOURCNT, ccol);
    describe(CATLIT, LITCHR, SIGGRP, ccol, n, SIGPER, HEIGHT, VALNMR, STATUS, LITDSN, LITDSNSIZE);
}

}  // namespace JubLib
