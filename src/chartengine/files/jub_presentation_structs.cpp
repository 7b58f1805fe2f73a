#include "chartengine/files/jub_presentation_structs.h"

#include <algorithm>

namespace JubLib {

const char JubPointDefinitionBlockHeaderText[] = "Error reading Point Definition Block Header.";
const char JubLineDefinitionBlockHeaderText[] = "Error reading Line Defintion Block Header.";
const char JubAreaDefinitionBlockHeaderText[] = "Error reading Area Definition Block Header.";

namespace {

// The array forms: the record's first bytes as far as the array holds them, after checking that it
// holds the stored size the caller gives.
template <typename T>
void fromArray(T& record, const QByteArray& data, Int64 headerSize, const char* text) {
    if (data.size() < headerSize) throw JubException(text);
    memcpy(static_cast<void*>(&record), data.constData(),
           std::min<size_t>(sizeof record, (size_t)data.size()));
}

}  // namespace

VectorOptionsBlockHeaderStruct::VectorOptionsBlockHeaderStruct(const JubQDevicePtr& device,
                                                               Int64 headerSize) {
    ReadOrThrow(Read(device, headerSize), "Error reading Vector Options Block Header.");
}

bool VectorOptionsBlockHeaderStruct::Read(const JubQDevicePtr& device, Int64 headerSize) {
    return ReadStruct(*this, headerSize, device);
}

JubTextDefinitionBlockHeaderStruct::JubTextDefinitionBlockHeaderStruct(const JubQDevicePtr& file,
                                                                       Int64 headerSize) {
    ReadOrThrow(Read(file, headerSize), "Error reading Text Definition Block Header.");
}

JubTextDefinitionBlockHeaderStruct::JubTextDefinitionBlockHeaderStruct(JubQBufferPtr buffer) {
    ReadOrThrow(ReadStructPeeked<JubTextDefinitionBlockHeaderStruct, Int32>(*this, buffer),
                "Error reading Text Definition Block Header.");
}

JubTextDefinitionBlockHeaderStruct::JubTextDefinitionBlockHeaderStruct(const QByteArray& data,
                                                                       Int64 headerSize) {
    fromArray(*this, data, headerSize, "Error reading Text Definition Block Header.");
}

bool JubTextDefinitionBlockHeaderStruct::Read(const JubQDevicePtr& device, Int64 headerSize) {
    return ReadStruct(*this, headerSize, device);
}

JubTextDefinitionStruct::JubTextDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize) {
    ReadOrThrow(Read(device, definitionSize), "Error reading Text Definition.");
}

bool JubTextDefinitionStruct::Read(const JubQDevicePtr& device, Int32 definitionSize) {
    return ReadStruct(*this, definitionSize, device);
}

JubPointDefinitionStruct::JubPointDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize) {
    ReadOrThrow(Read(device, definitionSize), "Error reading Point Definition.");
}

bool JubPointDefinitionStruct::Read(const JubQDevicePtr& device, Int32 definitionSize) {
    return ReadStruct(*this, definitionSize, device);
}

JubLineDefinitionStruct::JubLineDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize) {
    ReadOrThrow(Read(device, definitionSize), "Error reading Line Definition.");
}

bool JubLineDefinitionStruct::Read(const JubQDevicePtr& device, Int32 definitionSize) {
    return ReadStruct(*this, definitionSize, device);
}

JubAreaDefinitionStruct::JubAreaDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize) {
    ReadOrThrow(Read(device, definitionSize), "Error reading Area Definition.");
}

bool JubAreaDefinitionStruct::Read(const JubQDevicePtr& device, Int32 definitionSize) {
    return ReadStruct(*this, definitionSize, device);
}

JubLinePatternDefinitionHeaderStruct::JubLinePatternDefinitionHeaderStruct(const JubQDevicePtr& device,
                                                                           Int64 headerSize) {
    ReadOrThrow(Read(device, headerSize), "Error reading Line Pattern Header.");
}

bool JubLinePatternDefinitionHeaderStruct::Read(const JubQDevicePtr& device, Int64 headerSize) {
    return ReadStruct(*this, headerSize, device);
}

JubLinePatternDefinitionStruct::JubLinePatternDefinitionStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Line Pattern Definition.");
}

bool JubLinePatternDefinitionStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

TextureMapHeaderStruct::TextureMapHeaderStruct(const JubQDevicePtr& device, Int64 headerSize) {
    ReadOrThrow(Read(device, headerSize), "Error reading Texture Map Header.");
}

TextureMapHeaderStruct::TextureMapHeaderStruct(const QByteArray& data, Int64 headerSize) {
    fromArray(*this, data, headerSize, "Error reading Texture Map Header.");
}

bool TextureMapHeaderStruct::Read(const JubQDevicePtr& device, Int64 headerSize) {
    return ReadStruct(*this, headerSize, device);
}

TextureInfoStruct::TextureInfoStruct(const JubQDevicePtr& device) {
    ReadOrThrow(Read(device), "Error reading Texture Info.");
}

bool TextureInfoStruct::Read(const JubQDevicePtr& device) {
    return ReadFixed(*this, device);
}

JubVectorOptionsStruct::JubVectorOptionsStruct(const JubQDevicePtr& device, Int32 structSize) {
    ReadOrThrow(Read(device, structSize), "Error reading Vector Options.");
}

bool JubVectorOptionsStruct::Read(const JubQDevicePtr& device, Int32 structSize) {
    return ReadStruct(*this, structSize, device);
}

}  // namespace JubLib
