// The aerial photo index: its record cursor, chart information and the photo searches.
#include "vectorkit/gp_apchart.h"

#include <math.h>
#include <string.h>

#include "vectorkit/ch_read.h"

namespace {

// The directory record must come directly after the photos record. Section and photo records make
// up the chain that the walk then follows.
constexpr SINT kPhotosRecord = 16, kDirectoryRecord = 4, kSectionRecord = 19, kPhotoRecord = 17;
constexpr UINT32 kInfoLength = 130;

// What one search asks of the shared walk. With bSections clear, the box fields are not read and
// record types the walk doesn't know are stepped over instead of ending the search with an error.
struct WALK {
    bool bSections;  // view searches: sections against the view, boxes tested
    bool bScale;     // the Best searches' scale filter
    bool bDevice;    // the file must be on the card
    double dScale;
    SLONG l, b, r, t;
    // A negative value switches the limit off, which is how the view searches run.
    SINT iMaxCount;  // handle searches
};

// The two reading types of the walk: relative to the address block (1) or absolute (0).
struct CURSOR {
    // Address in this context means nothing without its reading type, so the two must change
    // together. For a block of [1000, 5000), vGo(1200) sets type 1 and pointer 200, and
    // u64Absolute gives 1200 again.
    RECORDCONTEXT2 rec;
    AP_ADDRESSBLOCK block;

    bool bInBlock(U64 absolute) const {
        // The end is exclusive, and a block whose start is not below its end holds no address, so
        // everything is then read as absolute.
        return block.ulEBSA < block.ulEBEA && absolute >= block.ulEBSA && absolute < block.ulEBEA;
    }
    // Goes to an absolute address, in the block when it lies there.
    void vGo(UINT32 absolute) {
        if (bInBlock(absolute)) {
            ap_SetRecordReadingType(&rec, 1);
            ap_SetRecordPointer(&rec, absolute - block.ulEBSA);
        } else {
            ap_SetRecordReadingType(&rec, 0);
            ap_SetRecordPointer(&rec, absolute);
        }
    }
    // The cursor's absolute address.
    U64 u64Absolute() const {
        // The sum is made in 64 bits, so a relative address near the top of the range cannot wrap
        // round to a low one and look like a valid position.
        const U64 a = rec.sChartContext.Address;
        return rec.sChartContext.ReadingType == 1 ? a + block.ulEBSA : a;
    }
};

bool bSafeName(const char* name) {
    // The test for ".." covers the whole name, so "a..b" is refused as well. An empty name passes.
    return !strchr(name, '/') && !strchr(name, '\\') && !strstr(name, "..");
}

// One photo record at its body: taken into the next free entry, or not.
void vPhoto(SINT iChartId, const WALK& w, CURSOR* cur, AP_SECTIONCONTEXT* pSection,
            AP_TOPDOWN_INFO_PHOTOS* p) {
    CHARTCONTEXT2* c = &cur->rec.sChartContext;
    // The entry is chosen before the photo is accepted, so the caller must make sure that fewer
    // than AP_BATCH photos are listed. A refused photo may leave values in this entry; they lie
    // beyond the count and the next photo overwrites them.
    AP_TOPDOWN_INFO& e = p->sAp_TopDown_Info[p->iNoOfPhotos];
    c->Address += 4;
    // Declarators are initialised from left to right, which keeps the reads in stored order.
    // Moving these calls into an argument list would lose that order.
    const SLONG left = (SLONG)ch2_ReadLong(c), bottom = (SLONG)ch2_ReadLong(c);
    const SLONG right = (SLONG)ch2_ReadLong(c), top = (SLONG)ch2_ReadLong(c);
    if (w.bSections) {
        SINT test = ap_CheckBoundingBoxesInMeters(w.l, w.b, w.r, w.t, left, bottom, right, top);
        // The second test, with the boxes swapped, matters for a photo box that crosses 180
        // degrees: the check never answers 0 when its first box has right below left, so such a
        // photo is kept.
        if (test == 0) test = ap_CheckBoundingBoxesInMeters(left, bottom, right, top, w.l, w.b, w.r, w.t);
        if (test != 1 && test != 2) return;
    }
    c->Address += 4;
    e.usXResolution = ch2_ReadLong(c);
    e.usYResolution = ch2_ReadLong(c);
    c->Address += 4;
    // The upper limit is stored before the lower one.
    const UINT32 upper = ch2_ReadLong(c), lower = ch2_ReadLong(c);
    if (w.bScale) {
        // This rounds log2 of the scale to the nearest whole number and adds 3: scale 8 gives
        // floor(6.5) = 6, scale 12 gives floor(7.08) = 7.
        const double v = floor(log2(w.dScale) + 3.5);
        // Written as a negated acceptance so that the NaN from a negative scale is refused. Scale
        // 0 gives minus infinity, which is below any lower limit and is refused too.
        if (!((double)lower <= v && v <= (double)upper)) return;
    }
    c->Address += 8;
    const UINT32 n = ch2_ReadByte(c);
    // Steps over n entries of 16 bytes each to reach the name.
    c->Address += 16 * n;
    const UINT32 length = ch2_ReadByte(c);
    // The length comes from a single byte, so it is at most 255 and the terminator still fits at
    // index 255. A wider length field would need a bound here.
    char name[AP_FILE_PATH];
    for (UINT32 k = 0; k < length; k++) name[k] = (char)ch2_ReadByte(c);
    name[length] = 0;
    // The name is joined to the photo folder's path by whoever opens the picture.
    if (!bSafeName(name)) return;
    // Runs after the name test, so a refused name is never looked up on the card.
    if (w.bDevice && !ap_CheckFile(iChartId, name)) return;
    memcpy(e.ucFilePath, name, length + 1);
    e.sAreaCovered = {{left, bottom}, {right, top}};
    e.usLowerRange = lower;
    e.usUpperRange = upper;
    // Two counts advance together: this one covers the current batch, the one in the section
    // context covers the whole search across calls.
    p->iNoOfPhotos++;
    pSection->usNextEntryIndex++;
}

ERRORCODE ulWalk(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst, const WALK& w,
                 AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* p) {
    // Cleared before the first possible return, so an error found at the start leaves an empty
    // list rather than the last batch.
    p->iNoOfPhotos = 0;
    CURSOR cur;
    memset(&cur, 0, sizeof cur);
    cur.block = pConfig->sAddressBlock;
    RECORDCONTEXT2* r = &cur.rec;
    ap_SetRecordContext(r, iChartId, 0);
    if (ap_FindRecord(r, kPhotosRecord) != kPhotosRecord) return AP_BAD_RECORD;
    if (ap_GetNextRecordTypeAndLength(r) != kDirectoryRecord) return AP_BAD_RECORD;
    // The directory's first value is the absolute address where the walk begins.
    const UINT32 first = ch2_ReadLong(&r->sChartContext);
    const AP_ADDRESSBLOCK& block = cur.block;
    if (iFirst) {
        pSection->usNextEntryIndex = 0;
        cur.vGo(first);
    } else {
        // The saved address is the cursor's raw one and its reading type is not stored, so the
        // type is worked out again from the block. A search must therefore go on with the same
        // address block. With block [1000, 5000), 200 becomes 1200, which lies inside, and is read
        // as relative.
        const UINT32 a = pSection->usNextEntryAddress;
        const U64 shifted = (U64)a + block.ulEBSA;
        ap_SetRecordReadingType(r, 0);
        if (shifted <= 0xFFFFFFFFu && cur.bInBlock(shifted)) {
            ap_SetRecordReadingType(r, 1);
            ap_SetRecordPointer(r, a);
        } else if (block.ulEBSA != block.ulEBEA && a < block.ulEBEA && shifted <= 0xFFFFFFFFu) {
            // A relative address that had run past the block's end: with block [1000, 5000), 4500
            // stands for 5500, which has to be read as absolute.
            ap_SetRecordPointer(r, (UINT32)shifted);
        } else {
            ap_SetRecordPointer(r, a);
        }
    }
    // Every step goes to a higher address, so the walk ends on any file.
    U64 previous = 0;
    for (bool start = true;; start = false) {
        // Tested before each record, so a limit of 0 returns success at once with nothing listed.
        if (w.iMaxCount >= 0 && pSection->usNextEntryIndex >= w.iMaxCount) return AP_SUCCESS;
        U64 at = cur.u64Absolute();
        // Stepping from record to record can carry a relative cursor over the block's end. It is
        // then turned into the equal absolute address before the next header is read.
        if (r->sChartContext.ReadingType == 1 && !cur.bInBlock(at)) {
            if (at > 0xFFFFFFFFu) at = previous;  // past the address space: ends below
            ap_SetRecordReadingType(r, 0);
            ap_SetRecordPointer(r, (UINT32)at);
        }
        // Taken before the header is read, so that a search resumed after its end meets the same
        // end record again.
        const UINT32 here = r->sChartContext.Address;
        SINT type = 0;
        // A step that does not lead forward keeps type 0 and ends like an end record: a link to
        // 3000 from a section at 4000 stops the walk. The first record has no predecessor and is
        // exempt.
        if (start || at > previous) type = ap_GetRecordTypeAndLength(r);
        previous = at;
        switch (type) {
            case 0:
                pSection->usNextEntryAddress = here;
                // Judged by the total since the start, so a last call that adds nothing still
                // succeeds if earlier batches held photos.
                return pSection->usNextEntryIndex > 0 ? AP_SUCCESS : AP_NO_PHOTOS;
            case kPhotoRecord:
                vPhoto(iChartId, w, &cur, pSection, p);
                // vPhoto may return at various points inside the record, so the walk moves on from
                // here whether or not the photo was taken.
                ap_NextRecord(r);
                if (p->iNoOfPhotos >= AP_BATCH) {
                    // Saved after moving on, so the tenth photo is not listed again by the next
                    // call. The batch is reported full even when no further photo follows; the
                    // next call then returns success with an empty list.
                    pSection->usNextEntryAddress = r->sChartContext.Address;
                    return AP_BATCH_FULL;
                }
                continue;
            case kSectionRecord:
                if (w.bSections) {
                    CHARTCONTEXT2* c = &r->sChartContext;
                    const SLONG left = (SLONG)ch2_ReadLong(c), bottom = (SLONG)ch2_ReadLong(c);
                    const SLONG right = (SLONG)ch2_ReadLong(c), top = (SLONG)ch2_ReadLong(c);
                    const UINT32 skip = ch2_ReadLong(c);
                    const SINT test =
                        ap_CheckBoundingBoxesInMeters(w.l, w.b, w.r, w.t, left, bottom, right, top);
                    // A section that meets the view is entered by going on to the next record.
                    // Otherwise its link jumps past its contents, and the next turn checks that
                    // the jump leads forward.
                    if (test == 1 || test == 2)
                        ap_NextRecord(r);
                    else
                        cur.vGo(skip);
                    continue;
                }
                ap_NextRecord(r);
                continue;
            default:
                // Photos already placed in this batch stay in the list when this error is
                // returned.
                if (w.bSections) return AP_BAD_RECORD;
                ap_NextRecord(r);
                continue;
        }
    }
}

WALK sView(bool bScale, bool bDevice, double dScale, SLONG l, SLONG b, SLONG r, SLONG t) {
    return WALK{true, bScale, bDevice, dScale, l, b, r, t, -1};
}

WALK sHandles(bool bDevice, SINT iMaxCount) {
    // A negative limit becomes 0 here, since passed on as it is it would mean no limit.
    return WALK{false, false, bDevice, 0, 0, 0, 0, 0, iMaxCount < 0 ? 0 : iMaxCount};
}

}  // namespace

// The cursor calls from here to ap_IsRecordDeleted pass their arguments on unchanged to the
// functions of the same name without the prefix.
void ap_SetRecordContext(RECORDCONTEXT2* pRecord, SINT iChartId, UINT32 ulAddress) {
    SetRecordContext(pRecord, iChartId, ulAddress);
}

void ap_SetRecordPointer(RECORDCONTEXT2* pRecord, UINT32 ulAddress) {
    SetRecordPointer(pRecord, ulAddress);
}

void ap_SetRecordReadingType(RECORDCONTEXT2* pRecord, SINT iReadingType) {
    SetRecordReadingType(pRecord, iReadingType);
}

void ap_MoveRecordPointer(RECORDCONTEXT2* pRecord, SLONG slBytes) {
    MoveRecordPointer(pRecord, slBytes);
}

void ap_NextRecord(RECORDCONTEXT2* pRecord) {
    NextRecord(pRecord);
}

SINT ap_GetRecordTypeAndLength(RECORDCONTEXT2* pRecord) {
    return GetRecordTypeAndLength(pRecord);
}

SINT ap_GetNextRecordTypeAndLength(RECORDCONTEXT2* pRecord) {
    return GetNextRecordTypeAndLength(pRecord);
}

SINT ap_FindRecord(RECORDCONTEXT2* pRecord, SINT iWantedType) {
    return FindRecord(pRecord, iWantedType);
}

BOOL ap_IsEndOfRecord(const RECORDCONTEXT2* pRecord) {
    return IsEndOfRecord(pRecord);
}

BOOL ap_IsRecordDeleted(const RECORDCONTEXT2* pRecord) {
    return IsRecordDeleted(pRecord);
}

ERRORCODE ap_ChartPresence(SINT iChartId) {
    CHARTCONTEXT2 c = {iChartId, 4, 0};
    return ch2_ReadLong(&c) == AP_PRESENCE_WORD ? AP_SUCCESS : AP_NOT_PRESENT;
}

ERRORCODE ap_ChartInfo(SINT iChartId, AP_CHARTINFO* pInfo) {
    const ERRORCODE presence = ap_ChartPresence(iChartId);
    if (presence != AP_SUCCESS) return presence;
    RECORDCONTEXT2 r;
    ap_SetRecordContext(&r, iChartId, 0);
    SINT type = ap_GetRecordTypeAndLength(&r);
    // The search for a later photos record happens only when the first record is deleted. A live
    // first record of another type gives AP_NO_PHOTOS_RECORD.
    if (ap_IsRecordDeleted(&r)) {
        ap_SetRecordPointer(&r, 0);
        type = ap_FindRecord(&r, kPhotosRecord);
    }
    if (type != kPhotosRecord) return AP_NO_PHOTOS_RECORD;
    if (r.ulRecordLength < kInfoLength) return AP_SHORT_RECORD;
    CHARTCONTEXT2* c = &r.sChartContext;
    // Puts the cursor just behind the 4-byte record header, however the record was found. The
    // reads below take 120 bytes and so end at offset 124, within the 130 required above.
    c->Address = r.ulRecordAddress + 4;
    AP_CHARTINFO& i = *pInfo;
    auto text = [c](char* out) {
        // The stored text is 8 bytes without a terminator, hence the fields of 9.
        for (int k = 0; k < 8; k++) out[k] = (char)ch2_ReadByte(c);
        out[8] = 0;
    };
    // The reads follow the stored order and each one moves the cursor, so a value added, dropped
    // or resized shifts all those after it.
    i.ucValue0 = ch2_ReadByte(c);
    i.usValue1 = ch2_ReadWord(c);
    i.ulValue2 = ch2_ReadLong(c);
    for (UINT16& v : i.usValues3) v = ch2_ReadWord(c);
    text(i.cText1);
    text(i.cText2);
    for (UINT32& v : i.ulValues4) v = ch2_ReadLong(c);
    for (UINT16& v : i.usValues5) v = ch2_ReadWord(c);
    i.ucValue6 = ch2_ReadByte(c);
    for (UINT16& v : i.usValues7) v = ch2_ReadWord(c);
    for (UCHAR& v : i.ucValues8) v = ch2_ReadByte(c);
    i.usValue9 = ch2_ReadWord(c);
    for (UINT32& v : i.ulValues10) v = ch2_ReadLong(c);
    i.usValue11 = ch2_ReadWord(c);
    i.ulValue12 = ch2_ReadLong(c);
    i.usValue13 = ch2_ReadWord(c);
    return AP_SUCCESS;
}

SINT ap_CheckBoundingBoxesInMeters(SLONG aLeft, SLONG aBottom, SLONG aRight, SLONG aTop, SLONG bLeft,
                                   SLONG bBottom, SLONG bRight, SLONG bTop) {
    // Right below left marks a box B across 180 degrees. The x values of both boxes then go
    // through nv_AllAround, so that they are compared on one scale.
    const bool wrap = bRight < bLeft;
    const SLONG left = wrap ? nv_AllAround(bLeft) : bLeft, right = wrap ? nv_AllAround(bRight) : bRight;
    // Gives a corner one bit for each side of B it lies beyond: 1 above, 2 below, 4 right, 8 left.
    // Points on the edge count as inside.
    auto code = [&](SLONG x, SLONG y) {
        if (wrap) x = nv_AllAround(x);
        SINT c = y > bTop ? 1 : (y < bBottom ? 2 : 0);
        if (x > right) c |= 4;
        if (x < left) c |= 8;
        return c;
    };
    const SINT u = code(aLeft, aBottom), v = code(aRight, aTop);
    if (u == 0 && v == 0) return 2;
    // A shared bit means both corners lie beyond the same side. With B from (0, 0) to (100, 100),
    // A from (-50, 20) to (-10, 80) gives 8 and 8, so 0; A from (-50, 50) to (50, 150) gives 8 and
    // 1, so 1.
    if ((u & v) == 0) return 1;
    // If A itself crosses 180 degrees its two corners don't prove it outside, so the answer stays
    // at "may meet".
    return aRight < aLeft ? 1 : 0;
}

ERRORCODE ap_GetBestTopdownPhotosInfoInView(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                            double dScale, SLONG slLeft, SLONG slBottom, SLONG slRight,
                                            SLONG slTop, AP_SECTIONCONTEXT* pSection,
                                            AP_TOPDOWN_INFO_PHOTOS* pPhotos) {
    return ulWalk(iChartId, pConfig, iFirst, sView(true, false, dScale, slLeft, slBottom, slRight, slTop),
                  pSection, pPhotos);
}

ERRORCODE ap_GetBestTopdownPhotosInfoInViewInDevice(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                                    double dScale, SLONG slLeft, SLONG slBottom,
                                                    SLONG slRight, SLONG slTop, AP_SECTIONCONTEXT* pSection,
                                                    AP_TOPDOWN_INFO_PHOTOS* pPhotos) {
    return ulWalk(iChartId, pConfig, iFirst, sView(true, true, dScale, slLeft, slBottom, slRight, slTop),
                  pSection, pPhotos);
}

ERRORCODE ap_GetTopdownPhotosInfoInView(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                        SLONG slLeft, SLONG slBottom, SLONG slRight, SLONG slTop,
                                        AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos) {
    // The scale of 0 is a filler, not read while the scale filter is off.
    return ulWalk(iChartId, pConfig, iFirst, sView(false, false, 0, slLeft, slBottom, slRight, slTop),
                  pSection, pPhotos);
}

ERRORCODE ap_GetTopdownPhotosInfoInViewInDevice(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                                SLONG slLeft, SLONG slBottom, SLONG slRight, SLONG slTop,
                                                AP_SECTIONCONTEXT* pSection,
                                                AP_TOPDOWN_INFO_PHOTOS* pPhotos) {
    return ulWalk(iChartId, pConfig, iFirst, sView(false, true, 0, slLeft, slBottom, slRight, slTop),
                  pSection, pPhotos);
}

ERRORCODE ap_GetAllTopDownHandles(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iMaxCount, SINT iFirst,
                                  AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos) {
    // The limit counts from the start of the search, not per call: with 15, the first call can
    // list ten and answer AP_BATCH_FULL, and the second lists five and answers AP_SUCCESS.
    return ulWalk(iChartId, pConfig, iFirst, sHandles(false, iMaxCount), pSection, pPhotos);
}

ERRORCODE ap_GetTopDownHandlesInDevice(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iMaxCount,
                                       SINT iFirst, AP_SECTIONCONTEXT* pSection,
                                       AP_TOPDOWN_INFO_PHOTOS* pPhotos) {
    // Photos whose file is not on the card do not count towards the limit.
    return ulWalk(iChartId, pConfig, iFirst, sHandles(true, iMaxCount), pSection, pPhotos);
}
