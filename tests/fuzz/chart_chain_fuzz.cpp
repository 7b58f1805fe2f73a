// Chain walks and block reads over a chart file image: the input is the chart's logical address
// space, cut into segment files by the segment size its header gives (bounded so that an input
// makes at most 64 files), and every chain of the header is walked, read and handed to a
// processor, with ids, offsets and sizes for the other reads taken from the input's last bytes.

#include <stdint.h>
#include <unistd.h>

#include <vector>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "fixtures/chart_probe.h"
#include "fixtures/chart_writer.h"
#include "fixtures/test_util.h"

using namespace JubLib;
using chart_test::Probe;

// Writes the input out as segment files, opens them through a Probe and sends the header's chain
// offsets, plus one offset from the input, through the source's read calls. Reader is the
// processor for the block walks. Its skip id is the same input-derived id that the lookups search
// for, so one id is refused in the walk and sought directly afterwards. The writer patches its
// copy of the input, while the trailing parameters are taken from the unpatched bytes.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

class Reader : public JubBlockProcessorInterface {
public:
    explicit Reader(UInt16 skip) : m_skip(skip) {}
    bool CheckBlockId(JubBlockId id) override { return id != m_skip; }
    // The size asked of ReadStruct is the payload size modulo 64, so 64 bytes ask for 0 and 70 ask
    // for 6. The result is true for the first 63 blocks and false at the 64th.
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override {
        DictionaryHeaderStruct h;
        Int64 size = block->data().size() % 64;
        ReadStruct(h, size, block->Buffer().staticCast<QIODevice>());
        if (source) source->GetBlockHeader(offset, JubBlockId_ANY);
        return ++m_count < 64;
    }

private:
    UInt16 m_skip;
    int m_count = 0;
};

// Kept between inputs so that the writer can unlink the previous segments; otherwise a short input
// could find leftovers of a longer one beside it.
std::vector<std::string> s_files;

// from_end is the distance from the end to the value's first byte and must be at least sizeof(T),
// or the copy would run past the input.
template <typename T>
T take(const uint8_t* data, size_t size, size_t from_end) {
    T v = 0;
    if (size >= from_end) memcpy(&v, data + size - from_end, sizeof v);
    return v;
}

// Catches JubException alone: a refused read lets the next one run, while another exception type
// still ends the process.
template <typename F>
void guarded(F&& f) {
    try {
        f();
    } catch (const JubException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string chart = chart_fuzz::folder() + "/chain.jub";
    std::vector<uint8_t> image(data, data + size);
    if (!chart_fuzz::writeChartImage(image, chart, s_files)) return 0;

    const UInt16 id = take<UInt16>(data, size, 2);
    // The remainder keeps its sign, so an image of 100 bytes gives offsets from -115 to 115, both
    // before the start and past the end.
    const Int64 offset = take<Int64>(data, size, 10) % (int64_t)(image.size() + 16);
    const int max = take<uint8_t>(data, size, 11) * 64;
    const int start = take<int8_t>(data, size, 12);
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), (qsizetype)image.size());
    guarded([&] { JubBlock(bytes, offset); });

    Probe* raw = nullptr;
    try {
        raw = new Probe(QString::fromStdString(chart));
    } catch (const JubException&) {
        return 0;
    }
    QSharedPointer<Probe> source(raw);
    // A weak reference adds no owner, so the source is still freed when the last shared pointer
    // goes.
    source->SetSelf(source.staticCast<JubFileSourceFile>().toWeakRef());
    JubFileHeaderStruct h;
    source->GetFileHeader(&h, 272);
    const Int64 chains[] = {h.TileOffset,
                            h.PresentationOffset,
                            h.FeatureOffset,
                            h.DictionaryOffset,
                            h.InfoOffset,
                            h.DownloadStateOffset,
                            h.EmbeddedFilesOffset,
                            h.ReservedSegmentsOffset,
                            h.TidesAndCurrentsOffset,
                            h.BuildInfoOffset,
                            h.MetadataOffset,
                            offset};
    for (Int64 first : chains) {
        guarded([&] { source->GetBlocks(first, JubBlockProcessorPtr(new Reader(id))); });
        guarded([&] { source->GetBlock(first, (JubBlockId)id); });
        guarded([&] { source->GetBlock(first, JubBlockId_ANY); });
        guarded([&] { source->GetBlockHeader(first, (JubBlockId)id); });
        guarded([&] {
            Int32 dataSize = 0, headerSize = 0;
            const Int64 at = source->getOffset(first, (JubBlockId)id, dataSize, headerSize);
            // The size found comes from the image, so it is capped before the read: 1000000
            // becomes 65536, while a negative size passes through unchanged.
            if (at > 0) source->GetBlockData(at, std::min(dataSize, 1 << 16), headerSize);
        });
        guarded([&] { source->getOffset(first, (JubBlockId)id); });
        guarded([&] {
            JubBlockHeaderStruct bh;
            if (JubQFilePtr f = source->findBlockHeader(&bh, first, (JubBlockId)id)) f->read(32);
        });
        guarded([&] {
            if (JubQFilePtr f = source->getBlockQFilePtr(first)) f->read(64);
        });
        guarded([&] {
            if (JubQFilePtr f = source->createSegmentFile(first)) f->read(64);
        });
        guarded([&] { source->GetBlockData(first, max, start); });
    }
    source->ChartDataSize();
    return 0;
}
