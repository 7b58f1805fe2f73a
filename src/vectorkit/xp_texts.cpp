// The descriptions' texts: system texts by identifier, object short descriptions, value meanings,
// attribute names, the chart's own texts and the layer codes of object codes.
#include <string.h>

#include "vectorkit/gp2chart_tables.h"
#include "vectorkit/ut_string.h"
#include "vectorkit/xp_descr.h"

// Turns identifiers and codes into texts in the current language. A system identifier goes through
// xp_SystemTextResourcesLL to an entry number, and xp_GetLangSystemTextResourcesString reads that
// entry, so a language switch shows from the next call on. Object descriptions and value meanings
// work out an identifier and take the same path. Identifiers above 8 in xp_GetResourceText come
// from the contexts that xp_Init sets, so it has to run first.
extern RESOURCECONTEXT2* xp_ptrResourceContext;
extern RESOURCECONTEXT2* xp_ptrPsgResourceContext;
extern RESOURCECONTEXT2* xp_ptrPanphoResourceContext;

namespace {

constexpr SINT kLastEnumId = 1331;
constexpr SINT kFirstPairId = 1332;
constexpr SINT kUnknownCodeEntry = 1375;
constexpr UINT32 kLastSystemTextId = 8;
constexpr SINT kPortServiceGuide = 214, kPanoramicPhoto = 215, kLastObjectCode = 216;

// Identifier of the short description of an object code; codes 160 to 199 share the pairs of 200 on.
SINT iShortId(SINT code) {
    // Two identifiers per code, the short text and then the detailed one: code 71 gives 1474 and
    // 1475. Codes 160 and 200 both give 1652.
    return code <= 199 ? kFirstPairId + 2 * code : 1252 + 2 * code;
}

}  // namespace

const char* xp_ch2_GetResourceTextSystem(SINT iId) {
    if (iId < 0 || iId >= XP_SYSTEM_IDS) return "";
    return xp_GetLangSystemTextResourcesString((SINT)xp_SystemTextResourcesLL[iId]);
}

const char* xp_ch2_GetS57CodeTextShortDescription(SINT iObjectCode) {
    if (iObjectCode < 0) return "";
    // kUnknownCodeEntry is an entry number and skips xp_SystemTextResourcesLL; as an identifier,
    // 1375 would be the detailed description of code 21.
    if (iObjectCode > kLastObjectCode) return xp_GetLangSystemTextResourcesString(kUnknownCodeEntry);
    return xp_ch2_GetResourceTextSystem(iShortId(iObjectCode));
}

const char* xp_ch2_GetS57CodeTextDetailedDescription(SINT iObjectCode) {
    if (iObjectCode < 0 || iObjectCode > kLastObjectCode) return "";
    return xp_ch2_GetResourceTextSystem(iShortId(iObjectCode) + 1);
}

const char* xp_ch2_GetAttributeEnumText(SINT iAttributeCode, SINT iValue) {
    const XP_ATTRIBUTEENCODING* e = nullptr;
    for (SINT i = 0; i < XP_ENCODING_RECORDS - 1; i++) {
        if (xp_sglAttributeEncodingTable[i].usCode == iAttributeCode) {
            e = &xp_sglAttributeEncodingTable[i];
            break;
        }
    }
    if (!e || e->sTextIndexOrDivisor == 0) return nullptr;
    if (e->cStorageType != 'E' && e->cStorageType != 'L') return nullptr;
    // 254 and 255 have fixed texts and must be caught before the sum below: with a first text of
    // 100, value 3 reads identifier 102, but 254 would read 353. Null means there is no meaning to
    // give, an empty text that the value is out of range.
    if (iValue == 254) return xp_ch2_GetResourceTextSystem(1);
    if (iValue == 255) return xp_ch2_GetResourceTextSystem(2);
    if (iValue == 0) return nullptr;
    const SINT id = e->sTextIndexOrDivisor + iValue - 1;
    // A value past the last group reads the empty text, not the object descriptions.
    if (iValue < 0 || id > kLastEnumId) return "";
    return xp_ch2_GetResourceTextSystem(id);
}

ERRORCODE xp_ch2_GetResourceText(UINT32 ulId, RESOURCECONTEXT2* pResource, char* pcBuffer, UINT16* pusLength) {
    if (ulId <= kLastSystemTextId) {
        const char* text = xp_ch2_GetResourceTextSystem((SINT)ulId);
        ut_strncpy(pcBuffer, text, *pusLength);
        const S32 length = ut_strlen(text);
        // pusLength brings the room in and takes the text's length out; a text longer than the
        // room leaves it unchanged.
        if (length <= *pusLength) *pusLength = (UINT16)length;
        return CH2_RESERVED_TEXT;
    }
    if (!pResource) return CH2_NO_TEXT;
    return ch2_GetResourceText(ulId, pResource, pcBuffer, pusLength);
}

ERRORCODE xp_GetResourceText(SINT iObjectCode, UINT32 ulId, char* pcBuffer) {
    // The zero fill leaves an empty text when there is no context. System texts also rely on it,
    // since they answer CH2_RESERVED_TEXT and skip the terminator below.
    memset(pcBuffer, 0, XP_TEXT_BUFFER);
    RESOURCECONTEXT2* context = iObjectCode == kPortServiceGuide ? xp_ptrPsgResourceContext
                                : iObjectCode == kPanoramicPhoto ? xp_ptrPanphoResourceContext
                                                                 : xp_ptrResourceContext;
    UINT16 length = XP_TEXT_BUFFER - 1;
    const ERRORCODE status = xp_ch2_GetResourceText(ulId, context, pcBuffer, &length);
    if (status == XP_SUCCESS) pcBuffer[length < XP_TEXT_BUFFER ? length : XP_TEXT_BUFFER - 1] = 0;
    return status;
}

const char* xp_GetExtendS57AttributeEncodingText(SINT iAttributeCode) {
    if (iAttributeCode < 0 || iAttributeCode >= XP_ENCODING_RECORDS) return "";
    const SINT entry = LLextendS57AttributeEncodingTextTable[iAttributeCode];
    return entry == 0 ? "" : xp_GetLangAttributeString(entry);
}

UCHAR xp_GetLayerCodeFromS57Code(SINT iObjectCode) {
    // Code 216 has a description but no layer, so it gives 255 too.
    if (iObjectCode < 1 || iObjectCode > 215) return 255;
    return sglS57CodeTranslationTable[iObjectCode].ucCode;
}
