#pragma once
// The S-52 mariner settings a chart carries (block 792): safety depth and contours, tags, the
// nominal range of lights and on/off display options.

#include <QtCore/QSharedPointer>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_symbol_structs.h"

namespace JubLib {

// The bits of the settings' Flags, as the chart writer stores them.
enum JubMarinerSettingsFlags : UInt32 {
    JubMarinerSettingsFlags_ShowIsolatedDangerSymbol = 1,
    JubMarinerSettingsFlags_TwoShades = 2,
    JubMarinerSettingsFlags_ShallowPattern = 4,
    JubMarinerSettingsFlags_SymbolizedAreaBoundaries = 8,
    JubMarinerSettingsFlags_ShowLowAccuracySymbols = 16,
    JubMarinerSettingsFlags_ShowLightDescriptions = 32,
    JubMarinerSettingsFlags_ShowFullSectorLines = 64,
};

class JubEncMarinerSettings {
public:
    JubEncMarinerSettings() = default;
    explicit JubEncMarinerSettings(const EncMarinerSettingsStruct& settingsStruct);
    // Throws "Block is not ENC mariner settings" for a block of another id and "Error reading ENC
    // Mariner setting" for a record that cannot be read (a DataSize below 2 among them). A short
    // record leaves the later values 0, a longer one is read as 36 bytes.
    explicit JubEncMarinerSettings(JubBlockPtr block);

    bool ShowIsolatedDangerSymbol() const {
        return m_flags & JubMarinerSettingsFlags_ShowIsolatedDangerSymbol;
    }
    bool TwoShades() const { return m_flags & JubMarinerSettingsFlags_TwoShades; }
    bool ShallowPattern() const { return m_flags & JubMarinerSettingsFlags_ShallowPattern; }
    bool SymbolizedAreaBoundaries() const {
        return m_flags & JubMarinerSettingsFlags_SymbolizedAreaBoundaries;
    }
    bool ShowLowAccuracySymbols() const { return m_flags & JubMarinerSettingsFlags_ShowLowAccuracySymbols; }
    bool ShowLightDescriptions() const { return m_flags & JubMarinerSettingsFlags_ShowLightDescriptions; }
    bool ShowFullSectorLines() const { return m_flags & JubMarinerSettingsFlags_ShowFullSectorLines; }

    UInt16 DataSize() const { return m_dataSize; }
    UInt32 Flags() const { return m_flags; }
    double SafetyDepth() const { return m_safetyDepth; }
    double ShallowContour() const { return m_shallowContour; }
    double SafetyContour() const { return m_safetyContour; }
    double DeepContour() const { return m_deepContour; }
    double TimeTags() const { return m_timeTags; }
    double DistanceTags() const { return m_distanceTags; }
    double LightsNominalRange() const { return m_lightsNominalRange; }

private:
    void set(const EncMarinerSettingsStruct& s);

    UInt16 m_dataSize = 36;
    UInt16 m_reserved = 0;
    UInt32 m_flags = 0;
    double m_safetyDepth = 30.0;
    double m_shallowContour = 2.0;
    double m_safetyContour = 30.0;
    double m_deepContour = 30.0;
    double m_distanceTags = 0.0;
    double m_timeTags = 0.0;
    double m_lightsNominalRange = 9.0;
};
typedef QSharedPointer<JubEncMarinerSettings> JubEncMarinerSettingsPtr;

}  // namespace JubLib
