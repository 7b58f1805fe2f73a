/*
 * Fills the tile records from a device. Read reports the outcome as a bool, and a record's
 * constructor from a device, where it has one, runs that same Read and turns a failure into an
 * exception with the record's own text. The vector tile header has only Read, which also repairs
 * its last three table offsets.
 */
#include "chartengine/files/jub_tile_structs.h"

namespace JubLib {

TilePointerStruct::TilePointerStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error decoding tile pointer");
}

bool TilePointerStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

// The size is handed in because this record, unlike the vector tile header, has no field that
// stores it.
JubQuadTreeNodeHeader::JubQuadTreeNodeHeader(const JubQDevicePtr& file, Int64 headerSize) {
    ReadOrThrow(Read(file, headerSize), "Error reading quad tree node header");
}

bool JubQuadTreeNodeHeader::Read(const JubQDevicePtr& device, Int64 headerSize) {
    return ReadStruct(*this, headerSize, device);
}

JubQuadTreeTileKey::JubQuadTreeTileKey(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading tile key");
}

bool JubQuadTreeTileKey::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

bool VectorTileHeaderStruct::Read(const JubQDevicePtr& device) {
    const bool read = ReadStructPeeked<VectorTileHeaderStruct, byte>(*this, device);
    // The order matters, since each line may copy what the one above just filled in: with
    // soundings at 900 and the other three 0, all become 900, so the feature and attribute value
    // tables have length 0. This also runs after a failed read, so plausible offsets prove nothing
    // and the result must be checked.
    if (m_featureTableOffset == 0) m_featureTableOffset = m_soundingTablesOffset;
    if (m_attributeValueTableOffset == 0) m_attributeValueTableOffset = m_featureTableOffset;
    if (m_endOfTablesOffset == 0) m_endOfTablesOffset = m_attributeValueTableOffset;
    return read;
}

VectorObjectStruct::VectorObjectStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Vector Object.");
}

bool VectorObjectStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

TextHintStruct::TextHintStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Text Hint.");
}

bool TextHintStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

Sounding8::Sounding8(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Unable to decode Sounding8");
}

bool Sounding8::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

Sounding16::Sounding16(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Unable to decode Sounding16");
}

bool Sounding16::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

Sounding32::Sounding32(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Unable to decode Sounding32");
}

bool Sounding32::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

}  // namespace JubLib
