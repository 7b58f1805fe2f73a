// A lake card's label and text files. The first input byte picks what the rest is: 0 every
// cell-indexed object file ("pnts.bin", "cities.bin", "lnames.bin", the shield files, "ctextA.bin"),
// walked by every kind of enumeration and by the contour-text reader; 1 "text.bin", read through
// GetObjectText by enumerations of a fixed "pnts.bin"; 2 "objlst.txt", searched for symbol names.
// Whatever was taken from the heap goes back.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_ctext.h"
#include "lakechart/qmk_objects.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_textenum.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t kHeapBytes = 16u << 20;

// Made once and reused by every input. The points are built here but written only by the case that
// needs them, because case 0 overwrites the same file with input bytes.
struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(kHeapBytes / 8);
    std::string folder;
    std::vector<U8> points;
    Setting() {
        opt_nolog = TRUE;
        if (!ClSetHeap(heap.data(), kHeapBytes)) abort();
        folder = tessix_test::writeLakeCard(dir.path() + "/card", tessix_test::LakeCard());
        std::vector<U8> records;
        for (int id = 0; id < 8; id++) {
            const auto r = tessix_test::lakePointRecord(id, id, id == 7 ? 1 : 2, 5000, 5000, "");
            records.insert(records.end(), r.begin(), r.end());
        }
        points = tessix_test::lakeObjectFile(2, {{36, records}});
    }
};

void check(bool ok) {
    if (!ok) abort();
}

void write(const std::string& path, const std::vector<U8>& bytes) {
    check(tessix_test::writeBytes(path, bytes));
}

// Walks one enumeration around a fixed centre and checks each object. A negative kind asks for the
// same objects without their text. If the start is refused, the handle must stay null and there is
// nothing to end.
void enumerate(int kind, double scale, double half) {
    QMKObjectEnum* e = nullptr;
    if (!QMKBeginEnumObjects(411250, 5011250, half, scale, kind, &e)) {
        check(e == nullptr);
        return;
    }
    const int absKind = kind < 0 ? -kind : kind;
    // Kinds 11 and 12 are stepped with QMKEnumNextName, the others with QMKEnumNextObject.
    const bool names = absKind == 11 || absKind == 12;
    QMKObject* o;
    // The count is tested before the fetch, so reaching the cap doesn't leave an object fetched
    // but not freed.
    for (int n = 0; n < 5000 && (names ? QMKEnumNextName(e, &o) : QMKEnumNextObject(e, &o)); n++) {
        // The text may be shorter than textLen when a zero byte lies inside it, but never longer.
        check(o->kind == absKind && o->textLen >= 0 && (int)strlen(o->text) <= o->textLen);
        // One unit of slack on each side for rounding: a half width of 3000 allows 408249 to
        // 414251.
        check(o->x >= 411250 - (int)(half + 1) && o->x <= 411250 + (int)(half + 1));
        if (kind < 0) check(o->textLen == 0);
        // Each object belongs to the caller and comes from the library's heap, so skipping this
        // would fail the room check.
        cl_free(o);
    }
    QMKEndEnumObjects(e);
}

}  // namespace

// Opens the card, writes the chosen file over the open card, reads it back through the library,
// then closes the card and compares the free room with that at the start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    READ_BUFFER_SIZE = 1048576;
    const long room = ClFreeMemorySize();
    if (!QMKToZvlInit(s.folder.c_str())) abort();
    const std::vector<U8> rest(data + 1, data + size);
    switch (data[0] % 3) {
    case 0:
        for (const char* name : {"QMpnts.bin", "QMcities.bin", "QMlnames.bin", "QM1S.bin", "QM2S.bin", "QM3S.bin",
                                 "QMctextA.bin"})
            write(s.folder + name, rest);
        // The card is already open, so data buffered before the files were replaced must be
        // dropped.
        ClearReadBuffer(0, -1);
        for (int kind : {3, -3, 4, 11, 12}) enumerate(kind, 10, 3000);
        for (double scale : {1.0, 10.0, 40.0}) enumerate(13, scale, 20000);
        // Both limits are globals. They are tightened for one enumeration and then set to 0 and
        // the largest int, so that the next input starts without them.
        MinPopulation = 50;
        MaxNamesPerTile = 1;
        enumerate(12, 10, 20000);
        MinPopulation = 0;
        MaxNamesPerTile = 2147483647;
        {
            CL_POINT walk;
            // The init, tile and terminate calls belong together: a null tile ends the walk, each
            // tile is freed here, and the terminate call runs even when the cap stops the loop.
            GetQMKCTextInit(400, 400, 411250, 5011250, 10, &walk, 'A');
            for (int n = 0; n < 5000; n++) {
                QMKCTextTile* t = GetQMKCTextTile(&walk);
                if (!t) break;
                check(t->count >= 0);
                cl_free(t);
            }
            GetQMKCTextTerminate();
        }
        break;
    case 1:
        write(s.folder + "QMpnts.bin", s.points);
        write(s.folder + "QMtext.bin", rest);
        ClearReadBuffer(0, -1);
        // Switched on just for these two enumerations; left on, it would change what later inputs
        // do in case 0.
        WantExtendedText = 1;
        enumerate(3, 10, 3000);
        enumerate(4, 10, 3000);
        WantExtendedText = 0;
        break;
    default: {
        write(s.folder + "QMobjlst.txt", rest);
        for (int symbol : {0, 1, 7, 12, 99, -1, 123456}) {
            char name[1025];
            // Filled with a byte other than zero, so a terminator found afterwards was written by
            // the call. When the call reports no name, the buffer isn't examined.
            memset(name, 'x', sizeof name);
            if (QMKGetObjectNameFromID(symbol, name)) check(memchr(name, 0, sizeof name) != nullptr);
        }
        break;
    }
    }
    QMKToZvlClose();
    check(ClFreeMemorySize() == room);
    return 0;
}
