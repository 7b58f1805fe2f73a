/*
 * Plays back a prepared list of attributes through a callback, one per call, so that tests can
 * load a feature without a chart. Query installs the callback when it is built, and its load()
 * replaces the list and sets the class code and group flag before it calls xp_load_object_info.
 * The list and the read position are static, so Query objects alive together share them, and the
 * destructor of either one unsets the reader.
 */
#pragma once
// An attribute reader for the description store's tests: each loaded feature answers the
// attributes given to it, in order, then 0x10008118.

#include <string.h>

#include <memory>
#include <vector>

#include "vectorkit/xp_descr.h"

namespace xp_test {

struct Attr {
    ERRORCODE answer = CH2_SUCCESS;
    UINT16 code = 0;
    UCHAR type = CH2_ATTR_ENUM;
    double f = 0;
    S32 i = 0;
    std::vector<UCHAR> list;  // list values, or string characters
    UCHAR unit = 0;
};

inline Attr aEnum(UINT16 code, UCHAR v) {
    Attr a;
    a.code = code;
    a.i = v;
    return a;
}
inline Attr aList(UINT16 code, std::vector<UCHAR> v) {
    Attr a;
    a.code = code;
    a.type = CH2_ATTR_LIST;
    a.list = std::move(v);
    return a;
}
inline Attr aFloat(UINT16 code, double f, UCHAR unit) {
    Attr a;
    a.code = code;
    a.type = CH2_ATTR_FLOAT;
    a.f = f;
    a.unit = unit;
    return a;
}
inline Attr aInt(UINT16 code, S32 v, UCHAR type = CH2_ATTR_SIGNED) {
    Attr a;
    a.code = code;
    a.type = type;
    a.i = v;
    return a;
}
inline Attr aString(UINT16 code, const char* s) {
    Attr a;
    a.code = code;
    a.type = CH2_ATTR_STRING;
    a.list.assign(s, s + strlen(s));
    return a;
}
inline Attr aAnswer(UINT16 code, ERRORCODE answer) {
    Attr a;
    a.code = code;
    a.answer = answer;
    return a;
}

// The attributes of the feature being loaded.
inline std::vector<Attr>& current() {
    static std::vector<Attr> attrs;
    return attrs;
}

inline ERRORCODE fakeReader(MAPCONTEXT2*, FEATURECONTEXT2*, ATTRIBUTEINFO2* info, SINT first) {
    // The position outlives the call and is not reset when load() replaces the list. The call with
    // a nonzero first starts it again at the front.
    static size_t next = 0;
    if (first) next = 0;
    if (next >= current().size()) return CH2_NO_MORE_ATTRIBUTES;
    const Attr& a = current()[next++];
    info->usAttributeCode = a.code;
    info->ucAttributeType = a.type;
    info->ucUnitOfMeasure = a.unit;
    auto& v = info->uAttributeValue;
    // The type picks the member that is written. The default branch serves aInt, whose type the
    // caller may choose, and writes the signed member for it.
    switch (a.type) {
        case CH2_ATTR_ENUM: v.ucEnum = (UCHAR)a.i; break;
        case CH2_ATTR_FLOAT: v.fFloat = a.f; break;
        case CH2_ATTR_LIST:
            v.sList.iNoInList = (SINT)a.list.size();
            memcpy(v.sList.ucAttributeListValue, a.list.data(), a.list.size());
            break;
        case CH2_ATTR_STRING:
            v.sString.iNoOfCharsInString = (SINT)a.list.size();
            memcpy(v.sString.cString, a.list.data(), a.list.size());
            break;
        default: v.slSignedInteger = a.i; break;
    }
    // The fields are filled and the position has moved on even when the answer is an error, so the
    // call after an aAnswer entry gets the next attribute.
    return a.answer;
}

// A query's work area on the heap, reset, with the fake reader in place for its life.
struct Query {
    std::unique_ptr<XP_OBJSLIST_CONTEXT> ctx{new XP_OBJSLIST_CONTEXT()};
    MAPCONTEXT2 map{};
    Query() {
        xp_SetAttributeReader(fakeReader);
        xp_reset_objectinfo_list(ctx.get());
    }
    ~Query() { xp_SetAttributeReader(nullptr); }
    ERRORCODE load(UCHAR code, bool group, std::vector<Attr> attrs) {
        current() = std::move(attrs);
        ctx->sFeatureCtx.sFeatureRecordInfo.ucS57Type = code;
        ctx->sFeatureCtx.sFeatureRecordInfo.bGroupFlag = group ? 1 : 0;
        return xp_load_object_info(&map, ctx.get(), 1);
    }
    XP_OBJSLIST_INFO& info() { return ctx->sObjsInfo; }
    XP_OBJ_DESCR& d(int k) { return ctx->sObjsInfo.sObjDescr[k]; }
};

}  // namespace xp_test
