/*
 * Fills the fixed headers of the information tables from a device, with each reading constructor
 * turning a false result of its Read into an exception. Collection headers and other size-first
 * records find their length in their own first field. The entries below a collection have no such
 * field, so their Read takes recordSize, which the caller gets from the collection header read
 * before them.
 */
#include "chartengine/files/jub_info_structs.h"

namespace JubLib {

// The size-first headers throw their exceptions by value, as every other record does, so that
// JubException handlers see them.
JubLayerInfoHeader::JubLayerInfoHeader(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading layer info header");
}

bool JubLayerInfoHeader::Read(const JubQDevicePtr& device) {
    return ReadSizeFirst<JubLayerInfoHeader, UInt16>(*this, device);
}

JubLayerZOrderHeaderStruct::JubLayerZOrderHeaderStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading layer info header");
}

bool JubLayerZOrderHeaderStruct::Read(const JubQDevicePtr& device) {
    return ReadSizeFirst<JubLayerZOrderHeaderStruct, UInt16>(*this, device);
}

JubEmbeddedFilesHeaderStruct::JubEmbeddedFilesHeaderStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading embedded files header");
}

bool JubEmbeddedFilesHeaderStruct::Read(const JubQDevicePtr& device) {
    return ReadSizeFirst<JubEmbeddedFilesHeaderStruct, UInt16>(*this, device);
}

JubEnumCollectionHeaderStruct::JubEnumCollectionHeaderStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading JubEnumCollectionHeader");
}

bool JubEnumCollectionHeaderStruct::Read(const JubQDevicePtr& device) {
    // Peeking seeks back to the start, so the device must be seekable. A stored size of 8 fills
    // the two size fields and leaves Count as it was; 16 reads 12 bytes and skips 4.
    return ReadStructPeeked<JubEnumCollectionHeaderStruct, Int32>(*this, device);
}

JubEnumHeaderStruct::JubEnumHeaderStruct(const JubQDevicePtr& device, Int32 recordSize) {
    ReadOrThrow(Read(device, recordSize), "Error reading JubEnumHeaderStruct");
}

bool JubEnumHeaderStruct::Read(const JubQDevicePtr& device, Int32 recordSize) {
    // Fields beyond recordSize keep their previous values: with 12 bytes, Offset stays -1 in a
    // fresh object. A negative size fails.
    return ReadStruct(*this, recordSize, device);
}

JubContourIntervalSetCollectionHeaderStruct::JubContourIntervalSetCollectionHeaderStruct(
    const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading JubContourIntervalSetCollectionHeaderStruct");
}

bool JubContourIntervalSetCollectionHeaderStruct::Read(const JubQDevicePtr& device) {
    // A stored size below 4 fails, as it could not even cover the size field.
    return ReadStructPeeked<JubContourIntervalSetCollectionHeaderStruct, Int32>(*this, device);
}

JubContourIntervalSetHeaderStruct::JubContourIntervalSetHeaderStruct(const JubQDevicePtr& device,
                                                                     Int32 recordSize) {
    ReadOrThrow(Read(device, recordSize), "Error reading JubContourIntervalSetHeaderStruct");
}

bool JubContourIntervalSetHeaderStruct::Read(const JubQDevicePtr& device, Int32 recordSize) {
    // With 16 of the 20 bytes stored, ShallowDepth is still read and Count stays 0 in a fresh
    // object.
    return ReadStruct(*this, recordSize, device);
}

JubContourIntervalStruct::JubContourIntervalStruct(const JubQDevicePtr& device, Int32 recordSize) {
    ReadOrThrow(Read(device, recordSize), "Error reading JubContourIntervalStruct");
}

bool JubContourIntervalStruct::Read(const JubQDevicePtr& device, Int32 recordSize) {
    // With 8 bytes stored, both depth limits are read and Interval keeps JubDepthInvalid in a
    // fresh object.
    return ReadStruct(*this, recordSize, device);
}

}  // namespace JubLib
