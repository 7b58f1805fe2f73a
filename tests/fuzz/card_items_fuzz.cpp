// A file of the card folder as the card reader takes it, item by item: the input is the file.
// Every record it returns is made current and, for slots, converted back to file order.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fixtures/test_runtime.h"
#include "navstore/t_nav_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tessix_test::TempDir dir;
    static const std::string path = dir.file("DATA.QNV");
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, size, 1, f) != 1) abort();
    fclose(f);
    f = fopen(path.c_str(), "rb");
    static U8 item[NAV_ITEM_TRACK_SIZE];
    static TRACK current;
    for (int items = 0; items < 10000; items++) {
        NAV_DATA_STRUCTURE_HEADER* h = T_NAV_DATA_pheaderReadHeader(f);
        if (!h) break;
        void* rec = T_NAV_DATA_pvReadItem(f, h);
        if (rec && h->u8Type >= 1 && h->u8Type <= 3) {
            const size_t length = h->u8Type == 1   ? sizeof(TRACK)
                                  : h->u8Type == 2 ? sizeof(WAYPOINT)
                                                   : sizeof(ROUTE);
            memcpy(item, h, sizeof *h);
            memcpy(item + sizeof *h, rec, length);
            T_NAV_DATA_nConvertRecord(nullptr, &current, item);
            T_NAV_DATA_vHostToBigEndian(item);
        }
        free(h);
        const bool more = rec != nullptr;
        free(rec);
        if (!more) break;
    }
    fclose(f);
    return 0;
}
