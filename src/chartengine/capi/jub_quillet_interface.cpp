// The engine state, start, chart set build, single chart file checks and chart information.

#include "chartengine/capi/jub_quillet_interface.h"

#include <stdio.h>
#include <string.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/features/jub_feature_categories.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "runtime/h_tick.h"

using namespace JubLib;

namespace {

// The clock behind JubCapiTick. It is never null: it starts with the free-running timer, and
// JubCapiSetTickSource puts that timer back when given null.
U32 (*s_tick)(void) = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;

QString path(const char* text) {
    return text ? QString::fromLocal8Bit(text) : QString();
}

// Looks in the state's cache first and asks the chart store on a miss. A null entry counts as a
// miss too, so a name the store did not know is asked for again at the next call, while one that
// was found is served from the cache.
JubChartInfoPtr chartInfoOf(const char* fileName) {
    JubCapiState& s = JubCapi();
    const QString name = path(fileName);
    JubChartInfoPtr info = s.m_chartInfo.value(name);
    if (!info) {
        info = JubChartStore::instance()->chartInfo(name);
        s.m_chartInfo.insert(name, info);
    }
    return info;
}

// The file added last carries the category tables. With two charts open that is the last name of
// the catalogue, with one it is the first. Without a set, or with an empty one, the pointer is
// null and the callers answer 0 or empty text.
JubFilePtr lastFile() {
    const JubFileWithBackgroundPtr& set = JubCapi().m_pJubFileWithBackground;
    if (!set || set->fileCount() == 0) return JubFilePtr();
    return set->file(set->fileCount() - 1);
}

JubFeatureCategoriesPtr categories(bool findNearest) {
    const JubFilePtr file = lastFile();
    if (!file) return JubFeatureCategoriesPtr();
    return findNearest ? file->GetFindNearestCategories() : file->GetFeatureCategories();
}

S32 categoryCount(bool findNearest) {
    return JubCapiGuarded<S32>("category count", 0, [&] {
        const JubFeatureCategoriesPtr c = categories(findNearest);
        return c ? (S32)c->Count() : 0;
    });
}

// The buffer must hold 256 bytes, since JubCapiText clears that many. Its first byte is zeroed up
// front, so the answer after a failure is an empty text and not the text of an earlier call.
char* categoryName(char* buffer, bool findNearest, S32 index) {
    buffer[0] = 0;
    return JubCapiGuarded<char*>("category name", buffer, [&] {
        const JubFeatureCategoriesPtr c = categories(findNearest);
        if (!c || index < 0 || index >= c->Count()) return JubCapiText(buffer, QByteArray());
        return JubCapiText(buffer, c->at(index).toLatin1());
    });
}

// The bit of the index, whatever the table holds.
U32 categoryMask(S32 index) {
    return JubCapiGuarded<U32>("category mask", 0, [&] {
        if (!JubCapi().m_pJubFileWithBackground) return 0u;
        // Index 5 gives 0x20. The test against 31 is needed because shifting a 32-bit value by 32
        // or more is undefined in C++.
        return index >= 0 && index <= 31 ? 1u << index : 0u;
    });
}

U32 categoryMaskByName(bool findNearest, const char* name) {
    return JubCapiGuarded<U32>("category mask by name", 0, [&] {
        const JubFeatureCategoriesPtr c = categories(findNearest);
        if (!c || !name) return 0u;
        return (U32)c->mask(QString::fromLatin1(name));
    });
}

// The first file of a set must open; the last is optional.
JubFilePtr openChart(const QString& name) {
    printf("create map file %s\n", name.toLocal8Bit().constData());
    return JubFile::Create(JubFileSourceFile::Create(name));
}

}  // namespace

JubCapiState& JubCapi() {
    static JubCapiState state;
    return state;
}

// Recursive, because interface calls run inside one another on one task: vUpdateJubChartSource
// ends in vUpdateSearchViewAssets, which is guarded as well. A plain mutex would lock that task
// against itself.
std::recursive_mutex& JubCapiLock() {
    static std::recursive_mutex lock;
    return lock;
}

void JubCapiSetTickSource(U32 (*tick)(void)) {
    std::lock_guard<std::recursive_mutex> lock(JubCapiLock());
    s_tick = tick ? tick : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}

U32 JubCapiTick() {
    return s_tick();
}

char* JubCapiText(char* buffer, const QByteArray& text) {
    // Clearing 256 bytes and copying at most 254 leaves at least two zero bytes at the end, so a
    // text of 300 characters comes back as its first 254 and is still terminated.
    memset(buffer, 0, 256);
    memcpy(buffer, text.constData(), (size_t)std::min<qsizetype>(text.size(), 254));
    // Text stops at an embedded zero as the C side reads it.
    return buffer;
}

extern "C" {

// Repeated calls do nothing once s32InitQt is set. An application object the host already made is
// kept, as Qt allows one per process.
void vInitQt(void) {
    JubCapiGuardedVoid("vInitQt", [] {
        JubCapiState& s = JubCapi();
        if (s.s32InitQt) return;
        if (!QCoreApplication::instance()) {
            // One headless GUI application for fonts and painting; Qt 6 has no graphics systems.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            // Qt keeps references to argc and argv for as long as the application lives, so they
            // are static and not locals of this call.
            static int argc = 1;
            static char name[] = "tessix";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        s.s32InitQt = 1;
    });
}

// Starts afresh with new options, a new view and an empty chart store. Mount points therefore have
// to be added after this call, and vUpdateJubChartSource comes after them. Switches held in the
// old options object go with it, while values kept in the state, such as the depth ranges, stay.
void vInitJubChart(void) {
    JubCapiGuardedVoid("vInitJubChart", [] {
        JubCapiState& s = JubCapi();
        s.m_pJubView.reset();
        s.m_renderStateMap.clear();
        s.m_viewOptions.reset(new JubViewOptions);
        s.m_pJubView.reset(new JubView);
        s.m_pJubView->SetFrameSize(s.m_s32ViewWidth, s.m_s32ViewHeight);
        s.m_pJubView->SetMinTileSize(192);
        JubChartStore::instance()->clear();
        vInitColorPalette();
        // Set last, so a first start that fails part-way does not count as started;
        // bSetVossartGPSTimeInSec tests this flag.
        s.s32InitJubChart = 1;
    });
}

void vAddMapFilePath(char* cMapPath) {
    JubCapiGuardedVoid("vAddMapFilePath", [&] {
        if (!cMapPath) return;
        JubChartStore::instance()->add(JubMountPoint(path(cMapPath)));
    });
}

void vUpdateJubChartSource(void) {
    JubCapiGuardedVoid("vUpdateJubChartSource", [] {
        JubCapiState& s = JubCapi();
        // The old set is replaced before the catalogue is read, so an empty catalogue leaves an
        // empty set, for which the category calls answer 0 or empty text.
        s.m_pJubFileWithBackground = JubFileWithBackground::Create();
        const std::vector<QString> names = JubChartStore::instance()->chartFilenames();
        if (names.empty()) return;
        try {
            s.m_pJubFileWithBackground->AddFile(openChart(names.front()));
        } catch (const std::exception& e) {
            // Without its first chart the set stays empty, as with an empty catalogue.
            printf("vUpdateJubChartSource: %s\n", e.what());
            s.m_pJubFileWithBackground = JubFileWithBackground::Create();
            return;
        }
        // At most two charts are opened, the first and the last of the catalogue: of A, B and C
        // these are A and C. With a single name, front and back are the same chart, and the size
        // test keeps it from being added twice.
        if (names.size() >= 2) {
            try {
                s.m_pJubFileWithBackground->AddFile(openChart(names.back()));
            } catch (const std::exception& e) {
                printf("vUpdateJubChartSource: %s\n", e.what());
            }
        }
        const JubFileWithBackgroundPtr& set = s.m_pJubFileWithBackground;
        // 4634 pixels per metre is a pixel of about 0.216 mm (1000 / 4634). The value goes to the
        // settings of the set and to those of each file, and either pointer may be null.
        if (set->settings()) set->settings()->setDisplayPixelsPerMeter(4634);
        for (int i = 0; i < set->fileCount(); i++) {
            const JubFilePtr file = set->file(i);
            const JubSettingsPtr settings = file->GetFileSource()->GetJubSettings();
            if (settings) settings->setDisplayPixelsPerMeter(4634);
        }
        // Comes last because the assets are built from the first file and the settings of the set
        // just filled.
        vUpdateSearchViewAssets();
    });
}

void vCloseJubChart(void) {
    JubCapiGuardedVoid("vCloseJubChart", [] {
        JubCapi().m_pJubView.reset();
        JubCapi().m_renderStateMap.clear();
    });
}

void vUpdateSearchViewAssets(void) {
    JubCapiGuardedVoid("vUpdateSearchViewAssets", [] {
        JubCapiState& s = JubCapi();
        s.m_pRenderAssets.reset();
        std::vector<QString> names;
        if (s.m_pJubFileWithBackground) names = JubChartStore::instance()->chartFilenames();
        QImage dpi(1, 1, QImage::Format_RGB32);
        dpi.setDotsPerMeterX(1);
        dpi.setDotsPerMeterY(1);
        // names stays empty when there is no set, so this test also keeps a null set from being
        // used.
        if (names.empty() || s.m_pJubFileWithBackground->fileCount() == 0) {
            s.m_pRenderAssets.reset(new JubRenderAssets());
            return;
        }
        const JubFileWithBackgroundPtr& set = s.m_pJubFileWithBackground;
        s.m_pRenderAssets.reset(new JubRenderAssets(set->file(0)->GetPresentation(), set->settings(), dpi));
    });
}

int s32CheckJubFile(char* pFileName) {
    return JubCapiGuarded<int>("s32CheckJubFile", 0, [&] {
        return pFileName && JubFileSourceFile::IsValid(path(pFileName)) ? 1 : 0;
    });
}

JubMapDataInfo rGetVersions(char* cMapPath) {
    JubMapDataInfo info;
    memset(&info, 0, sizeof info);
    return JubCapiGuarded<JubMapDataInfo>("rGetVersions", info, [&] {
        if (!cMapPath || !JubFileSourceFile::IsValid(path(cMapPath))) return info;
        const JubFileSourceFilePtr source = JubFileSourceFile::Create(path(cMapPath));
        info.s32BuildVersion1000 = (int)source->BuildNumberTimes1000();
        info.s32PartMajor = (int)source->PartNumberMajor();
        info.s32PartMinor = (int)source->PartNumberMinor();
        QByteArray text = source->BuildNumber().toLatin1();
        // Without a build text one is made from the number: 1234 becomes 1.234.
        if (text.isEmpty()) {
            char number[64];
            snprintf(number, sizeof number, "%1.3f", (double)((float)info.s32BuildVersion1000 * 0.001f));
            text = number;
        }
        memset(info.buildNumber, 0, sizeof info.buildNumber);
        memcpy(info.buildNumber, text.constData(), (size_t)std::min<qsizetype>(text.size(), 99));
        return info;
    });
}

BOOLEAN bGetmapInfo(char* cMapPath) {
    return JubCapiGuarded<BOOLEAN>("bGetmapInfo", 0, [&] {
        return (BOOLEAN)(cMapPath && JubChartStore::instance()->chartInfo(path(cMapPath)) ? 1 : 0);
    });
}

U32 pGetVossartChartFamilyGroup(char* pFileName) {
    return JubCapiGuarded<U32>("pGetVossartChartFamilyGroup", 0xFFFFFFFFu, [&] {
        const JubChartInfoPtr info = chartInfoOf(pFileName);
        // The group is the upper half of the family number: 0x00120034 gives 0x00120000. As a
        // group has zeros in its lower half, 0xFFFFFFFF cannot be mistaken for one.
        return info ? (U32)info->productFamily() & 0xFFFF0000u : 0xFFFFFFFFu;
    });
}

U32 pGetVossartChartFamily(char* pFileName) {
    return JubCapiGuarded<U32>("pGetVossartChartFamily", 0xFFFFFFFFu, [&] {
        const JubChartInfoPtr info = chartInfoOf(pFileName);
        return info ? (U32)info->productFamily() : 0xFFFFFFFFu;
    });
}

char* pGetVossartChartVersion(char* pFileName) {
    static char cTemp[256];
    cTemp[0] = 0;
    return JubCapiGuarded<char*>("pGetVossartChartVersion", cTemp, [&] {
        const JubChartInfoPtr info = chartInfoOf(pFileName);
        return JubCapiText(cTemp, info ? info->chartVersionNumber().toLatin1() : QByteArray());
    });
}

char* pGetVossartChartPartName(char* pFileName) {
    static char cTemp[256];
    cTemp[0] = 0;
    return JubCapiGuarded<char*>("pGetVossartChartPartName", cTemp, [&] {
        const JubChartInfoPtr info = chartInfoOf(pFileName);
        return JubCapiText(cTemp, info ? info->partName().toLatin1() : QByteArray());
    });
}

// Works on the open set and not on the catalogue, so a chart that is listed but not opened gives
// an empty text. The joined names are cut at 254 characters, which can fall inside a name.
char* pGetVossartChartLayerNames(char* pFileName) {
    static char cTemp[256];
    cTemp[0] = 0;
    return JubCapiGuarded<char*>("pGetVossartChartLayerNames", cTemp, [&] {
        const JubFileWithBackgroundPtr& set = JubCapi().m_pJubFileWithBackground;
        QByteArray text;
        if (set && pFileName) {
            const QString name = path(pFileName);
            for (int i = 0; i < set->fileCount(); i++) {
                const JubFilePtr file = set->file(i);
                if (file->GetFileSource()->GetFilename() != name) continue;
                QStringList layers;
                for (const QString& layer : file->GetTileLayerNames()) layers << layer;
                text = layers.join(", ").toLatin1();
                break;
            }
        }
        return JubCapiText(cTemp, text);
    });
}

S32 s32GetVossartFeatureCategoryCount(void) {
    return categoryCount(false);
}
S32 s32GetVossartFindNearestCategoryCount(void) {
    return categoryCount(true);
}
char* pGetVossartFeatureCategoryName(S32 index) {
    static char cTemp[256];
    return categoryName(cTemp, false, index);
}
char* pGetVossartFindNearestCategoryName(S32 index) {
    static char cTemp[256];
    return categoryName(cTemp, true, index);
}
// The bit depends on the index alone, so the feature and find-nearest calls agree for the same
// index; the ByName calls ask the table instead.
U32 u32GetVossartFeatureCategoryMask(S32 index) {
    return categoryMask(index);
}
U32 u32GetVossartFindNearestCategoryMask(S32 index) {
    return categoryMask(index);
}
U32 u32GetVossartFeatureCategoryMaskByName(char* name) {
    return categoryMaskByName(false, name);
}
U32 u32GetVossartFindNearestCategoryMaskByName(char* name) {
    return categoryMaskByName(true, name);
}

}  // extern "C"
