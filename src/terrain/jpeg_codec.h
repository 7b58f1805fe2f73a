#pragma once
// What the three JPEG adapters of the image toolkit, the dataset library and the tiled-format
// decoder share: the picture description, the memory source and destination records, and one
// decoder and encoder run that each adapter drives with its own checks and options.
//
// Every run sets an error manager that jumps back: a stream the library cannot go on with (and a
// compressed picture that outgrows its destination) destroys the decoder or encoder, closes the
// adapter's file and gives 0; the library's messages are dropped. No locks: callers serialise.

#include <stdio.h>

#include <jpeglib.h>

#include "runtime/types.h"

// Pixels are 8 bits a component, components interleaved, rows top first with no gap.
struct JpegImageDesc {
    S32 width;
    S32 height;
    S32 components;
    S32 quality;  // encoding only, 0 to 100
    const U8* src;
    S32 srcLength;
    U8* dst;
    S32 dstSize;
    S32 compressedSize;  // encoding result
};

// A compressed picture in memory; the record lives on the caller's stack for one run.
struct JpegMemSource {
    jpeg_source_mgr pub;
    const U8* data;
    U8 eoi[2];
    size_t length;
};

struct JpegMemDest {
    jpeg_destination_mgr pub;
    U8* buffer;
    size_t size;
    S32 compressed;
};

// The operations the adapters install under their own names.
void JPEG_vMemSrcInit(j_decompress_ptr decoder);
// Ends the data with an end-of-image marker, so that a truncated stream finishes cleanly.
boolean JPEG_bMemSrcFill(j_decompress_ptr decoder);
// Skips at most the bytes that are left.
void JPEG_vMemSrcSkip(j_decompress_ptr decoder, long count);
void JPEG_vMemSrcTerm(j_decompress_ptr decoder);
void JPEG_vMemDestInit(j_compress_ptr encoder);
// The buffer cannot grow: the run ends with 0.
boolean JPEG_bMemDestFull(j_compress_ptr encoder);
void JPEG_vMemDestTerm(j_compress_ptr encoder);

// Fills the record's operations and data and attaches it.
void JPEG_vSetMemSrc(j_decompress_ptr decoder, JpegMemSource* source, void (*init)(j_decompress_ptr),
                     boolean (*fill)(j_decompress_ptr), void (*skip)(j_decompress_ptr, long),
                     void (*term)(j_decompress_ptr));
void JPEG_vSetMemDest(j_compress_ptr encoder, JpegMemDest* dest, void (*init)(j_compress_ptr),
                      boolean (*full)(j_compress_ptr), void (*term)(j_compress_ptr));

typedef void (*JPEG_SRC_INSTALL)(j_decompress_ptr decoder, JpegMemSource* source);
typedef void (*JPEG_DEST_INSTALL)(j_compress_ptr encoder, JpegMemDest* dest);

// Where a decode reads from: a file held in *file while the run lasts (closed and cleared at its
// end), or the description's source installed by install.
struct JpegInput {
    const char* path;
    FILE** file;
    JPEG_SRC_INSTALL install;
};

// The checks and options of one decode function.
struct JpegDecodeRule {
    bool matchSize;       // the header's width and height must equal the description's
    int minDestination;   // 0 no test; 1 description width x height x components; 2 the stored ones
    bool smoothing;       // block smoothing (progressive pictures)
    bool describedScale;  // scale = description width / stored width, output exactly that size
    // Optional: the stored width, height and components pass the adapter's own test (one header
    // read instead of an information run first).
    bool (*accept)(const JpegImageDesc* desc, S64 width, S64 height, int components) = nullptr;
};

// 1 when the decode ran: the header's components equal the description's, the rule's tests pass,
// and the output (at the scale rounded up to 1/8, 1/4, 1/2 or 1) fits the destination.
int JPEG_iDecode(const JpegInput& input, JpegImageDesc* desc, const JpegDecodeRule& rule, int scaleNum,
                 int scaleDenom);

enum { JPEG_INFO_COMPLETE = 0, JPEG_INFO_ANY = 1, JPEG_INFO_ALWAYS = 2 };
// Reads the header and fills width, height and components; 1 as the mode says: a complete header,
// any answer of the header reader but "suspended", or always (unless the library gives up).
int JPEG_iInfo(const JpegInput& input, JpegImageDesc* desc, int mode);

// Baseline RGB (3 components) or grey (1) from the description's source into its destination;
// 0 for other components, sizes below 1, a short source or a destination that fills up.
int JPEG_iCompress(JpegImageDesc* desc, JPEG_DEST_INSTALL install);
