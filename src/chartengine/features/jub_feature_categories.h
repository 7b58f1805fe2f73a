#pragma once
// A chart's feature categories (block 517) or find-nearest categories (block 518): the category
// names in payload order (a 32-bit dictionary index each), category i owning the chart bit 1 << i,
// and the translation of the user's 16 display categories into the chart's category mask by name.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"

namespace JubLib {

enum JubMivrenFeatureCategories : UInt16 {
    JubMivrenFeatureCategories_None = 0,
    JubMivrenFeatureCategories_Ports = 1,
    JubMivrenFeatureCategories_POI = 2,
    JubMivrenFeatureCategories_NaturalFeaturesWater = 4,
    JubMivrenFeatureCategories_NauticalObjects = 8,
    JubMivrenFeatureCategories_FishingObjects = 16,
    JubMivrenFeatureCategories_ShorelineObjects = 32,
    JubMivrenFeatureCategories_Wrecks = 64,
    JubMivrenFeatureCategories_OilGasProductionAreas = 128,
    JubMivrenFeatureCategories_Roads = 256,
    JubMivrenFeatureCategories_CautionRoutingData = 512,
    JubMivrenFeatureCategories_Navaids = 1024,
    JubMivrenFeatureCategories_Anchorage = 2048,
    JubMivrenFeatureCategories_Obstructions = 4096,
    JubMivrenFeatureCategories_NatureOfSeabed = 8192,
    JubMivrenFeatureCategories_NaturalFeaturesLand = 16384,
    JubMivrenFeatureCategories_Rocks = 32768,
};

// The chart category name each display bit takes its bit from, bit i at index i.
extern const char* const JubMivrenFeatureCategoryNames[16];

// Filled once on first use and only read afterwards; no lock.
class JubFeatureCategories : public JubBlockProcessorInterface {
public:
    JubFeatureCategories(JubBlockId blockType, JubDictionaryPtr dictionary);
    ~JubFeatureCategories() override;

    bool CheckBlockId(JubBlockId id) override { return id == m_blockType; }
    // Appends the block's names; throws JubException "Incorrect category block" for a block of
    // another id. A trailing partial index is ignored. Releases the dictionary.
    bool ProcessBlock(QSharedPointer<JubBlock> block, Int64 offset,
                      QSharedPointer<JubFileSource> source) override;

    int Count() const { return m_categoryNames.size(); }
    QString at(int i) const { return m_categoryNames.value(i); }
    // 1 << i for 0 <= i < 32, else 0.
    UInt32 mask(int i) const { return i >= 0 && i < 32 ? 1u << i : 0; }
    // 0 for a name the chart does not list.
    UInt32 mask(const QString& name) const { return m_nameToMask.value(name, 0); }
    // The chart mask of the low 16 display bits.
    UInt32 maskByCategories(UInt32 categories) const;

private:
    QVector<QString> m_categoryNames;
    QMap<QString, UInt32> m_nameToMask;
    QHash<UInt32, UInt32> m_categoryToMask;
    JubDictionaryPtr m_dictionary;
    JubBlockId m_blockType;
};

typedef QSharedPointer<JubFeatureCategories> JubFeatureCategoriesPtr;

}  // namespace JubLib
