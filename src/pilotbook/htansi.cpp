// The "local" transport: opens page files for the "file" access and feeds them to the parser in
// blocks of at most 512 bytes.
#include <errno.h>
#include <string.h>

#include "pilotbook/gp3_html.h"
#include "runtime/h_memory.h"

int HTFileOpen(HTRequest* request, const char* filename, HT_FILE** out) {
    if (out) *out = nullptr;
    // A null out still tests that the file opens: the record is closed and freed again further
    // down, and 0 is returned.
    auto* file = static_cast<HT_FILE*>(H_MEMORY_pvMalloc(sizeof(HT_FILE)));
    if (!file) return -1;
    memset(file, 0, sizeof *file);
    // On failure the request, if given, gets the errno and the short name of the failed call. The
    // record is then freed here, so the caller has nothing to release.
    if (pb_fileopen(filename, file) != 0) {
        if (request) {
            request->nErrors++;
            request->errorNumber = errno;
            strcpy(request->errorText, "fopen");
        }
        H_MEMORY_vFree(file);
        return -1;
    }
    if (out)
        *out = file;
    else
        HTFileClose(file);
    return 0;
}

int HTFileClose(HT_FILE* file) {
    if (!file || !file->fileid) return -1;
    const int rc = pb_fileclose(file);
    H_MEMORY_vFree(file);
    return rc == 0 ? 0 : -1;
}

HTInputStream* HTANSIReader_new(HT_FILE* file, HTStream* target) {
    if (!file || !target) return nullptr;
    auto* me = static_cast<HTInputStream*>(H_MEMORY_pvMalloc(sizeof(HTInputStream)));
    if (!me) return nullptr;
    memset(me, 0, sizeof *me);
    me->isa = "ANSIReader";
    me->ch = file;
    me->target = target;
    return me;
}

void HTANSIReader_free(HTInputStream* me) {
    // Frees the reader alone. The file and the target stay with the caller, who still has to close
    // the file through HTFileClose.
    if (me) H_MEMORY_vFree(me);
}

int HTANSIReader_read(HTInputStream* me) {
    if (!me || !me->ch || !me->target) return HT_ERROR;
    for (;;) {
        U32 count = HT_ANSI_BLOCK;
        // count goes in as the room in data and comes back as the bytes read. A 1100-byte file
        // read in full blocks arrives as 512, 512 and 76 bytes; the next, empty read then finds
        // the end flag and returns HT_LOADED.
        pb_readblock(me->data, &count, me->ch);
        me->b_read = (int)count;
        if (count > 0) {
            me->read = me->data;
            me->write = me->data + count;
        } else {
            if (me->ch->end) return HT_LOADED;
            // Nothing read before the end is a card read error, not a page that is still coming.
            me->read = me->write = me->data;
            return HT_ERROR;
        }
        const int status = me->target->put_block(me->target, me->read, (int)(me->write - me->read));
        if (status == HT_OK) {
            me->read = me->data + me->b_read;
            continue;
        }
        // A positive status counts the block as consumed, while a negative one such as HT_PAUSE
        // leaves read at the start of the refused block.
        if (status > 0) me->read = me->data + me->b_read;
        return status;
    }
}
