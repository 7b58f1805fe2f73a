// Calls of the lake chart library's heap in the order the input gives, checked against a model of
// the heap: blocks in use never overlap and keep their contents, free room is every gap between
// them (neighbours join), a request fails only when no gap is large enough and is cut from the end
// of one, and frees of NULL, foreign or already free pointers change nothing. The input: the heap
// size (2 bytes), then operations of 3 bytes (kind, two bytes of argument).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <vector>

#include "lakechart/cl_malloc.h"
#include "runtime/l_log.h"

namespace {

struct Block {
    uint32_t units;  // header included
    size_t request;  // bytes filled
    uint8_t fill;
};

// Gaps between the blocks in use, as (first unit, units).
std::vector<std::pair<uint32_t, uint32_t>> gaps(const std::map<uint32_t, Block>& live, uint32_t heapUnits) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    uint32_t at = 0;
    for (const auto& b : live) {
        if (b.first > at) out.push_back({at, b.first - at});
        at = b.first + b.second.units;
    }
    if (heapUnits > at) out.push_back({at, heapUnits - at});
    return out;
}

void check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    opt_nolog = TRUE;  // the heap logs every refused request and free
    if (size < 2) return 0;
    const uint32_t bytes = 16 + ((uint32_t)data[0] | (uint32_t)data[1] << 8);
    std::vector<uint64_t> words(bytes / 8 + 1);
    uint8_t* base = reinterpret_cast<uint8_t*>(words.data());
    check(ClSetHeap(base, bytes) == 1);
    const uint32_t heapUnits = bytes / 8;
    std::map<uint32_t, Block> live;  // by the unit of the block header
    std::vector<uint32_t> freed;
    uint8_t fill = 1;

    for (size_t at = 2; at + 3 <= size; at += 3) {
        const uint8_t kind = data[at] % 6;
        const uint32_t arg = (uint32_t)data[at + 1] | (uint32_t)data[at + 2] << 8;
        if (kind == 0 || kind == 5) {
            const size_t request = kind == 5 ? 0 : arg % (bytes + 16);
            uint8_t* p = static_cast<uint8_t*>(cl_malloc(request));
            const uint32_t units = (uint32_t)((request + 7) / 8 + 1);
            bool room = false;
            for (const auto& g : gaps(live, heapUnits)) room = room || g.second >= units;
            if (!p) {
                check(request == 0 || !room);
                continue;
            }
            check(request > 0 && room);
            const size_t offset = (size_t)(p - base);
            check(offset >= 8 && offset % 8 == 0 && offset / 8 - 1 + units <= heapUnits);
            const uint32_t first = (uint32_t)(offset / 8 - 1);
            bool atGapEnd = false;
            for (const auto& g : gaps(live, heapUnits))
                atGapEnd = atGapEnd || (first >= g.first && first + units == g.first + g.second);
            check(atGapEnd);
            memset(p, fill, request);
            live[first] = {units, request, fill};
            fill = (uint8_t)(fill % 250 + 1);
        } else if (kind == 1 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, arg % live.size());
            cl_free(base + (size_t)(it->first + 1) * 8);
            freed.push_back(it->first);
            live.erase(it);
        } else if (kind == 2 && !freed.empty()) {
            // A block freed before, if nothing in use covers it now: it lies in free room.
            const uint32_t first = freed[arg % freed.size()];
            bool covered = false;
            for (const auto& b : live)
                covered = covered || (b.first <= first + 1 && first < b.first + b.second.units);
            if (!covered) cl_free(base + (size_t)(first + 1) * 8);
        } else if (kind == 3) {
            // Foreign pointers: outside the heap, off a unit, or inside a block in use.
            static uint64_t elsewhere;
            uint8_t* candidates[] = {reinterpret_cast<uint8_t*>(&elsewhere), base + bytes + 8 * (arg % 4),
                                     base + 8 + arg % 7 + 1, base};
            uint8_t* p = candidates[arg % 4];
            if (!live.empty() && arg % 5 == 0) {
                const auto& b = *live.begin();
                if (b.second.units > 2) p = base + (size_t)(b.first + 2) * 8;
            }
            cl_free(p);
        } else if (kind == 4) {
            cl_free(nullptr);
        }

        uint32_t used = 0;
        for (const auto& b : live) {
            used += b.second.units;
            const uint8_t* p = base + (size_t)(b.first + 1) * 8;
            for (size_t i = 0; i < b.second.request; i += 7) check(p[i] == b.second.fill);
        }
        check(unNumAllocUnits == used);
        check(ClFreeMemorySize() == ((long)heapUnits - 1 - (long)used) * 8);
    }
    void* given = nullptr;
    ClReleaseHeap(&given);
    return 0;
}
