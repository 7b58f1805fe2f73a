#pragma once
// The catalogue of the chart files in the registered chart folders: one process-wide object,
// reached through instance(). Every registration and every removal rescans all folders. It
// takes no lock: its callers serialise it.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <vector>

#include "chartengine/files/jub_file_structs.h"
#include "chartengine/query/jub_datetime.h"

namespace JubLib {

// A registered chart folder: its path as given and its canonical path when it existed.
class JubMountPoint {
public:
    JubMountPoint() = default;
    explicit JubMountPoint(const QString& path);

    QString path() const { return m_path; }
    QString canonicalPath() const { return m_canonicalPath; }
    // Equal to a path that is the same text as the path, or whose canonical form (the path itself
    // when nothing exists there) is the same text as the canonical path. Not symmetric:
    // a == b tests b's path against a.
    bool operator==(const JubMountPoint& other) const { return matches(other.m_path); }
    bool matches(const QString& path) const;
    // Only files directly inside the folder.
    bool containsChart(const QString& filePath) const;
    QString toString() const;

private:
    QString m_path;
    QString m_canonicalPath;
};

class JubChartInfo {
public:
    JubChartInfo(const QString& fileName, const QString& partNumber, const QString& engineeringRev,
                 const QString& toolchainVersionNumber, JubProductFamily productFamily,
                 JubDateTime creationTime, JubDateTime modificationTime, const QString& cardType,
                 const QString& chartName, const QString& partName, const QString& chartVersionNumber,
                 Int64 chartDataSize);

    JubMountPoint mountPoint() const { return m_mountPoint; }
    QString fileName() const { return m_fileName; }
    QString partNumber() const { return m_partNumber; }
    QString engineeringRev() const { return m_engineeringRev; }
    QString toolchainVersionNumber() const { return m_toolchainVersionNumber; }
    JubProductFamily productFamily() const { return m_productFamily; }
    JubDateTime creationTime() const { return m_creationTime; }
    JubDateTime modificationTime() const { return m_modificationTime; }
    QString cardType() const { return m_cardType; }
    QString chartName() const { return m_chartName; }
    QString partName() const { return m_partName; }
    QString chartVersionNumber() const { return m_chartVersionNumber; }
    Int64 chartDataSize() const { return m_chartDataSize; }

    JubProductFamily productFamilyGroup() const {
        return (JubProductFamily)(UInt32(m_productFamily) & 0xFFFF0000u);
    }
    bool isProductInternalBasemap() const { return (UInt32(m_productFamily) & 0xFFFFu) == 0; }
    QString toString() const;

private:
    JubMountPoint m_mountPoint;
    QString m_fileName;
    QString m_partNumber;
    QString m_engineeringRev;
    QString m_toolchainVersionNumber;
    JubProductFamily m_productFamily;
    JubDateTime m_creationTime;
    JubDateTime m_modificationTime;
    QString m_cardType;
    QString m_chartName;
    QString m_partName;
    QString m_chartVersionNumber;
    Int64 m_chartDataSize;
};
typedef QSharedPointer<JubChartInfo> JubChartInfoPtr;

class JubChartStore {
public:
    static QSharedPointer<JubChartStore> instance();

    // The guarded operations throw JubException "Must use instance() to access." (clear and
    // add(path) without the full stop) on an object that is not the catalogue.
    void clear();
    // Registers the folder unless an equal one is registered, then rescans; always true.
    bool add(JubMountPoint mountPoint);
    bool add(const QString& mountPoint);
    bool addMountPoint(const QString& mountPoint);
    // Appends both as they are: no test, no rescan.
    void add(JubMountPoint mountPoint, JubChartInfoPtr chartInfo);
    // Unregisters every equal folder and rescans when one went; whether one went.
    bool remove(JubMountPoint mountPoint);
    // Appends the records of the folder's "*.jub" files (any case, no sub-folders), internal base
    // maps first, then by file name; a file that cannot be opened as a chart is skipped. Returns how
    // many were added.
    int scanForJubFiles(JubMountPoint mountPoint);
    int rescanForJubFiles();

    int mountPointCount() const;
    int chartFileCount() const;
    std::vector<QString> chartFilenames() const;
    std::vector<QString> fileNamesByMountPoint(const QString& path) const;
    JubChartInfoPtr chartInfo(const QString& fileName) const;
    bool chartInfoExists(JubChartInfoPtr info) const;
    QString toString() const;

private:
    JubChartStore() = default;
    void guard(const char* text) const;

    static QSharedPointer<JubChartStore> m_instance;
    QList<JubMountPoint> m_mountPoints;
    std::vector<JubChartInfoPtr> m_chartInfoStore;
};

}  // namespace JubLib
