/*
 * Serves allocations from one caller-supplied block by means of a circular free list that links
 * unit indexes and passes through an anchor kept outside the heap. ClSetHeap creates the first
 * free block by handing the whole heap to cl_free. From then on cl_malloc takes units out of the
 * list and cl_free puts them back in address order, joining neighbours. Both update
 * unNumAllocUnits and move freep, where the next search starts.
 */
#include "lakechart/cl_malloc.h"

#include "runtime/error.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"

U32 unNumAllocUnits = 0;
U32 ulMaxUnitsAllocated = 0;

namespace {

// One unit: the link is a unit index, not a pointer, so that the header stays 8 bytes on 64-bit
// machines as well.
struct CL_HEADER {
    U32 u32Next;  // the next free block while this one is free
    U32 u32Size;  // units, header included
};
static_assert(sizeof(CL_HEADER) == CL_HEAP_UNIT, "one unit per header");

constexpr U32 kBase = 0xFFFFFFFFu;  // index of the anchor, which lies outside the heap
// Stays below kBase, so no unit of the heap can have the anchor's index.
constexpr U32 kMaxUnits = 0xFFFFFFF0u;

U8* heap = nullptr;  // heapStart as well
U8* heapEnd = nullptr;
U32 heapSize = 0;  // units
CL_HEADER base = {kBase, 0};
CL_HEADER* freep = nullptr;

[[noreturn]] void fatal(U32 line, const char* text) {
    ERROR_vFatal("ClMalloc.c", line, text);
}

CL_HEADER* block(U32 index) {
    return index == kBase ? &base : reinterpret_cast<CL_HEADER*>(heap + (size_t)index * CL_HEAP_UNIT);
}

U32 indexOf(const CL_HEADER* p) {
    return p == &base ? kBase : (U32)((reinterpret_cast<const U8*>(p) - heap) / CL_HEAP_UNIT);
}

// Address order with the anchor before every block.
S64 order(U32 index) {
    return index == kBase ? -1 : (S64)index;
}

bool linkValid(U32 index) {
    return index == kBase || index < heapSize;
}

// An empty list is the anchor linked to itself; its size of 0 keeps cl_malloc from handing it out.
void initList() {
    base.u32Next = kBase;
    base.u32Size = 0;
    freep = &base;
}

}  // namespace

int ClSetHeap(void* memory, unsigned long size) {
    if (!memory || size < 2 * CL_HEAP_UNIT || heap) return 0;
    const unsigned long units = size / CL_HEAP_UNIT;
    heapSize = units > kMaxUnits ? kMaxUnits : (U32)units;
    heap = static_cast<U8*>(memory);
    heapEnd = heap + size;
    CL_HEADER* whole = block(0);
    whole->u32Size = heapSize;
    whole->u32Next = kBase;
    // Enters the whole heap as one free block. The header has to be filled in first, because
    // cl_free checks its size.
    cl_free(whole + 1);
    // cl_free has just subtracted units that were never allocated, which wraps the counter; this
    // sets it right.
    unNumAllocUnits = 0;
    return 1;
}

int ClReleaseHeap(void** memory) {
    if (memory) *memory = heap;
    heap = nullptr;
    heapEnd = nullptr;
    heapSize = 0;
    unNumAllocUnits = 0;
    // Without this, freep could still point into the block handed back when the next heap is set.
    initList();
    return 1;
}

long ClFreeMemorySize(void) {
    if (!heap) return 0;
    return ((long)heapSize - 1 - (long)unNumAllocUnits) * (long)CL_HEAP_UNIT;
}

BOOLEAN cl_chkmalloc(size_t size) {
    return ((U64)size + 7) / CL_HEAP_UNIT + 1 <= heapSize ? TRUE : FALSE;
}

void* cl_malloc(size_t size) {
    if (!heap) fatal(574, "Heap ptr is NULL");
    if (size == 0) {
        log_me("cl_malloc: request 0 bytes");
        return nullptr;
    }
    // Rounds up to whole units and adds one for the header: 8 bytes take 2 units, 9 bytes take 3.
    const U64 units = ((U64)size + 7) / CL_HEAP_UNIT + 1;
    if (units > heapSize) return nullptr;
    const U32 n = (U32)units;
    if (!freep) initList();

    CL_HEADER* prev = freep;
    if (!linkValid(prev->u32Next)) {
        ClDumpFreeList();
        fatal(610, "null ptr in free list");
    }
    CL_HEADER* p = block(prev->u32Next);
    for (U64 steps = 0;; steps++) {
        if (p->u32Size >= n) {
            if (p->u32Size == n) {
                prev->u32Next = p->u32Next;
            } else {
                // Cut from the end: the rest keeps its place in the list.
                const U64 cut = (U64)indexOf(p) + p->u32Size - n;
                if (cut + n > heapSize) {
                    ClDumpFreeList();
                    fatal(633, "invalid ptr free list");
                }
                // With a free block of 100 units at index 0 and n = 3, units 0 to 96 stay free and
                // the new block starts at 97.
                p->u32Size -= n;
                p = block((U32)cut);
                p->u32Size = n;
            }
            // prev is still in the list even when p was unlinked, so it is a valid start for the
            // next search.
            freep = prev;
            unNumAllocUnits += n;
            if (unNumAllocUnits > ulMaxUnitsAllocated) ulMaxUnitsAllocated = unNumAllocUnits;
            return p + 1;
        }
        // The search began behind freep, so reaching it means the full circle has been tried.
        if (p == freep) {
            // Exhausted or fragmented: the caller copes with NULL.
            log_me("cl_malloc: no free block of %u units (%ld bytes free)", (unsigned)n, ClFreeMemorySize());
            return nullptr;
        }
        // The step limit catches a damaged list that loops without coming back to freep.
        if (!linkValid(p->u32Next) || steps > (U64)heapSize + 1) {
            ClDumpFreeList();
            fatal(610, "null ptr in free list");
        }
        prev = p;
        p = block(p->u32Next);
    }
}

void* xq_malloc(size_t size) {
    return cl_malloc(size);
}

void cl_free(void* pointer) {
    if (!heap) fatal(700, "Heap ptr is NULL");
    if (!pointer) {
        log_me("cl_free: ptr is NULL");
        return;
    }
    // The header sits one unit before the pointer that cl_malloc returned.
    const U8* start = static_cast<const U8*>(pointer) - CL_HEAP_UNIT;
    if (static_cast<const U8*>(pointer) < heap + CL_HEAP_UNIT || start >= heapEnd ||
        (size_t)(start - heap) % CL_HEAP_UNIT != 0) {
        log_me("cl_free: %p is not in the heap", pointer);
        return;
    }
    const U32 bi = (U32)((size_t)(start - heap) / CL_HEAP_UNIT);
    CL_HEADER* b = block(bi);
    if (bi >= heapSize || b->u32Size == 0 || (U64)bi + b->u32Size > heapSize) {
        log_me("cl_free: %p is not a block of the heap", pointer);
        return;
    }
    if (!freep) initList();

    // The free block after which b belongs.
    CL_HEADER* p = freep;
    U32 pi = indexOf(p);
    U32 next = p->u32Next;
    for (U64 steps = 0;; steps++) {
        if (!linkValid(next) || steps > (U64)heapSize + 1) {
            ClDumpFreeList();
            fatal(610, "null ptr in free list");
        }
        // Equality ends the walk as well; the check after the loop then reports the block as free
        // already.
        if (bi == pi || bi == next) break;
        if (order(pi) < bi && bi < order(next)) break;
        // The place where addresses wrap: p is the highest free block and next is the anchor. An
        // empty list ends here too, as both orders are -1.
        if (order(pi) >= order(next) && (bi > order(pi) || bi < order(next))) break;
        p = block(next);
        pi = next;
        next = p->u32Next;
    }
    // A block that is free already, whole or in part, stays as it is.
    if (bi == pi || bi == next || (p != &base && (U64)pi + p->u32Size > bi) ||
        (next != kBase && (U64)bi + b->u32Size > next)) {
        log_me("cl_free: %p is free already", pointer);
        return;
    }
    unNumAllocUnits -= b->u32Size;
    // Joins the following block first, so that joining with p takes over the grown size and the
    // new link. With p at 0 (10 units), b at 10 (5) and next at 15 (20), b grows to 35 units and p
    // to 45.
    if (next != kBase && bi + b->u32Size == next) {
        const CL_HEADER* n = block(next);
        b->u32Size += n->u32Size;
        b->u32Next = n->u32Next;
    } else {
        b->u32Next = next;
    }
    if (p != &base && pi + p->u32Size == bi) {
        p->u32Size += b->u32Size;
        p->u32Next = b->u32Next;
    } else {
        p->u32Next = bi;
    }
    // p survives both joins, while the block freep named before may have been absorbed into b.
    freep = p;
}

void ClDumpFreeList(void) {
    if (!heap) log_me("Heap does not exist.");
    if (!freep) initList();
    log_me("Header Size: %ld", (long)sizeof(CL_HEADER));
    log_me("Heap Size: %ld units\t%ld bytes", (long)heapSize, (long)heapSize * (long)CL_HEAP_UNIT);
    log_me("Heap Start: %p", static_cast<void*>(heap));
    log_me("Heap End: %p", static_cast<void*>(heapEnd ? heapEnd - 1 : nullptr));
    log_me("cl_malloc Search Start:\t%p",
           linkValid(freep->u32Next) ? static_cast<void*>(block(freep->u32Next)) : nullptr);
    log_me("cl_malloc Search End:\t%p", static_cast<void*>(freep));
    log_me("Free List\n----------\n");
    // Starts behind the anchor rather than at freep, so an intact list is printed in address
    // order.
    long index = 1;
    for (U32 i = base.u32Next; i != kBase; index++) {
        if (!linkValid(i)) {
            log_me("Free list pointer is INVALID - %p", static_cast<void*>(heap + (size_t)i * CL_HEAP_UNIT));
            break;
        }
        const CL_HEADER* p = block(i);
        const U8* first = reinterpret_cast<const U8*>(p);
        log_me("Index:%ld \tStart:%p \tLast:%ld \tsize:%ld \tbytes:%ld \tNext:%p", index,
               static_cast<const void*>(p), (long)(first + (size_t)p->u32Size * CL_HEAP_UNIT - 1),
               (long)p->u32Size, (long)p->u32Size * (long)CL_HEAP_UNIT,
               static_cast<const void*>(linkValid(p->u32Next) ? block(p->u32Next) : nullptr));
        // Ends the dump of a list that loops.
        if (index > (long)heapSize) break;
        i = p->u32Next;
    }
    L_CLOCK_Sleep(2000);
}
