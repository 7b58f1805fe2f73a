#pragma once
// Stand-in until the engine settings file is built: only the default chart, the default theme
// and the disabled layers of a chart folder's settings file are read.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <vector>

namespace JubLib {

class JubSettings {
public:
    JubSettings() = default;

    // Chooses the settings file for path: a folder's "jub.ini"; for a file, the file beside it
    // named like it without its last extension plus ".ini", else that folder's "jub.ini". When
    // no such regular file exists nothing changes; otherwise the keys of group "JubLib" are read.
    void load(const QString& path);

    bool jubIniFound() const { return m_jubIniFound; }
    QString defaultChart() const { return m_defaultChart; }
    // Empty when the settings file names none.
    QString defaultTheme() const { return m_defaultTheme; }
    std::vector<int> disabledLayers() const { return m_disabledLayers; }

    bool m_jubIniFound = false;
    QString m_defaultChart;
    QString m_defaultTheme;
    std::vector<int> m_disabledLayers;
    // "use_raster_transparency": raster tiles are blended at opacity 0.5.
    bool m_rasterTransparency = false;
};

typedef QSharedPointer<JubSettings> JubSettingsPtr;

}  // namespace JubLib
