/*
 * Builds chart features in memory, so a test can state a definition and its attribute values
 * without a chart file. withDepths adds depth attributes to a definition record and appends their
 * values to a byte stream in the same order. feature then writes the record into a definitions
 * block, parses it back and creates the feature from that definition and the stream.
 * TextDictionary takes the place of a chart's dictionary where names or texts must be resolved.
 */
#pragma once
// What the feature tests share: a dictionary of given texts that counts its look-ups, and value
// streams written from their stored layout.

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <map>
#include <string>

#include "chart_test_util.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_feature_definition.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"

namespace chart_test {

class TextDictionary : public JubLib::JubDictionaryInterface {
public:
    explicit TextDictionary(std::map<int, std::string> texts) : m_texts(std::move(texts)) {}
    // Counts misses as well as hits, and GetText and GetBytes come through here too, so lookups
    // covers every text request. An index without an entry gives a null QString.
    QString Lookup(JubLib::Int32 index) override {
        lookups++;
        const auto found = m_texts.find(index);
        return found == m_texts.end() ? QString() : QString::fromStdString(found->second);
    }
    // One past the highest key, not the number of texts: keys 1, 2 and 75 give 76.
    JubLib::Int32 Count() override { return m_texts.empty() ? 0 : m_texts.rbegin()->first + 1; }
    JubLib::DictionaryLanguage Language() override { return JubLib::DictionaryLanguage_English; }
    QString GetText(JubLib::Int32 index) override { return Lookup(index); }
    QString GetText(JubLib::UInt32 index) override { return Lookup((JubLib::Int32)index); }
    QByteArray GetBytes(JubLib::Int32 index) override { return Lookup(index).toUtf8(); }
    QByteArray GetBytes(JubLib::UInt32 index) override { return GetBytes((JubLib::Int32)index); }

    int lookups = 0;

private:
    std::map<int, std::string> m_texts;
};

// Copies the bytes, so the result stays valid after b is gone.
inline QByteArray qbytesOf(const tessix_test::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data().data()), (qsizetype)b.size());
}

// Features made from one definition and its attribute values.
inline JubLib::JubFeaturePtr feature(const tessix_test::DefinitionRecord& r,
                                     const tessix_test::Bytes& values = tessix_test::Bytes()) {
    tessix_test::Bytes b;
    b.raw(tessix_test::definitionRecord(r));
    const JubLib::JubBlockPtr block(new JubLib::JubBlock(
        qbytes(b.data()), JubLib::JubBlockId_FeatureDefinitions, JubLib::JubBlockFlags_None, 0));
    const JubLib::JubFeatureDefinitionPtr definition(new JubLib::JubFeatureDefinition(block->Buffer(), {}));
    return JubLib::JubFeature::Create(definition, qbytesOf(values), {}, {});
}

// Depths in 0.1 mm as the attribute kinds of chart features store them; INT32_MIN leaves one out.
constexpr int32_t kNone = INT32_MIN;
// The record is taken by value and returned, while values grows in place. With depth 50000 and
// deep 100000, the record gains two attributes and the stream eight bytes.
inline tessix_test::DefinitionRecord withDepths(tessix_test::DefinitionRecord r, tessix_test::Bytes& values,
                                                int32_t depth, int32_t shallow = kNone, int32_t deep = kNone,
                                                int32_t sources = kNone) {
    const std::pair<uint16_t, int32_t> kinds[] = {{JubLib::JubAttributeFlag_JubDepth, depth},
                                                  {JubLib::JubAttributeFlag_JubShallowDepth, shallow},
                                                  {JubLib::JubAttributeFlag_JubDeepDepth, deep},
                                                  {JubLib::JubAttributeFlag_DepthSources, sources}};
    for (const auto& [kind, v] : kinds)
        if (v != kNone) {
            // The first field is the list's length before the push, so attributes added to an
            // empty record are numbered 0, 1, 2 without gaps for depths left out.
            r.attributes.push_back({(uint32_t)r.attributes.size(), kind, 4});
            values.i32(v);
        }
    return r;
}

}  // namespace chart_test
