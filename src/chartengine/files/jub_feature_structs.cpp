#include "chartengine/files/jub_feature_structs.h"

namespace JubLib {

JubFeatureStruct::JubFeatureStruct(JubQDevicePtr device) {
    ReadOrThrow(Read(device), "Error reading Attribute.");
}

bool JubFeatureStruct::Read(JubQDevicePtr device) {
    return ReadFixed(*this, device);
}

JubAttributeStruct::JubAttributeStruct(JubQDevicePtr device) {
    ReadOrThrow(Read(device), "Error reading Attribute.");
}

bool JubAttributeStruct::Read(JubQDevicePtr device) {
    return ReadFixed(*this, device);
}

JubFeatureDefinitionHeaderStruct::JubFeatureDefinitionHeaderStruct(JubQDevicePtr device) {
    ReadOrThrow(Read(device), "Error reading Feature Definition Header.");
}

bool JubFeatureDefinitionHeaderStruct::Read(JubQDevicePtr device) {
    return ReadStructPeeked<JubFeatureDefinitionHeaderStruct, UInt16>(*this, device);
}

JubVectorSourceHeaderStruct::JubVectorSourceHeaderStruct(JubQDevicePtr device, Int64 headerSize) {
    ReadOrThrow(ReadStruct(*this, headerSize, device), "Error reading Vector Source Header.");
}

}  // namespace JubLib
