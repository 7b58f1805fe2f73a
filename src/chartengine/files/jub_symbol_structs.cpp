#include "chartengine/files/jub_symbol_structs.h"

#include <algorithm>

namespace JubLib {

JubVectorSymbolTableHeaderStruct::JubVectorSymbolTableHeaderStruct(const JubQDevicePtr& device) {
    *this = JubVectorSymbolTableHeaderStruct();
    ReadOrThrow(Read(device), "Error reading JubVectorSymbolTableHeaderStruct");
}

bool JubVectorSymbolTableHeaderStruct::Read(const JubQDevicePtr& device) {
    return ReadStructPeeked<JubVectorSymbolTableHeaderStruct, Int32>(*this, device);
}

JubVectorSymbolRecordStruct::JubVectorSymbolRecordStruct(const JubQDevicePtr& device, Int32 recordSize) {
    ReadOrThrow(Read(device, recordSize), "Error reading vector symbol record");
}

bool JubVectorSymbolRecordStruct::Read(const JubQDevicePtr& device, Int32 recordSize) {
    return ReadStruct(*this, recordSize, device);
}

EncSvgSymbolTableStruct::EncSvgSymbolTableStruct(const JubQDevicePtr& device) {
    ReadOrThrow(device && Read(device), "Error reading ENC SVG symbol table");
}

bool EncSvgSymbolTableStruct::Read(const JubQDevicePtr& device) {
    if (!device || !device->isOpen()) return false;
    const qint64 start = device->pos();
    Int32 stored = 0;
    if (device->read(reinterpret_cast<char*>(&stored), sizeof stored) != (qint64)sizeof stored) return false;
    if (!device->seek(start)) return false;
    if (stored < (Int32)sizeof stored) return false;
    char* into = reinterpret_cast<char*>(this);
    if (stored <= (Int32)sizeof *this) return device->read(into, stored) == stored;
    if (device->read(into, sizeof *this) != (qint64)sizeof *this) return false;
    return device->seek(start + stored);
}

EncSvgSymbolStruct::EncSvgSymbolStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading ENC SVG symbol information");
}

bool EncSvgSymbolStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

EncMarinerSettingsStruct::EncMarinerSettingsStruct(const JubQDevicePtr& device) {
    memset(static_cast<void*>(this), 0, sizeof *this);
    ReadOrThrow(Read(device), "Error reading ENC Mariner setting");
}

bool EncMarinerSettingsStruct::ReadDataSize(const JubQDevicePtr& device) {
    if (!device || !device->isOpen()) return false;
    return device->read(reinterpret_cast<char*>(&DataSize), sizeof DataSize) == (qint64)sizeof DataSize;
}

bool EncMarinerSettingsStruct::Read(const JubQDevicePtr& device) {
    if (!ReadDataSize(device)) return false;
    if (DataSize < sizeof DataSize) return false;
    const qint64 rest = std::min<qint64>(DataSize, sizeof *this) - (qint64)sizeof DataSize;
    return device->read(reinterpret_cast<char*>(this) + sizeof DataSize, rest) == rest;
}

JubS52SymbologyStruct::JubS52SymbologyStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading S-52 symbology instruction");
}

bool JubS52SymbologyStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

}  // namespace JubLib
