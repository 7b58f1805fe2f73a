#include "chartengine/query/jub_settings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStringList>

namespace JubLib {

void JubSettings::load(const QString& path) {
    const QFileInfo info(path);
    QString chosen;
    if (info.isDir()) {
        chosen = QDir(path).filePath("jub.ini");
    } else if (info.exists()) {
        chosen = info.dir().filePath(info.completeBaseName() + ".ini");
        if (!QFileInfo(chosen).isFile()) chosen = info.dir().filePath("jub.ini");
    }
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;

    m_jubIniFound = true;
    QSettings settings(chosen, QSettings::IniFormat);
    settings.beginGroup("JubLib");
    m_defaultChart = settings.value("default_chart", "test.jub").toString();
    m_defaultTheme = settings.value("default_theme", m_defaultTheme).toString();
    if (settings.contains("disabled_layers")) {
        for (const QString& layer : settings.value("disabled_layers").toStringList())
            m_disabledLayers.push_back(layer.toInt());
    }
    m_rasterTransparency = settings.value("use_raster_transparency", m_rasterTransparency).toBool();
    settings.endGroup();
}

}  // namespace JubLib
