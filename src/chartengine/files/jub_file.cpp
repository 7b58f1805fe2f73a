#include "chartengine/files/jub_file.h"

namespace JubLib {

JubFeatureCategoriesPtr JubFile::categories(JubFeatureCategoriesPtr& table, JubBlockId id) {
    if (table) return table;
    JubFeatureCategoriesPtr made(new JubFeatureCategories(id, m_source->GetDictionary()));
    JubFileHeaderStruct header;
    m_source->GetFileHeader(&header, sizeof header);
    if (header.FeatureOffset > 0) m_source->GetBlocks(header.FeatureOffset, made);
    table = made;
    return table;
}

}  // namespace JubLib
