/*
 * Fills the stored records from a device: each reading constructor hands the result of a read
 * helper to ReadOrThrow with the record's error text, while the Read methods return that result as
 * a bool.
 */
#include "chartengine/files/jub_feature_structs.h"

namespace JubLib {

JubFeatureStruct::JubFeatureStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Attribute.");
}

bool JubFeatureStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

JubAttributeStruct::JubAttributeStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Attribute.");
}

bool JubAttributeStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

JubFeatureDefinitionHeaderStruct::JubFeatureDefinitionHeaderStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Feature Definition Header.");
}

bool JubFeatureDefinitionHeaderStruct::Read(const JubQDevicePtr& device) {
    // UInt16 is the type of HeaderSize, the record's first field, which holds its stored size.
    return ReadStructPeeked<JubFeatureDefinitionHeaderStruct, UInt16>(*this, device);
}

JubVectorSourceHeaderStruct::JubVectorSourceHeaderStruct(const JubQDevicePtr& device, Int64 headerSize) {
    // The size comes from the caller here, not from the record's own HeaderSize.
    ReadOrThrow(ReadStruct(*this, headerSize, device), "Error reading Vector Source Header.");
}

}  // namespace JubLib
