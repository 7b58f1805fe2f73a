// Feature and attribute streams, as the chart search and the attribute reader hand them over, loaded
// into the description store and read back through every look-up: object codes, group flags,
// attributes of every type (lists and strings of any length, numbers, text references), the reader's
// conditions and errors, any language and depth unit. The store keeps to its 100 descriptions of
// 100 entries, and every text it gives is zero-ended within its buffer.

#include <string.h>

#include <memory>

#include "fuzz_input.h"
#include "vectorkit/ut_string.h"
#include "vectorkit/xp_descr.h"

namespace {

// Kept in every build type, unlike assert.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

const uint8_t* s_data;
size_t s_size;
int s_left;  // attributes the current feature still has

ERRORCODE fuzzReader(MAPCONTEXT2*, FEATURECONTEXT2*, ATTRIBUTEINFO2* info, SINT) {
    if (s_left-- <= 0 || s_size == 0) return CH2_NO_MORE_ATTRIBUTES;
    const uint8_t answer = take<uint8_t>(s_data, s_size);
    info->usAttributeCode = take<uint16_t>(s_data, s_size) % 300;
    info->ucAttributeType = take<uint8_t>(s_data, s_size) % 11;
    info->ucUnitOfMeasure = take<uint8_t>(s_data, s_size);
    auto& v = info->uAttributeValue;
    switch (info->ucAttributeType) {
        case CH2_ATTR_LIST:
        case CH2_ATTR_STRING: {
            const uint8_t n = take<uint8_t>(s_data, s_size);
            v.sList.iNoInList = n % 2 ? -(int)n : n;
            for (int i = 0; i < n; i++) v.sList.ucAttributeListValue[i] = take<uint8_t>(s_data, s_size);
            break;
        }
        case CH2_ATTR_FLOAT: v.fFloat = take<double>(s_data, s_size); break;
        default: v.ulUnsignedInteger = take<uint32_t>(s_data, s_size); break;
    }
    switch (answer % 8) {
        case 0: return CH2_VALUE_UNKNOWN;
        case 1: return CH2_VALUE_NOT_AVAILABLE;
        case 2: return answer & 0x80 ? CH2_UNKNOWN_ATTRIBUTE : CH2_ATTRIBUTE_ABSENT;
        default: return CH2_SUCCESS;
    }
}

void vCheckText(const char* text, size_t room) {
    check(text);
    check(strnlen(text, room) < room);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<XP_OBJSLIST_CONTEXT> ctx(new XP_OBJSLIST_CONTEXT());
    static char text[XP_TEXT_BUFFER];
    s_data = data;
    s_size = size;
    const uint8_t setup = take<uint8_t>(s_data, s_size);
    xp_Init(setup % 6, nullptr, nullptr, nullptr, (setup >> 3) % 5);
    xp_SetAttributeReader(fuzzReader);
    // Entries of earlier inputs stay, as they do between the unit's queries.
    xp_reset_objectinfo_list(ctx.get());
    MAPCONTEXT2 map{};
    while (s_size > 0) {
        FEATUREINFO2& f = ctx->sFeatureCtx.sFeatureRecordInfo;
        const uint8_t head = take<uint8_t>(s_data, s_size);
        // Mostly the codes of groups, some others.
        static const uint8_t kCodes[] = {14, 71, 143, 56, 213, 41, 12, 159, 17, 5, 72, 214, 215, 0};
        f.ucS57Type = head & 0x80 ? take<uint8_t>(s_data, s_size) : kCodes[head % sizeof kCodes];
        f.bGroupFlag = (head & 0x40) != 0;
        s_left = take<uint8_t>(s_data, s_size);
        xp_load_object_info(&map, ctx.get(), 1 + head % 3);
    }
    const XP_OBJSLIST_INFO& info = ctx->sObjsInfo;
    check(info.iMaxLines >= 0 && info.iMaxLines <= XP_MAX_DESCRIPTIONS);
    for (int k = 0; k < info.iMaxLines; k++) {
        const XP_OBJ_DESCR& d = info.sObjDescr[k];
        check(d.iMaxLines >= 0 && d.iMaxLines <= XP_MAX_ENTRIES);
        SINT object = 0;
        for (int i = 0; i < d.iMaxLines; i++) {
            const UINT16 code = d.uiObjCode[i];
            if (d.ucObjType[i] == XP_KIND_OBJECT) {
                object = code;
                vCheckText(xp_ch2_GetS57CodeTextShortDescription(code), 256);
                vCheckText(xp_ch2_GetS57CodeTextDetailedDescription(code), 256);
                xp_GetLayerCodeFromS57Code(code);
                continue;
            }
            SINT index, found;
            xp_search_attrib_code(object, code, &d, &index, &found);
            check(index >= -1 && index < d.iMaxLines);
            vCheckText(xp_GetExtendS57AttributeEncodingText(code), 256);
            const XP_OBJECT_VALUE& v = d.unObjValue[i];
            if (v.ucAttributeType == CH2_ATTR_LIST)
                check(v.unAttributeValue.sList.iNoInList <= XP_MAX_VALUES);
            if (v.ucAttributeType == CH2_ATTR_STRING)
                check(v.unAttributeValue.sString.iNoOfCharsInString <= XP_MAX_VALUES);
            text[0] = 0;
            xp_getstring_from_attrib_value(object, code, &v, text);
            vCheckText(text, sizeof text);
            char label[8];
            xp_ConvertUnits(&d, i, text, label);
            vCheckText(text, sizeof text);
            vCheckText(label, sizeof label);
            const char* e = xp_ch2_GetAttributeEnumText(code, v.unAttributeValue.ucEnum);
            if (e) vCheckText(e, 256);
        }
        SINT cf, colf, pf, rf;
        UCHAR ch;
        XP_OBJECT_VALUE colours;
        double period, range;
        xp_get_light_attrib_values(&cf, &ch, &colf, &colours, &pf, &period, &rf, &range, &d);
    }
    xp_SetAttributeReader(nullptr);
    return 0;
}
