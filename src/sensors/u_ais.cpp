// The AIS decoder: sentence checks, fragment assembly, the bit fields of the messages the pool
// keeps, and the pool itself.
#include "sensors/u_ais.h"

#include <string.h>

#include <initializer_list>

namespace {

// The 168 armoured characters of five slots hold the longest message (1008 bits).
constexpr U32 kMaxPayloadChars = 168;
constexpr U32 kMaxBytes = (kMaxPayloadChars * 6 + 7) / 8;

// The payload as packed bits, most significant first. The readers don't compare against u32Count,
// so a decoder must check the length itself. The eight spare bytes let a field that starts near
// the end run over into zeros.
struct Bits {
    U8 au8[kMaxBytes + 8];
    U32 u32Count;

    // width 1 to 30; bits past the payload read as zero.
    U32 u(U32 start, U32 width) const {
        // Gathers the bytes the field touches, shifts out the bits behind it and masks those in
        // front. u(38, 4) reads bytes 4 and 5, shifts right by 48 - 42 = 6 and keeps four bits.
        // Thirty bits at an odd offset can span five bytes, hence the 64-bit accumulator.
        const U32 first = start >> 3, end = (start + width + 7) >> 3;
        U64 v = 0;
        for (U32 i = first; i < end; i++) v = (v << 8) | au8[i];
        return (U32)((v >> (end * 8 - start - width)) & ((1ull << width) - 1));
    }
    S32 s(U32 start, U32 width) const {
        const U32 v = u(start, width);
        // Sign extension without a branch: flipping the sign bit and subtracting it maps the upper
        // half to negatives. At width 8, 0x80 becomes 0 - 128 = -128 and 0xFF becomes 127 - 128 =
        // -1.
        const U32 sign = 1u << (width - 1);
        return (S32)((v ^ sign) - sign);
    }
    // Six-bit text; the "@" padding and trailing blanks are dropped.
    void text(U32 start, U32 chars, UCHAR* pOut, U32 outSize) const {
        U32 n = 0;
        for (U32 i = 0; i < chars && n + 1 < outSize; i++) {
            // Codes 0 to 31 stand for "@", "A" to "Z" and the signs up to "_"; 32 to 63 are
            // already ASCII. So 1 becomes "A" and 48 stays "0".
            const U32 c = u(start + 6 * i, 6);
            pOut[n++] = (UCHAR)(c < 32 ? c + 64 : c);
        }
        pOut[n] = 0;
        while (n > 0 && (pOut[n - 1] == ' ' || pOut[n - 1] == '@')) pOut[--n] = 0;
    }
};

// Turns armoured characters into bits. The length check comes first because it alone bounds the
// writes to au8. After a false return b is partly filled and its count is not set.
bool bArmour(const char* p, U32 n, Bits* b) {
    if (n > kMaxPayloadChars) return false;
    // Six bits a character into a running word, a byte out whenever eight are there.
    U32 acc = 0, held = 0, out = 0;
    for (U32 i = 0; i < n; i++) {
        const U8 c = (U8)p[i];
        if (c < '0' || c > 'w' || (c > 'W' && c < '`')) return false;
        // The alphabet has a gap between "W" and "`", closed by taking off 8 more: "W" gives 39,
        // "`" gives 48 - 8 = 40 and "w" gives 71 - 8 = 63.
        U32 v = c - 48u;
        if (v > 40) v -= 8;
        // Bits already written out drift off the top of acc. Only the low "held" bits count, and
        // there are never more than 12 of them.
        acc = acc << 6 | v;
        held += 6;
        if (held >= 8) {
            held -= 8;
            b->au8[out++] = (U8)(acc >> held);
        }
    }
    // Left-over bits go to the top of a last byte, where u() expects them. The rest of the array
    // is then cleared, spare bytes included, so that reads past the payload give zero.
    if (held) b->au8[out++] = (U8)(acc << (8 - held));
    memset(b->au8 + out, 0, sizeof b->au8 - out);
    b->u32Count = n * 6;
    return true;
}

// Marks a value as usable. A field that is carried but not marked here was sent as "not
// available", and vApply then withdraws the target's older flag.
void vSet(AIS_MESSAGE* m, AIS_VALIDITY f) {
    m->validityFlag[f] = TRUE;
}

// Marks what the message type has room for, whatever its value. Call it only after the length
// check, since vApply clears flags on the strength of it.
void vCarries(AIS_MESSAGE* m, std::initializer_list<AIS_VALIDITY> fields) {
    for (AIS_VALIDITY f : fields) m->carried[f] = TRUE;
}

constexpr std::initializer_list<AIS_VALIDITY> kPositionFields = {AIS_VALID_SOG,      AIS_VALID_POS_ACCURACY,
                                                                 AIS_VALID_LATITUDE, AIS_VALID_LONGITUDE,
                                                                 AIS_VALID_COG,      AIS_VALID_TIME_STAMP};

// The position block shared by messages 1 to 3, 9, 18 and 19 (longitude at lonBit, latitude
// right after it).
void vPosition(const Bits& b, U32 accBit, U32 lonBit, AIS_MESSAGE* m) {
    m->Info.PosAccuracy = (enPosAccuracy)b.u(accBit, 1);
    vSet(m, AIS_VALID_POS_ACCURACY);
    // Both are signed counts of 1/600000 degree, so 108000000 is 180 degrees and 54000000 is 90.
    // Either both coordinates become valid or neither does, so a target never gets half a new
    // position.
    const S32 lon = b.s(lonBit, 28);
    const S32 lat = b.s(lonBit + 28, 27);
    // 181 and 91 degrees mean "not available"; anything past the poles or the date line is junk.
    if (lon >= -108000000 && lon <= 108000000 && lat >= -54000000 && lat <= 54000000) {
        m->Info.Longitude = lon / 600000.0;
        m->Info.Latitude = lat / 600000.0;
        vSet(m, AIS_VALID_LONGITUDE);
        vSet(m, AIS_VALID_LATITUDE);
    }
}

void vCourse(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    // Tenths of a degree: 3599 is 359.9. 3600 means "not available", and higher values are refused
    // with it.
    const U32 cog = b.u(bit, 12);
    if (cog < 3600) {
        m->Info.Cog = cog / 10.0;
        vSet(m, AIS_VALID_COG);
    }
}

void vSpeedTenths(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    // 1023 means "not available"; 1022 still passes, as 102.2 knots.
    const U32 sog = b.u(bit, 10);
    if (sog != 1023) {
        m->Info.Sog = sog / 10.0;
        vSet(m, AIS_VALID_SOG);
    }
}

void vHeading(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    const U32 hdg = b.u(bit, 9);
    if (hdg < 360) {
        m->Info.TrueHeading = hdg;
        vSet(m, AIS_VALID_TRUE_HEADING);
    }
}

void vSecond(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    // 60 to 63 are status codes of the position source, not seconds.
    const U32 sec = b.u(bit, 6);
    if (sec < 60) {
        m->Info.TimeStamp_UTCsec = (UCHAR)sec;
        vSet(m, AIS_VALID_TIME_STAMP);
    }
}

void vName(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    b.text(bit, 20, m->Info.Name, sizeof m->Info.Name);
    // A name of padding alone trims to nothing and stays invalid. The target then loses its name
    // flag, though the old text remains in its Name.
    if (m->Info.Name[0]) vSet(m, AIS_VALID_NAME);
}

void vDimensions(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    // Four fields in 30 bits: 9 for bow, 9 for stern, 6 for port and 6 for starboard. All zeros
    // are still marked valid.
    m->Info.ShipDimension.DimBow_A = b.u(bit, 9);
    m->Info.ShipDimension.DimStern_B = b.u(bit + 9, 9);
    m->Info.ShipDimension.DimPort_C = b.u(bit + 18, 6);
    m->Info.ShipDimension.DimStarboard_D = b.u(bit + 24, 6);
    vSet(m, AIS_VALID_DIMENSION);
}

void vShipType(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    m->Info.ShipType = (UCHAR)b.u(bit, 8);
    vSet(m, AIS_VALID_SHIP_TYPE);
}

void vCallSign(const Bits& b, U32 bit, AIS_MESSAGE* m) {
    b.text(bit, 7, m->Info.CallSign, sizeof m->Info.CallSign);
    if (m->Info.CallSign[0]) vSet(m, AIS_VALID_CALL_SIGN);
}

// The shortest position report (messages 1 to 3) still decoded.
constexpr U32 kShortPositionReport = 163;

// -128: no information; +-127: turning faster than 5 degrees in 30 s, no rate available (the
// direction is kept, the rate stays unknown); else 4.733 times the root of degrees a minute.
void vRateOfTurn(S32 rot, AIS_MESSAGE* m) {
    if (rot == -128) return;
    // The square below loses the sign, so the direction is kept apart and set before the early
    // return for +-127. A rate of -47 gives Right false and a value of (47 / 4.733) squared, about
    // 98.6.
    m->Info.Rot.Right = rot > 0;
    if (rot == 127 || rot == -127) return;
    const double r = rot / 4.733;
    m->Info.Rot.Value = r * r;
    vSet(m, AIS_VALID_ROT);
}

// Expects a zeroed message, as it writes only the fields it finds. 38 bits cover the type, two
// skipped bits and the MMSI. Each case checks its length before it marks anything as carried.
U32 u32Decode(const Bits& b, AIS_MESSAGE* m) {
    if (b.u32Count < 38) return AIS_STATUS_BAD_MESSAGE;
    m->u8Type = (U8)b.u(0, 6);
    m->u32MMSI = b.u(8, 30);
    m->Info.MMSI = m->u32MMSI;
    m->Info.LastMsg = m->u8Type;
    switch (m->u8Type) {
        case 1:
        case 2:
        case 3: {
            // Some base stations send these short; gpsd takes them from 163 bits on, where every
            // field up to the communication state is complete.
            if (b.u32Count < kShortPositionReport) return AIS_STATUS_BAD_MESSAGE;
            vCarries(m, kPositionFields);
            vCarries(m, {AIS_VALID_NAV_STATUS, AIS_VALID_ROT, AIS_VALID_TRUE_HEADING});
            m->Info.NavStatus = (enNavStatus)b.u(38, 4);
            vSet(m, AIS_VALID_NAV_STATUS);
            vRateOfTurn(b.s(42, 8), m);
            vSpeedTenths(b, 50, m);
            vPosition(b, 60, 61, m);
            vCourse(b, 116, m);
            vHeading(b, 128, m);
            vSecond(b, 137, m);
            return AIS_STATUS_OK;
        }
        case 5: {
            // Some transmitters leave off the last two bits.
            if (b.u32Count < 422) return AIS_STATUS_BAD_MESSAGE;
            // The 422 bits asked for above are exactly where the destination ends: 302 + 20 * 6.
            vCarries(m, {AIS_VALID_IMO, AIS_VALID_CALL_SIGN, AIS_VALID_NAME, AIS_VALID_SHIP_TYPE,
                         AIS_VALID_DIMENSION, AIS_VALID_ETA, AIS_VALID_DRAUGHT, AIS_VALID_DESTINATION});
            m->Info.IMO = b.u(40, 30);
            if (m->Info.IMO) vSet(m, AIS_VALID_IMO);
            vCallSign(b, 70, m);
            vName(b, 112, m);
            vShipType(b, 232, m);
            vDimensions(b, 240, m);
            // The date and time are stored as sent and marked valid without a range check, so
            // values such as month 0 or hour 24 reach the target.
            m->Info.Eta.Month = (U8)b.u(274, 4);
            m->Info.Eta.Day = (U8)b.u(278, 5);
            m->Info.Eta.Hour = (U8)b.u(283, 5);
            m->Info.Eta.Minute = (U8)b.u(288, 6);
            vSet(m, AIS_VALID_ETA);
            m->Info.Draught = b.u(294, 8) / 10.0;
            vSet(m, AIS_VALID_DRAUGHT);
            b.text(302, 20, m->Info.Destination, sizeof m->Info.Destination);
            if (m->Info.Destination[0]) vSet(m, AIS_VALID_DESTINATION);
            return AIS_STATUS_OK;
        }
        case 9: {
            if (b.u32Count < 168) return AIS_STATUS_BAD_MESSAGE;
            vCarries(m, kPositionFields);
            vCarries(m, {AIS_VALID_ALTITUDE});
            const U32 alt = b.u(38, 12);
            if (alt != 4095) {
                m->Info.Altitude = alt;
                vSet(m, AIS_VALID_ALTITUDE);
            }
            // Not vSpeedTenths: the field has the same width, but its unit here is a whole knot.
            const U32 sog = b.u(50, 10);
            if (sog != 1023) {
                m->Info.Sog = sog;  // whole knots for aircraft
                vSet(m, AIS_VALID_SOG);
            }
            vPosition(b, 60, 61, m);
            vCourse(b, 116, m);
            vSecond(b, 128, m);
            return AIS_STATUS_OK;
        }
        // Both types share their layout up to the time stamp; only 19 goes on with name, ship type
        // and dimensions, which end at bit 301.
        case 18:
        case 19: {
            if (b.u32Count < (m->u8Type == 18 ? 168u : 312u)) return AIS_STATUS_BAD_MESSAGE;
            vCarries(m, kPositionFields);
            vCarries(m, {AIS_VALID_TRUE_HEADING});
            if (m->u8Type == 19) vCarries(m, {AIS_VALID_NAME, AIS_VALID_SHIP_TYPE, AIS_VALID_DIMENSION});
            vSpeedTenths(b, 46, m);
            vPosition(b, 56, 57, m);
            vCourse(b, 112, m);
            vHeading(b, 124, m);
            vSecond(b, 133, m);
            if (m->u8Type == 19) {
                vName(b, 143, m);
                vShipType(b, 263, m);
                vDimensions(b, 271, m);
            }
            return AIS_STATUS_OK;
        }
        case 24: {
            // Part 0 needs 40 + 120 = 160 bits for its name; part 1 needs two more, as its
            // dimensions end at 132 + 30 = 162. Each part is applied by itself, and the two meet
            // in the target with the same MMSI.
            if (b.u32Count < 160) return AIS_STATUS_BAD_MESSAGE;
            m->u8PartNumber = (U8)b.u(38, 2);
            if (m->u8PartNumber == 0) {
                vCarries(m, {AIS_VALID_NAME});
                vName(b, 40, m);
                return AIS_STATUS_OK;
            }
            if (m->u8PartNumber != 1 || b.u32Count < 162) return AIS_STATUS_BAD_MESSAGE;
            // The dimension counts as carried for auxiliary craft too. Since it is not set for
            // them below, such a message clears any dimension flag the target had.
            vCarries(m, {AIS_VALID_SHIP_TYPE, AIS_VALID_CALL_SIGN, AIS_VALID_DIMENSION});
            vShipType(b, 40, m);
            vCallSign(b, 90, m);
            // Auxiliary craft carry their mother ship's MMSI where others have their size.
            if (m->u32MMSI / 10000000u != 98) vDimensions(b, 132, m);
            return AIS_STATUS_OK;
        }
        default:
            return AIS_STATUS_NOT_HANDLED;
    }
}

// Copies the fields the message carries; the others keep what earlier messages gave.
void vApply(const AIS_MESSAGE& m, aisTargetINFO* t) {
    const aisTargetINFO& s = m.Info;
    const BOOL* v = m.validityFlag;
    t->validTarget = TRUE;
    t->MMSI = m.u32MMSI;
    t->LastMsg = m.u8Type;
    if (v[AIS_VALID_NAV_STATUS]) t->NavStatus = s.NavStatus;
    // A turn without a rate still tells its direction.
    if (m.carried[AIS_VALID_ROT]) t->Rot = s.Rot;
    if (v[AIS_VALID_SOG]) t->Sog = s.Sog;
    if (v[AIS_VALID_POS_ACCURACY]) t->PosAccuracy = s.PosAccuracy;
    if (v[AIS_VALID_LATITUDE]) t->Latitude = s.Latitude;
    if (v[AIS_VALID_LONGITUDE]) t->Longitude = s.Longitude;
    if (v[AIS_VALID_COG]) t->Cog = s.Cog;
    if (v[AIS_VALID_TRUE_HEADING]) t->TrueHeading = s.TrueHeading;
    if (v[AIS_VALID_TIME_STAMP]) t->TimeStamp_UTCsec = s.TimeStamp_UTCsec;
    if (v[AIS_VALID_ALTITUDE]) t->Altitude = s.Altitude;
    if (v[AIS_VALID_NAME]) memcpy(t->Name, s.Name, sizeof t->Name);
    if (v[AIS_VALID_SHIP_TYPE]) t->ShipType = s.ShipType;
    if (v[AIS_VALID_DIMENSION]) t->ShipDimension = s.ShipDimension;
    if (v[AIS_VALID_IMO]) t->IMO = s.IMO;
    if (v[AIS_VALID_CALL_SIGN]) memcpy(t->CallSign, s.CallSign, sizeof t->CallSign);
    if (v[AIS_VALID_ETA]) t->Eta = s.Eta;
    if (v[AIS_VALID_DESTINATION]) memcpy(t->Destination, s.Destination, sizeof t->Destination);
    if (v[AIS_VALID_DRAUGHT]) t->Draught = s.Draught;
    // A field the message type carries as "not available" is no longer known.
    for (U32 i = 0; i < AIS_VALIDITY_FLAGS; i++)
        if (m.carried[i]) t->validityFlag[i] = v[i];
}

// Zero alone would not do for an empty entry: these two enumerations have their own values for
// "nothing known".
void vEmptyEntry(ais_DeviceInfo* e) {
    memset(e, 0, sizeof *e);
    e->aisInfo.NavStatus = NAV_STATUS_NOT_DEFINED;
    e->aisInfo.PosAccuracy = LOWER_TEN_METERS;
}

// Finds the ship by MMSI, or takes a new slot, or the stalest one when the pool is full, and
// merges the message into it.
U32 u32ApplyToPool(AISPOOL* pool, const AIS_MESSAGE& m, U32 time) {
    U32 n = pool->NumOfTargets;
    if (n > AIS_MAX_TARGETS) n = pool->NumOfTargets = AIS_MAX_TARGETS;
    ais_DeviceInfo* e = nullptr;
    for (U32 i = 0; i < n && !e; i++)
        if (pool->TargetStruct[i].aisInfo.MMSI == m.u32MMSI) e = &pool->TargetStruct[i];
    if (!e) {
        if (n < AIS_MAX_TARGETS) {
            e = &pool->TargetStruct[n];
            pool->NumOfTargets = n + 1;
        } else {
            // A full pool keeps the ships heard most recently: of those heard at the same time,
            // the one whose message came first gives way.
            U32 k = 0;
            // The signed difference keeps the order right when the counter wraps: 5 - 0xFFFFFFFE
            // is 7, so 5 counts as later. This holds while the times lie less than half the range
            // apart.
            for (U32 i = 1; i < n; i++) {
                const S32 older =
                    (S32)(pool->TargetStruct[i].ReceiveLastTime - pool->TargetStruct[k].ReceiveLastTime);
                if (older < 0 || (older == 0 && (S32)(pool->au32Heard[i] - pool->au32Heard[k]) < 0)) k = i;
            }
            e = &pool->TargetStruct[k];
        }
        // Only for a slot that is new to this ship. Without it the fields and flags of the ship
        // that gave way would show under the new MMSI.
        vEmptyEntry(e);
    }
    vApply(m, &e->aisInfo);
    e->ReceiveLastTime = time;
    pool->s32LastApplied = (S32)(e - pool->TargetStruct);
    // au32Heard runs parallel to TargetStruct, and the growing number orders messages that carry
    // the same time.
    pool->au32Heard[pool->s32LastApplied] = ++pool->u32Heard;
    return AIS_STATUS_OK;
}

// Splits "AIVDM,c,n,s,ch,payload,fill" into its fields in place; false when malformed.
struct Sentence {
    U32 count, number;
    int seq;  // -1: blank
    char channel;
    // Points into the caller's sentence and is not terminated; use it only with chars, and only
    // while the sentence lives.
    const char* payload;
    U32 chars;
    U32 fill;
};

bool bHex(char c, U8* v) {
    if (c >= '0' && c <= '9')
        *v = (U8)(c - '0');
    else if (c >= 'A' && c <= 'F')
        *v = (U8)(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
        *v = (U8)(c - 'a' + 10);
    else
        return false;
    return true;
}

// Takes exactly one digit. The length is tested first so that an empty field is not read. *out may
// be written even when the range test fails.
bool bSmallNumber(const char* f, U32 len, U32 lo, U32 hi, U32* out) {
    if (len != 1 || f[0] < '0' || f[0] > '9') return false;
    *out = (U32)(f[0] - '0');
    return *out >= lo && *out <= hi;
}

bool bSplit(const char* s, Sentence* out) {
    if (*s == '!' || *s == '$') s++;
    // Talker (two letters, or "P" proprietary is not AIS) and VDM or VDO.
    if (strlen(s) < 6 || (strncmp(s + 2, "VDM,", 4) && strncmp(s + 2, "VDO,", 4))) return false;
    const char* star = strchr(s, '*');
    const char* end = star ? star : s + strlen(s);
    // The checksum is optional: a sentence without "*" is taken as it is. With one, the XOR of
    // everything from the talker up to the "*" must match the two hex digits.
    if (star) {
        U8 sum = 0, hi, lo;
        for (const char* p = s; p < star; p++) sum ^= (U8)*p;
        // The order matters: if the sentence ends right after "*", the first test fails and
        // star[2], past the terminator, is not read.
        if (!bHex(star[1], &hi) || !bHex(star[2], &lo) || (U8)(hi << 4 | lo) != sum) return false;
    }
    while (end > s && (end[-1] == '\r' || end[-1] == '\n')) end--;
    const char* f[6];
    U32 len[6];
    // Skips the talker and "VDM,". Five commas must follow; the sixth field takes all the rest, so
    // a surplus comma makes it longer than one digit and the sentence is refused.
    const char* p = s + 6;
    for (int i = 0; i < 5; i++) {
        const char* c = (const char*)memchr(p, ',', (size_t)(end - p));
        if (!c) return false;
        f[i] = p;
        len[i] = (U32)(c - p);
        p = c + 1;
    }
    f[5] = p;
    len[5] = (U32)(end - p);
    if (!bSmallNumber(f[0], len[0], 1, 9, &out->count)) return false;
    // The count just read is the upper limit here, so "2,3" is refused.
    if (!bSmallNumber(f[1], len[1], 1, out->count, &out->number)) return false;
    U32 seq = 0;
    if (len[2] == 0)
        out->seq = -1;
    else if (bSmallNumber(f[2], len[2], 0, 9, &seq))
        out->seq = (int)seq;
    else
        return false;
    if (len[3] > 1) return false;
    out->channel = len[3] ? f[3][0] : 0;
    out->payload = f[4];
    out->chars = len[4];
    return bSmallNumber(f[5], len[5], 0, 5, &out->fill);
}

}  // namespace

// Must run before the pool is first used. Zeroed fragment slots have count 0, which no sentence
// carries, so a continuation without its first part is refused.
void ais_InitStruct(AISPOOL* pPool) {
    if (!pPool) return;
    for (ais_DeviceInfo& e : pPool->TargetStruct) vEmptyEntry(&e);
    pPool->NumOfTargets = 0;
    memset(pPool->Fragments, 0, sizeof pPool->Fragments);
    pPool->s32LastApplied = -1;
    memset(pPool->au32Heard, 0, sizeof pPool->au32Heard);
    pPool->u32Heard = 0;
}

U32 U_AIS_u32DecodePayload(const char* pPayload, U32 u32Chars, U32 u32FillBits, AIS_MESSAGE* pMsg) {
    // Clears both flag arrays before any return; vApply trusts every flag it finds. pMsg must not
    // be null.
    memset(pMsg, 0, sizeof *pMsg);
    Bits b;
    if (!pPayload || u32FillBits > 5 || !bArmour(pPayload, u32Chars, &b)) return AIS_STATUS_BAD_MESSAGE;
    if (u32FillBits > b.u32Count) return AIS_STATUS_BAD_MESSAGE;
    // Fill bits only round the payload up to whole characters. 71 characters are 426 bits; with 2
    // fill bits, 424 remain.
    b.u32Count -= u32FillBits;
    return u32Decode(b, pMsg);
}

U32 ais_DecodeVDM(AISPOOL* pPool, U32* pu32SentenceNumber, U32* pu32SentenceCount, const char* pSentence,
                  const U32* pTime) {
    Sentence s;
    // Reset on every call, so that after it the index is -1 unless this very sentence changed a
    // target.
    if (pPool) pPool->s32LastApplied = -1;
    if (!pPool || !pSentence || !bSplit(pSentence, &s)) return AIS_STATUS_BAD_SENTENCE;
    if (pu32SentenceNumber) *pu32SentenceNumber = s.number;
    if (pu32SentenceCount) *pu32SentenceCount = s.count;
    const U32 time = pTime ? *pTime : 0;
    AIS_MESSAGE m;
    U32 status;
    if (s.count == 1) {
        status = U_AIS_u32DecodePayload(s.payload, s.chars, s.fill, &m);
    } else {
        // One slot for each sequence number, with the blank one (-1) at index 0. The channel is
        // not part of the index, so a first fragment on another channel replaces an unfinished
        // assembly with the same number.
        AIS_FRAGMENTS& a = pPool->Fragments[s.seq + 1];
        if (s.number == 1) {
            a.u8Count = (U8)s.count;
            a.u8Next = 1;
            a.cChannel = s.channel;
            a.u16Chars = 0;
        } else if (a.u8Count != s.count || a.u8Next != s.number || a.cChannel != s.channel) {
            // A gap ends the assembly. After 1 of 3 the slot waits for 2; if 3 comes instead,
            // everything is refused until a new first fragment.
            a.u8Count = 0;
            return AIS_STATUS_BAD_FRAGMENT;
        }
        // Checked before the copy, as it guards sPayload. Fill bits are allowed only in the last
        // fragment, since any earlier ones would shift all that follows.
        if (a.u16Chars + s.chars > kMaxPayloadChars || (s.number < s.count && s.fill != 0)) {
            a.u8Count = 0;
            return AIS_STATUS_BAD_FRAGMENT;
        }
        memcpy(a.sPayload + a.u16Chars, s.payload, s.chars);
        a.u16Chars = (U16)(a.u16Chars + s.chars);
        if (s.number < s.count) {
            a.u8Next++;
            // OK here means the fragment was stored; s32LastApplied is still -1 because no target
            // has changed.
            return AIS_STATUS_OK;
        }
        // The slot is freed before decoding, whatever the result, so a repeated last fragment is
        // refused.
        a.u8Count = 0;
        status = U_AIS_u32DecodePayload(a.sPayload, a.u16Chars, s.fill, &m);
    }
    if (status != AIS_STATUS_OK) return status;
    return u32ApplyToPool(pPool, m, time);
}

void ais_RemoveTarget(AISPOOL* pPool, U32 nIndex) {
    if (!pPool || nIndex >= pPool->NumOfTargets || pPool->NumOfTargets > AIS_MAX_TARGETS) return;
    // Targets behind the removed one move down a place, so this index, like any a caller holds,
    // may no longer name the same ship.
    pPool->s32LastApplied = -1;
    const U32 n = pPool->NumOfTargets;
    memmove(&pPool->TargetStruct[nIndex], &pPool->TargetStruct[nIndex + 1],
            (n - nIndex - 1) * sizeof(ais_DeviceInfo));
    // Must move together with the targets, or a full pool would choose the wrong ship to give way.
    memmove(&pPool->au32Heard[nIndex], &pPool->au32Heard[nIndex + 1], (n - nIndex - 1) * sizeof(U32));
    vEmptyEntry(&pPool->TargetStruct[n - 1]);
    pPool->au32Heard[n - 1] = 0;
    pPool->NumOfTargets = n - 1;
}
