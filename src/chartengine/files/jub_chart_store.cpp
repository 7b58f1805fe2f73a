/*
 * Keeps a list of chart folders and a list of chart records read from the files in them.
 * Registering or removing a folder changes the first list and then rebuilds the second from disk
 * through rescanForJubFiles, which runs scanForJubFiles on the folders in the order they were
 * registered. The lookups walk the record list in memory and open no chart, so they show the
 * folders as they were at the last scan.
 */
#include "chartengine/files/jub_chart_store.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <exception>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "runtime/l_log.h"

namespace JubLib {

QSharedPointer<JubChartStore> JubChartStore::m_instance;

// The canonical path is taken once. A folder that does not exist at this moment gets an empty one
// and keeps it, so later it is recognised by the same path text and not through a link.
JubMountPoint::JubMountPoint(const QString& path)
    : m_path(path), m_canonicalPath(QFileInfo(path).canonicalFilePath()) {}

bool JubMountPoint::matches(const QString& path) const {
    if (path == m_path) return true;
    const QFileInfo info(path);
    const QString comparison = info.exists() ? info.canonicalFilePath() : path;
    return comparison == m_canonicalPath;
}

bool JubMountPoint::containsChart(const QString& filePath) const {
    const QFileInfo info(filePath);
    // The text comparison works even for a file that is gone; the canonical one finds a file
    // reached through a link or another spelling of the folder.
    return info.path() == m_path || info.canonicalPath() == m_canonicalPath;
}

QString JubMountPoint::toString() const {
    return QStringLiteral("%1 (%2)").arg(m_canonicalPath, m_path);
}

JubChartInfo::JubChartInfo(const QString& fileName, const QString& partNumber, const QString& engineeringRev,
                           const QString& toolchainVersionNumber, JubProductFamily productFamily,
                           JubDateTime creationTime, JubDateTime modificationTime, const QString& cardType,
                           const QString& chartName, const QString& partName,
                           const QString& chartVersionNumber, Int64 chartDataSize)
    : m_fileName(fileName),
      m_partNumber(partNumber),
      m_engineeringRev(engineeringRev),
      m_toolchainVersionNumber(toolchainVersionNumber),
      m_productFamily(productFamily),
      m_creationTime(creationTime),
      m_modificationTime(modificationTime),
      m_cardType(cardType),
      m_chartName(chartName),
      m_partName(partName),
      m_chartVersionNumber(chartVersionNumber),
      m_chartDataSize(chartDataSize) {}

QString JubChartInfo::toString() const {
    return QStringLiteral(
               "MountPoint: %1:: Filename: %2  -- Part Number: %3 - Engineering Rev: %4 - Version Number: %5")
        .arg(m_mountPoint.toString())
        .arg(m_fileName)
        .arg(m_partNumber)
        .arg(m_engineeringRev)
        .arg(m_chartVersionNumber);
}

QSharedPointer<JubChartStore> JubChartStore::instance() {
    // The constructor is private, hence reset with new in place of QSharedPointer::create. The
    // object then lives as long as this static pointer or a caller's copy holds it.
    if (!m_instance) m_instance.reset(new JubChartStore());
    return m_instance;
}

void JubChartStore::guard(const char* text) const {
    // Tests whether instance() has made the catalogue yet, not which object is being asked.
    if (!m_instance) throw JubException(text);
}

void JubChartStore::clear() {
    guard("Must use instance() to access");
    m_mountPoints.clear();
    m_chartInfoStore.clear();
}

bool JubChartStore::add(JubMountPoint mountPoint) {
    guard("Must use instance() to access.");
    for (int i = m_mountPoints.size() - 1; i >= 0; --i) {
        // The registered folder stands on the left, so its stored canonical path is compared with
        // the new folder's path. If "/charts" is registered and "/link" leads to it, adding
        // "/link" keeps the one entry "/charts" and only refreshes the records.
        if (m_mountPoints.at(i) == mountPoint) {
            rescanForJubFiles();
            return true;
        }
    }
    m_mountPoints.append(mountPoint);
    rescanForJubFiles();
    return true;
}

bool JubChartStore::add(const QString& mountPoint) {
    guard("Must use instance() to access");
    return add(JubMountPoint(mountPoint));
}

bool JubChartStore::addMountPoint(const QString& mountPoint) {
    return add(JubMountPoint(mountPoint));
}

void JubChartStore::add(JubMountPoint mountPoint, JubChartInfoPtr chartInfo) {
    // The next rescan empties the record list, so a record added here lasts until then unless the
    // scan finds its chart again.
    m_mountPoints.append(mountPoint);
    m_chartInfoStore.push_back(chartInfo);
}

bool JubChartStore::remove(JubMountPoint mountPoint) {
    guard("Must use instance() to access.");
    bool removed = false;
    for (int i = 0; i < m_mountPoints.size();) {
        if (m_mountPoints.at(i) == mountPoint) {
            // The following entry moves into position i, so i advances only when nothing was
            // removed.
            m_mountPoints.removeAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    // Records are not tied to a folder entry here; scanning the remaining folders afresh is what
    // drops the charts of the removed one.
    if (removed) rescanForJubFiles();
    return removed;
}

int JubChartStore::scanForJubFiles(JubMountPoint mountPoint) {
    // A folder that is absent counts as empty and stays registered, so its charts appear at the
    // first rescan after it comes back.
    if (!QDir(mountPoint.path()).exists()) return 0;
    int added = 0;
    // Records before this index belong to folders scanned earlier; the sort below starts here and
    // leaves their order alone.
    const size_t first = m_chartInfoStore.size();
    // An exception from the listing itself ends the loop early, but the records gathered so far
    // are kept, sorted and counted.
    try {
        QDirIterator it(mountPoint.path(), QStringList() << QStringLiteral("*.jub"), QDir::Files,
                        QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString path = info.absoluteFilePath();
            if (info.isDir() || path.isEmpty()) continue;
            JubChartInfoPtr record;
            // One damaged chart must not hide the charts after it in the folder.
            try {
                record = JubFile::getChartInfo(path);
            } catch (const std::exception& e) {
                log_me("chart catalogue: %s skipped: %s", qPrintable(path), e.what());
                continue;
            }
            // The null test must come first, as chartInfoExists dereferences the record.
            if (!record || chartInfoExists(record)) continue;
            m_chartInfoStore.push_back(record);
            ++added;
        }
    } catch (const std::exception&) {
    }
    // The set opens a folder's first chart as its base map and lays the last over it: a base map
    // comes first and the others follow by name, whatever order the directory lists them in.
    std::stable_sort(m_chartInfoStore.begin() + (std::ptrdiff_t)first, m_chartInfoStore.end(),
                     [](const JubChartInfoPtr& a, const JubChartInfoPtr& b) {
                         // With "b.jub" as a base map, "a.jub", "b.jub" and "c.jub" end up as b,
                         // a, c.
                         if (a->isProductInternalBasemap() != b->isProductInternalBasemap())
                             return a->isProductInternalBasemap();
                         // QString compares character codes, not numbers or language rules:
                         // "chart10.jub" comes before "chart2.jub", and "B.jub" before "a.jub".
                         return a->fileName() < b->fileName();
                     });
    return added;
}

int JubChartStore::rescanForJubFiles() {
    // Must precede the scans: records left in place would make chartInfoExists reject the same
    // charts as duplicates. Callers holding old record pointers keep valid objects, but the
    // catalogue then hands out new ones.
    m_chartInfoStore.clear();
    int count = 0;
    for (const JubMountPoint& mountPoint : m_mountPoints) count += scanForJubFiles(mountPoint);
    return count;
}

int JubChartStore::mountPointCount() const {
    guard("Must use instance() to access.");
    return m_mountPoints.size();
}

int JubChartStore::chartFileCount() const {
    guard("Must use instance() to access.");
    return (int)m_chartInfoStore.size();
}

std::vector<QString> JubChartStore::chartFilenames() const {
    guard("Must use instance() to access.");
    std::vector<QString> names;
    for (const JubChartInfoPtr& info : m_chartInfoStore) names.push_back(info->fileName());
    return names;
}

std::vector<QString> JubChartStore::fileNamesByMountPoint(const QString& path) const {
    guard("Must use instance() to access.");
    std::vector<QString> names;
    // Compared as directories and not as text, so a trailing slash or a relative path to the same
    // folder gives the same result. Charts in its sub-folders are not included.
    const QDir folder(path);
    for (const JubChartInfoPtr& info : m_chartInfoStore)
        if (QFileInfo(info->fileName()).absoluteDir() == folder) names.push_back(info->fileName());
    return names;
}

// The name must match exactly as recorded. Where two records share a name but differ in revision,
// the earlier in the list wins; a null pointer means none matched.
JubChartInfoPtr JubChartStore::chartInfo(const QString& fileName) const {
    guard("Must use instance() to access.");
    for (const JubChartInfoPtr& info : m_chartInfoStore)
        if (info->fileName() == fileName) return info;
    return JubChartInfoPtr();
}

bool JubChartStore::chartInfoExists(JubChartInfoPtr info) const {
    // Both fields must agree: the same file name with revision "A" and "B" makes two records.
    for (const JubChartInfoPtr& known : m_chartInfoStore)
        if (known->engineeringRev() == info->engineeringRev() && known->fileName() == info->fileName())
            return true;
    return false;
}

QString JubChartStore::toString() const {
    guard("Must use instance() to access.");
    QString out;
    for (const JubChartInfoPtr& info : m_chartInfoStore) out += info->toString() + QStringLiteral("\n");
    return out;
}

}  // namespace JubLib
