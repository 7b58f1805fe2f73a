// Dictionary selection over a chart file image: the input is the chart's logical address space,
// cut into segment files by the segment size its header gives (at most 64 files). The dictionary
// chain and a chain at an offset from the input's last bytes are searched for dictionaries of
// several ids and languages, and the readers made are looked up.

#include <stdint.h>
#include <unistd.h>

#include <vector>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "fixtures/chart_writer.h"
#include "fixtures/test_util.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

std::vector<std::string> s_files;

void lookups(const JubDictionaryPtr& d) {
    for (Int32 i : {0, 1, d->Count() - 1, d->Count(), -1}) {
        d->Lookup(i);
        d->GetBytes(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string chart = chart_fuzz::folder() + "/dicts.jub";
    std::vector<uint8_t> image(data, data + size);
    if (!chart_fuzz::writeChartImage(image, chart, s_files)) return 0;

    JubFileSourceFilePtr source;
    try {
        source = JubFileSourceFile::Create(QString::fromStdString(chart));
    } catch (const JubException&) {
        return 0;
    }
    JubFileHeaderStruct h;
    source->GetFileHeader(&h, 272);
    Int64 offset = 0;
    UInt16 language = 0;
    if (size >= 10) {
        memcpy(&offset, data + size - 8, 8);
        memcpy(&language, data + size - 10, 2);
    }
    offset %= (int64_t)image.size() + 16;
    const JubBlockId ids[] = {JubBlockId_Dictionary, JubBlockId_EncDictionary, JubBlockId_LayerInfoDictionary,
                              JubBlockId_ANY};
    for (Int64 first : {h.DictionaryOffset, h.InfoOffset, offset}) {
        for (DictionaryLanguage l :
             {DictionaryLanguage_English, DictionaryLanguage_Unknown, (DictionaryLanguage)language}) {
            try {
                const DictionaryLanguage chosen = source->SetLanguage(first, l);
                if (source->GetDictionary()->Language() != chosen) abort();
                source->GetDictionaryEntry(0);
                source->ChartName();
            } catch (const JubException&) {
            }
            for (JubBlockId id : ids) {
                try {
                    lookups(source->GetDictionary(first, id, l));
                } catch (const JubException&) {
                }
            }
        }
    }
    return 0;
}
