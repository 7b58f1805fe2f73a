// Feature definitions blocks: the input is a definitions block's payload, read by a chart table
// and by an ENC table as the chain walk hands it to them; every definition then decodes one
// feature from the input's last bytes and the feature's accessors are asked.

#include <stdint.h>
#include <stdlib.h>

#include "chart_fuzz_files.h"
#include "chartengine/feature_test_util.h"
#include "chartengine/features/jub_feature_table.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

void askFeature(const JubFeaturePtr& f) {
    f->hasJubDepth();
    f->jubDepth();
    f->hasJubShallowDepth();
    f->jubShallowDepth();
    f->hasJubDeepDepth();
    f->jubDeepDepth();
    f->hazardJubDepth();
    f->hazardDepth();
    f->EncObjl();
    f->isEncObjlNavAid();
    f->isEncGroup1Feature();
    f->textLabel();
    f->encAttribute(JubEncAttributeAcronym_COLOUR);
    try {
        f->depth();
    } catch (const JubException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray payload(reinterpret_cast<const char*>(data), (qsizetype)size);
    auto dict =
        QSharedPointer<chart_test::TextDictionary>::create(std::map<int, std::string>{{0, "0"}, {1, "Name"}});
    const QByteArray values = payload.right(64);
    for (JubBlockId id : {JubBlockId_FeatureDefinitions, JubBlockId_EncFeatureDefinitions}) {
        JubBlockPtr block(new JubBlock(payload, id, JubBlockFlags_None, 0));
        QSharedPointer<JubFeatureDefinitionTable> table(
            id == JubBlockId_FeatureDefinitions ? new JubFeatureDefinitionTable(dict, {}, {}, dict)
                                                : new JubEncFeatureDefinitionTable(dict, {}, {}, dict));
        try {
            table->ProcessBlock(block, 0, {});
        } catch (const JubException&) {
        }
        for (int i = 0; i < table->definitionCount() && i < 64; i++) {
            const JubFeatureDefinitionPtr d = table->definition(i);
            d->name();
            d->featureName();
            if (d->attributesCount() != (int)d->attributes().size()) abort();
            try {
                askFeature(JubFeature::Create(d, values, dict, dict));
            } catch (const JubException&) {
            }
            if (d->depthAttributeIndex() >= d->attributesCount()) abort();
        }
    }
    return 0;
}
