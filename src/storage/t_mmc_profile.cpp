// The owner profile file "profile.txt" on the cards, the owner lines kept by the settings store,
// and waypoint names made from file stems.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base/u_wstring.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/t_nvram.h"
#include "runtime/u_mail.h"
#include "storage/t_mmc_internal.h"
#include "storage/u_mmc.h"

namespace {

const char* const s_ids[MMC_PROFILE_IDS] = {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB",
                                            "SLNG", "SLNS", "SMDL", "SIMT", "WVER", "RVER", "TVER"};
constexpr int kSEDU = 1, kSEIU = 3, kSENU = 5;
constexpr U32 kMaxFile = 511;

MMC_PROFILE_DATA s_sProfileData;

FOURCHARID fcc(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

// A wide version text (two bytes a character, high byte first) in plain characters.
void plain(char* out, size_t size, const char* wide, size_t wideSize) {
    size_t n = 0;
    for (size_t i = 0; i + 1 < wideSize && n + 1 < size; i += 2) {
        if (!wide[i] && !wide[i + 1]) break;
        out[n++] = wide[i + 1];
    }
    out[n] = '\0';
}

// One value of a line: the text up to the separator, fitting size; false when absent or too long.
bool field(const char*& p, const char* end, const char* label, char sep, char* out, size_t size) {
    const size_t l = strlen(label);
    if ((size_t)(end - p) < l || memcmp(p, label, l) != 0) return false;
    p += l;
    const char* stop = sep ? (const char*)memchr(p, sep, (size_t)(end - p)) : end;
    if (!stop) return false;
    const size_t n = (size_t)(stop - p);
    if (n >= size) return false;
    memcpy(out, p, n);
    out[n] = '\0';
    p = sep ? stop + 1 : stop;
    return true;
}

bool hexValue(const char* p, const char* end, U32* out) {
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    if (p == end || end - p > 8) return false;
    U32 v = 0;
    for (; p < end; p++) {
        const char c = *p;
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return false;
        v = v << 4 | (U32)d;
    }
    *out = v;
    return true;
}

bool differs(const MMC_PROFILE_DATA& a, const MMC_PROFILE_DATA& b) {
    if (a.numVerNumX1000 != b.numVerNumX1000) return true;
    if (strcmp(a.sVersionInfo.version, b.sVersionInfo.version) ||
        strcmp(a.sVersionInfo.date, b.sVersionInfo.date) || strcmp(a.sVersionInfo.rev, b.sVersionInfo.rev) ||
        strcmp(a.sVersionInfo.speed, b.sVersionInfo.speed))
        return true;
    for (int i = 0; i < 4; i++)
        if (strncmp(a.PersonalizationData[i], b.PersonalizationData[i], 20)) return true;
    return memcmp(a.u32IdVals, b.u32IdVals, sizeof a.u32IdVals) != 0;
}

// The card's profile.txt; false when missing, unreadable or longer than the largest profile.
bool readCardFile(int slot, std::string& text) {
    const std::string path = T_MMC_sCardRoot(slot) + "profile.txt";
    BUFFERED_IO_CONTROL* f = U_MMC_psBufferedOpen(path.c_str(), "rb", nullptr, 0);
    if (!f) return false;
    char buf[kMaxFile + 1];
    const S32 n = U_MMC_nBufferedRead(buf, sizeof buf, f);
    const bool ok = !ferror(f->pFile) && n >= 0 && (U32)n <= kMaxFile;
    U_MMC_nBufferedClose(f);
    if (ok) text.assign(buf, (size_t)n);
    return ok;
}

void adopt(const char lines[4][21]) {
    if (!T_MMC_bComparePersonalizationData(lines)) {
        T_MMC_vUpdatePersonalizationData(lines);
        T_MMC_vCopyPersonalizationData(lines);
    }
}

}  // namespace

const MMC_PROFILE_DATA* T_MMC_psUnitProfile(void) {
    return &s_sProfileData;
}

void T_MMC_bFillProfileStruct(void) {
    MMC_PROFILE_DATA& p = s_sProfileData;
    memset(&p, 0, sizeof p);
    p.numVerNumX1000 = 1010;
    if (const VERSION_INFO* v = VERSION_pversion_infoGetCurrentVersion()) {
        plain(p.sVersionInfo.version, sizeof p.sVersionInfo.version, v->version, sizeof v->version);
        plain(p.sVersionInfo.date, sizeof p.sVersionInfo.date, v->date, sizeof v->date);
        plain(p.sVersionInfo.speed, sizeof p.sVersionInfo.speed, v->speed, sizeof v->speed);
        plain(p.sVersionInfo.rev, sizeof p.sVersionInfo.rev, v->rev, sizeof v->rev);
    }
    for (int i = 0; i < MMC_PROFILE_IDS; i++) {
        if (i >= 11) {
            p.u32IdVals[i] = 3;
            continue;
        }
        U32 v = 0;
        p.u32IdVals[i] = H_DATABASE_bFetchU32(fcc(s_ids[i]), &v) ? v : 0xFFFFFFFFu;
    }
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (!nvr) return;
    PERSONALIZATION_DATA_BLOCK block;
    memset(&block, 0, sizeof block);
    auto* m = U_MAIL_pNew<MSG_READ_PERSONALIZED>(CMD_ID_READ_PERSONALIZED);
    m->pPersonData = &block;
    L_MBOX_SendWait(nvr, &m->Header.msghdr, MSG_PRIORITY_NORMAL, SEMA_MMC_MISC);
    const BOOLEAN ok = m->bSuccess;
    H_MEMORY_vFree(m);
    if (!ok) return;
    const U8* b = reinterpret_cast<const U8*>(block.data);
    size_t at = 0;
    for (int line = 0; line < 4 && at < sizeof block && b[at]; line++) {
        size_t n = 0;
        while (at < sizeof block && b[at] && b[at] != 0x03) {
            if (n < 20) p.PersonalizationData[line][n++] = (char)b[at];
            at++;
        }
        if (at < sizeof block && b[at] == 0x03) at++;
    }
}

U32 T_MMC_u32FormatProfile(const MMC_PROFILE_DATA* p, char* out, U32 size) {
    std::string t;
    char line[160];
    snprintf(line, sizeof line, "Profile:Ver.%1d.%03d%s", p->numVerNumX1000 / 1000, p->numVerNumX1000 % 1000,
             "\r\n");
    t += line;
    snprintf(line, sizeof line, "Ver.%s%sDat.%s%sRev.%s%sSpd.%s%s", p->sVersionInfo.version, ";",
             p->sVersionInfo.date, ";", p->sVersionInfo.rev, ";", p->sVersionInfo.speed, "\r\n");
    t += line;
    for (int i = 0; i < MMC_PROFILE_IDS; i++) {
        snprintf(line, sizeof line, "%.4s%s0x%08x%s", s_ids[i], ";", (unsigned)p->u32IdVals[i], "\r\n");
        t += line;
    }
    for (int i = 0; i < 4; i++) {
        snprintf(line, sizeof line, "P%1d%s%.20s%s", i + 1, ";", p->PersonalizationData[i], "\r\n");
        t += line;
    }
    if (t.size() > kMaxFile) t.resize(kMaxFile);
    if (!out || size == 0) return (U32)t.size();
    const size_t n = t.size() < size - 1 ? t.size() : size - 1;
    memcpy(out, t.data(), n);
    out[n] = '\0';
    return (U32)n;
}

BOOLEAN T_MMC_bParseProfile(const char* pcText, U32 u32Length, MMC_PROFILE_DATA* pOut) {
    if (!pcText || !pOut) return FALSE;
    MMC_PROFILE_DATA card;
    memset(&card, 0, sizeof card);
    const char* p = pcText;
    const char* const end = pcText + u32Length;
    int lineNo = 0, ids = 0, owners = 0;
    bool idsDone = false;
    while (owners < 4) {
        const char* stop = p;
        while (stop + 1 < end && !(stop[0] == '\r' && stop[1] == '\n')) stop++;
        if (stop + 1 >= end) return FALSE;  // every line ends with CR LF
        const char* q = p;
        const size_t len = (size_t)(stop - p);
        if (len == 0 || memchr(p, '\0', len)) return FALSE;
        if (lineNo == 0) {
            const char* dot = (const char*)memchr(p, '.', len);
            if (!dot || dot + 1 == stop) return FALSE;
            const char* d = dot + 1;
            long whole = 0, frac = 0;
            int fracDigits = 0;
            while (d < stop && *d >= '0' && *d <= '9' && whole < 100000) whole = whole * 10 + (*d++ - '0');
            if (d == dot + 1) return FALSE;
            if (d < stop && *d == '.') {
                d++;
                while (d < stop && *d >= '0' && *d <= '9') {
                    if (fracDigits < 3) frac = frac * 10 + (*d - '0'), fracDigits++;
                    d++;
                }
            }
            if (d != stop) return FALSE;
            while (fracDigits++ < 3) frac *= 10;
            card.numVerNumX1000 = (int)(whole * 1000 + frac);
        } else if (lineNo == 1) {
            VERSION_TEXTS& v = card.sVersionInfo;
            if (!field(q, stop, "Ver.", ';', v.version, sizeof v.version) ||
                !field(q, stop, "Dat.", ';', v.date, sizeof v.date) ||
                !field(q, stop, "Rev.", ';', v.rev, sizeof v.rev) ||
                !field(q, stop, "Spd.", 0, v.speed, sizeof v.speed))
                return FALSE;
        } else if (!idsDone) {
            U32 value = 0;
            if (len < 6 || p[4] != ';' || !hexValue(p + 5, stop, &value)) return FALSE;
            for (int i = 0; i < MMC_PROFILE_IDS; i++)
                if (memcmp(p, s_ids[i], 4) == 0) card.u32IdVals[i] = value;
            ids++;
            if (ids == MMC_PROFILE_IDS || memcmp(p, "TVER", 4) == 0) idsDone = true;
        } else {
            if (len < 3 || p[0] != 'P' || p[1] < '1' || p[1] > '4' || p[2] != ';') return FALSE;
            const size_t n = len - 3 < 20 ? len - 3 : 20;
            char* dest = card.PersonalizationData[p[1] - '1'];
            memcpy(dest, p + 3, n);
            dest[n] = '\0';
            owners++;
        }
        lineNo++;
        p = stop + 2;
    }
    *pOut = card;
    return TRUE;
}

BOOLEAN T_MMC_bWriteProfileFile(int nSlot) {
    char text[512];
    memset(text, 0, sizeof text);
    const U32 n = T_MMC_u32FormatProfile(&s_sProfileData, text, sizeof text);
    const std::string path = T_MMC_sCardRoot(nSlot) + "profile.txt";
    BUFFERED_IO_CONTROL* f = U_MMC_psBufferedOpen(path.c_str(), "wb", nullptr, 0);
    if (!f) return FALSE;
    const bool written = U_MMC_nBufferedWrite(text, (S32)n, f) == (S32)n;
    const S32 closed = U_MMC_nBufferedClose(f);
    if (closed == -1) {
        // The record stays when its last bytes could not go: given up, the file is rewritten at
        // the next insertion.
        f->numCount = 0;
        U_MMC_nBufferedClose(f);
        return FALSE;
    }
    return written && closed == 0;
}

void T_MMC_vCopyPersonalizationData(const char lines[4][21]) {
    for (int i = 0; i < 4; i++) {
        strncpy(s_sProfileData.PersonalizationData[i], lines[i], 20);
        s_sProfileData.PersonalizationData[i][20] = '\0';
    }
}

BOOLEAN T_MMC_bComparePersonalizationData(const char lines[4][21]) {
    for (int i = 0; i < 4; i++)
        if (strncmp(s_sProfileData.PersonalizationData[i], lines[i], 20)) return FALSE;
    return TRUE;
}

void T_MMC_vUpdatePersonalizationData(const char lines[4][21]) {
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (!nvr) return;
    PERSONALIZATION_DATA_BLOCK block;
    memset(&block, 0, sizeof block);
    U8* b = reinterpret_cast<U8*>(block.data);
    size_t at = 0;
    for (int i = 0; i < 4; i++) {
        const size_t n = strnlen(lines[i], 20);
        if (i == 3 && n == 0) break;
        memcpy(b + at, lines[i], n);
        at += n;
        if (i < 3) b[at++] = 0x03;
    }
    auto* m = U_MAIL_pNew<MSG_WRITE_PERSONALIZED>(CMD_ID_WRITE_PERSONALIZED);
    m->pPersonData = &block;
    L_MBOX_SendWait(nvr, &m->Header.msghdr, MSG_PRIORITY_NORMAL, SEMA_MMC_MISC);
    H_MEMORY_vFree(m);
}

void T_MMC_vProfileExchange(int nSlot) {
    const bool writable = T_MMC_sCardFlags(nSlot).bWriteEnabled;
    std::string text;
    MMC_PROFILE_DATA card;
    if (!readCardFile(nSlot, text) || !T_MMC_bParseProfile(text.data(), (U32)text.size(), &card)) {
        if (writable) {
            T_MMC_bFillProfileStruct();
            T_MMC_bWriteProfileFile(nSlot);
        }
        return;
    }
    T_MMC_bFillProfileStruct();
    const U32* unit = s_sProfileData.u32IdVals;
    const U32* ids = card.u32IdVals;
    if (ids[kSEDU] == unit[kSEDU] && ids[kSEIU] == unit[kSEIU] && ids[kSENU] == unit[kSENU]) {
        adopt(card.PersonalizationData);
        if (writable && differs(card, s_sProfileData)) T_MMC_bWriteProfileFile(nSlot);
    } else if (ids[kSEDU] == 0 && ids[kSEIU] == 0) {
        if (ids[kSENU] == 0) {
            adopt(card.PersonalizationData);
        } else if (ids[kSENU] == 1) {
            adopt(card.PersonalizationData);
            if (writable) T_MMC_bWriteProfileFile(nSlot);
        }
    }
}

void T_MMC_vHandleWaypointLanguage(char* pDest, const char* pSource) {
    memset(pDest, 0, 12);
    if (!pSource) return;
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        strncpy(pDest, pSource, 11);
        return;
    }
    const int lang = nCurrentLanguage();
    const bool cjk = lang == LANGUAGE_KOREAN || lang == LANGUAGE_CHINESE_SIMPLIFIED ||
                     lang == LANGUAGE_CHINESE_TRADITIONAL;
    size_t at = 0;
    if (cjk) {
        pDest[at++] = (char)0xFD;
        pDest[at++] = (char)0xFF;
    }
    const size_t len = strlen(pSource);
    if (len == 0) return;
    const size_t tail = cjk ? 3 : 4;
    std::string chars(1, pSource[0]);
    const size_t from = len - 1 > tail ? len - tail : 1;
    chars.append(pSource + from, len - from);
    for (char c : chars) {
        if (at + 2 > 12) break;
        pDest[at++] = 0;
        pDest[at++] = c;
    }
}
