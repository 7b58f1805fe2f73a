/*
 * Fills the mariner settings from a record, given directly or read from the start of a block.
 */
#include "chartengine/render/jub_enc_mariner_settings.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

JubEncMarinerSettings::JubEncMarinerSettings(const EncMarinerSettingsStruct& settingsStruct) {
    set(settingsStruct);
}

JubEncMarinerSettings::JubEncMarinerSettings(JubBlockPtr block) {
    // A null block is refused with the same text as a block of another id.
    if (!block || block->blockId() != JubBlockId_EncMarinerSettings)
        throw JubException("Block is not ENC mariner settings");
    const JubQBufferPtr buffer = block->Buffer();
    buffer->seek(0);
    set(EncMarinerSettingsStruct(buffer));
}

// Every member is overwritten, so a 0 in the record replaces the default as well: a
// LightsNominalRange of 0 gives 0, not 9.
void JubEncMarinerSettings::set(const EncMarinerSettingsStruct& s) {
    m_dataSize = s.DataSize;
    m_reserved = s.reserved;
    m_flags = s.Flags;
    m_safetyDepth = s.SAFETY_DEPTH;
    m_shallowContour = s.SHALLOW_CONTOUR;
    m_safetyContour = s.SAFETY_CONTOUR;
    m_deepContour = s.DEEP_CONTOUR;
    m_distanceTags = s.DISTANCE_TAGS;
    m_timeTags = s.TIME_TAGS;
    m_lightsNominalRange = s.LightsNominalRange;
}

}  // namespace JubLib
