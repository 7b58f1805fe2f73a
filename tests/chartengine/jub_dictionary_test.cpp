// The dictionary reader against dictionaries written from the stored layout: entries as text and
// as bytes, indexes outside the dictionary, the caches (hits without device access, eviction by
// total length, entries larger than a cache) and damaged offset tables.
#include "chartengine/files/jub_dictionary.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <memory>

#include "chart_test_util.h"
#include "fixtures/chart_records.h"

using namespace JubLib;
using chart_test::qbytes;
using chart_test::thrownText;
using tessix_test::dictionaryPayload;

namespace {

// Counts the reads that reach the device.
class CountingBuffer : public QBuffer {
public:
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        reads++;
        return QBuffer::readData(data, maxSize);
    }
};

constexpr int kLead = 5;  // bytes in front of the dictionary in its device

struct Opened {
    QSharedPointer<CountingBuffer> device;
    std::unique_ptr<JubDictionaryReader> reader;
    int reads() const { return device->reads; }
};

QSharedPointer<CountingBuffer> deviceWith(const std::vector<uint8_t>& payload, size_t trailing = 3) {
    QSharedPointer<CountingBuffer> device(new CountingBuffer);
    device->setData(QByteArray(kLead, 'L') + qbytes(payload) + QByteArray(trailing, 'T'));
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

// The reader of a dictionary bounded by its payload, as selection makes it.
Opened openDictionary(const std::vector<uint8_t>& payload) {
    Opened o;
    o.device = deviceWith(payload);
    o.reader.reset(new JubDictionaryReader(o.device, kLead, (Int64)payload.size()));
    o.device->reads = 0;
    return o;
}

std::string text(const QString& s) {
    return s.toStdString();
}

TEST(DictionaryReader, EntriesReadAsTextAndAsBytes) {
    const std::vector<std::string> entries = {"Alpha", "", std::string("abc\0def", 7),
                                              "\xC3\x9C"
                                              "ber 10 m \xE2\x9C\x93",
                                              std::string("\0tail", 5)};
    Opened o = openDictionary(dictionaryPayload(7, entries, 0x0102));
    EXPECT_EQ(o.reader->Count(), 5);
    EXPECT_EQ(o.reader->Language(), (DictionaryLanguage)7);
    EXPECT_EQ(o.reader->header().Flags, 0x0102);
    const struct {
        Int32 index;
        std::string text;
    } cases[] = {{0, "Alpha"}, {1, ""}, {2, "abc"}, {3, "Über 10 m ✓"}, {4, ""}};
    for (const auto& c : cases) {
        const QString t = o.reader->Lookup(c.index);
        EXPECT_FALSE(t.isNull()) << c.index;
        EXPECT_EQ(text(t), c.text) << c.index;
        EXPECT_EQ(o.reader->GetText((UInt32)c.index), t) << c.index;
        const QByteArray bytes = o.reader->GetBytes((UInt32)c.index);
        EXPECT_FALSE(bytes.isNull()) << c.index;
        EXPECT_EQ(bytes.toStdString(), entries[c.index]) << c.index;
    }
}

TEST(DictionaryReader, IndexesOutsideTheDictionaryAreNullWithoutDeviceAccess) {
    Opened o = openDictionary(dictionaryPayload(1, {"a", "b", "c"}));
    for (Int32 index : {-1, -2, INT32_MIN, 3, 4, INT32_MAX}) {
        EXPECT_TRUE(o.reader->Lookup(index).isNull()) << index;
        EXPECT_TRUE(o.reader->GetBytes(index).isNull()) << index;
    }
    for (UInt32 index : {0xFFFFFFFFu, 0x80000000u, 3u}) {
        EXPECT_TRUE(o.reader->GetText(index).isNull()) << index;
        EXPECT_TRUE(o.reader->GetBytes(index).isNull()) << index;
    }
    EXPECT_EQ(o.reads(), 0);
}

TEST(DictionaryReader, CountZeroHasATableOfOneValue) {
    const std::vector<uint8_t> payload = dictionaryPayload(1, {});
    ASSERT_EQ(payload.size(), 36u);
    Opened o = openDictionary(payload);
    EXPECT_EQ(o.reader->Count(), 0);
    EXPECT_TRUE(o.reader->Lookup(0).isNull());
    // Without room for the one value, the table leaves the payload.
    const std::vector<uint8_t> cut(payload.begin(), payload.end() - 1);
    EXPECT_EQ(thrownText([&] { JubDictionaryReader(deviceWith(cut, 0), kLead, (Int64)cut.size()); }),
              "Error reading Dictionary.");
}

TEST(DictionaryReader, CachesAnswerRepeatsAndKeepTextAndBytesApart) {
    // Entries too long for the read windows, so that every miss reaches the device.
    const std::string first(JubDictionaryReader::WindowSize, 'f'), second(JubDictionaryReader::WindowSize, 's');
    Opened o = openDictionary(dictionaryPayload(1, {first, second}));
    EXPECT_EQ(text(o.reader->Lookup(1)), second);
    const int miss = o.reads();
    EXPECT_GT(miss, 0);
    EXPECT_EQ(text(o.reader->Lookup(1)), second);
    EXPECT_EQ(text(o.reader->GetText(1u)), second);
    EXPECT_EQ(o.reads(), miss) << "a hit reads nothing";
    EXPECT_EQ(o.reader->GetBytes(1).toStdString(), second);
    EXPECT_GT(o.reads(), miss) << "bytes have a cache of their own";
    const int both = o.reads();
    EXPECT_EQ(o.reader->GetBytes(1u).toStdString(), second);
    EXPECT_EQ(o.reads(), both);
}

// Misses near each other are answered from the windows over the table and the text area; each
// window stays inside its part and the dictionary, so entries at the ends and across a window's
// edge read whole, and a damaged range still reads null.
TEST(DictionaryReader, NearbyMissesShareAReadAndWindowsKeepToTheirParts) {
    std::vector<std::string> entries;
    // About 3 windows of text, then an entry longer than half a window, then short ones again.
    for (int i = 0; i < 5000; i++) entries.push_back("Mark " + std::to_string(i));
    entries.push_back(std::string(JubDictionaryReader::WindowSize, 'L'));
    for (int i = 0; i < 3; i++) entries.push_back("tail " + std::to_string(i));
    Opened o = openDictionary(dictionaryPayload(1, entries));
    for (int i = 0; i < 50; i++) EXPECT_EQ(text(o.reader->Lookup(i)), entries[i]) << i;
    EXPECT_LE(o.reads(), 2) << "one read of the table and one of the text for fifty neighbours";
    // Every entry, in an order that jumps back and forth across the windows' edges.
    for (int step : {1, 7, 997}) {
        Opened each = openDictionary(dictionaryPayload(1, entries));
        const int n = (int)entries.size();
        for (int k = 0, i = n - 1; k < n; k++, i = (i + step) % n) {
            ASSERT_EQ(each.reader->GetBytes(i).toStdString(), entries[i]) << "step " << step << " entry " << i;
            ASSERT_EQ(text(each.reader->Lookup(i)), entries[i]) << i;
        }
    }
}

TEST(DictionaryReader, LeastRecentlyUsedTextsGoFirstPastTheCapacity) {
    // Six texts of 100,000 units: five fit in 524,288, six do not.
    std::vector<std::string> entries;
    for (int i = 0; i < 6; i++) entries.push_back(std::string(100000, (char)('a' + i)));
    Opened o = openDictionary(dictionaryPayload(1, entries));
    for (int i = 0; i < 5; i++) o.reader->Lookup(i);
    o.reader->Lookup(0);  // a hit: 0 is now the most recently used, 1 the least
    o.reader->Lookup(5);  // drops 1
    const struct {
        Int32 index;
        bool cached;
    } after[] = {{0, true}, {5, true}, {2, true}, {1, false}};
    for (const auto& a : after) {
        const int before = o.reads();
        EXPECT_EQ(o.reader->Lookup(a.index).size(), 100000);
        EXPECT_EQ(o.reads() == before, a.cached) << "entry " << a.index;
    }
}

// Short texts are answered from a table in front of the cache by index modulo its size: indexes
// that share a place there take turns in it, each answered with its own text, and a text answered
// there does not keep a long one from the cache's order.
TEST(DictionaryReader, ShortTextsSharingARecentPlaceKeepTheirOwnTexts) {
    const int n = 3 * (int)JubDictionaryReader::RecentSize + 5;
    std::vector<std::string> entries;
    for (int i = 0; i < n; i++) entries.push_back("Rock " + std::to_string(i));
    Opened o = openDictionary(dictionaryPayload(1, entries));
    const int stride = (int)JubDictionaryReader::RecentSize;
    for (int round = 0; round < 3; round++)
        for (int i : {4, 4 + stride, 4 + 2 * stride, 4, 4 + 3 * stride, 4 + stride, 0, stride})
            ASSERT_EQ(text(o.reader->Lookup(i)), entries[i]) << "round " << round << " entry " << i;
    const int before = o.reads();
    for (int i : {4 + 2 * stride, 4, stride}) EXPECT_EQ(text(o.reader->Lookup(i)), entries[i]);
    EXPECT_EQ(o.reads(), before) << "texts read once are answered without the device";
    // A text at the recent table's bound and one past it.
    const std::string atBound(JubDictionaryReader::RecentTextSize, 'b'),
        past(JubDictionaryReader::RecentTextSize + 1, 'p');
    Opened bounds = openDictionary(dictionaryPayload(1, {atBound, past, "x"}));
    for (int round = 0; round < 2; round++) {
        EXPECT_EQ(text(bounds.reader->Lookup(0)), atBound);
        EXPECT_EQ(text(bounds.reader->Lookup(1)), past);
        EXPECT_EQ(text(bounds.reader->Lookup(2)), "x");
    }
}

TEST(DictionaryReader, EntriesLargerThanACacheAreHandedOutUncached) {
    const std::string big(JubDictionaryReader::CacheCapacity + 1000, 'x');
    Opened o = openDictionary(dictionaryPayload(1, {big, "small"}));
    for (int round = 0; round < 2; round++) {
        const int before = o.reads();
        const QString t = o.reader->Lookup(0);
        const QByteArray b = o.reader->GetBytes(0);
        EXPECT_GT(o.reads(), before) << "read again: the caches cannot keep it";
        o.reader->Lookup(1);
        EXPECT_EQ(t.size(), (qsizetype)big.size());
        EXPECT_EQ(b.size(), (qsizetype)big.size());
        EXPECT_EQ(t.back(), QChar('x'));
    }
}

TEST(DictionaryReader, NegativeOffsetReadsAtTheDevicePosition) {
    QSharedPointer<CountingBuffer> device = deviceWith(dictionaryPayload(1, {"here"}));
    device->seek(kLead);
    JubDictionaryReader d(device, -1);
    EXPECT_EQ(text(d.Lookup(0)), "here");
    EXPECT_EQ(text(JubDictionaryReader(device, kLead).Lookup(0)), "here");
}

TEST(DictionaryReader, DevicesThatCannotBeReadFail) {
    EXPECT_EQ(thrownText([] { JubDictionaryReader(QSharedPointer<QIODevice>(), 0); }), "File access error");
    EXPECT_EQ(thrownText([] { JubDictionaryReader(QSharedPointer<QIODevice>(new QBuffer), 0); }),
              "File access error");
    const std::vector<uint8_t> payload = dictionaryPayload(1, {"a"});
    const std::vector<uint8_t> header(payload.begin(), payload.begin() + 20);
    EXPECT_EQ(thrownText([&] { JubDictionaryReader(deviceWith(header, 0), kLead); }),
              "Error reading Dictionary.");
}

// Offset tables as a damaged file holds them: entry 1 ("bravo", at 5 to 10) with other bounds.
TEST(DictionaryReader, DamagedRangesReadNullAndTablesOutsideThePayloadFail) {
    const std::vector<uint8_t> good = dictionaryPayload(1, {"alpha", "bravo", "charlie"});
    auto withTable = [&](int value, int32_t v) {
        std::vector<uint8_t> p = good;
        memcpy(&p[32 + 4 * value], &v, 4);
        return p;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
    } nullEntry[] = {
        {"EndBeforeStart", withTable(2, 4)},
        {"StartNegative", withTable(1, -3)},
        {"EndPastTheTextArea", withTable(2, 18)},
        {"EndFarOutside", withTable(2, 0x7FFFFFFF)},
    };
    for (const auto& c : nullEntry) {
        Opened o = openDictionary(c.payload);
        EXPECT_TRUE(o.reader->Lookup(1).isNull()) << c.name;
        EXPECT_TRUE(o.reader->GetBytes(1).isNull()) << c.name;
    }
    // The last entry ends at the payload's end: a reader bounded 2 bytes earlier cannot read it.
    QSharedPointer<CountingBuffer> device = deviceWith(good);
    JubDictionaryReader shorter(device, kLead, (Int64)good.size() - 2);
    EXPECT_TRUE(shorter.Lookup(2).isNull());
    EXPECT_EQ(text(shorter.Lookup(1)), "bravo");

    auto withCount = [&](int32_t count) {
        std::vector<uint8_t> p = good;
        memcpy(&p[16], &count, 4);
        return p;
    };
    for (int32_t count : {-1, -2, 9, 0x7FFFFFFF}) {
        const std::vector<uint8_t> p = withCount(count);
        EXPECT_EQ(thrownText([&] { JubDictionaryReader(deviceWith(p), kLead, (Int64)p.size()); }),
                  "Error reading Dictionary.")
            << count;
    }
}

}  // namespace
