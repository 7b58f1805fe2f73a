/*
 * Binds the JPEG codec to memory: the mem_ callbacks forward to the codec's own handlers, and
 * jpeg_to_mem_dest and jpeg_mem_src install them on an encoder or decoder. The compress,
 * decompress and info calls pass these installers along, so the codec reaches its buffers only
 * through them.
 */
#include "terrain/dam_jpeg.h"

void mem_dest_init(j_compress_ptr encoder) {
    JPEG_vMemDestInit(encoder);
}
boolean mem_dest_full(j_compress_ptr encoder) {
    return JPEG_bMemDestFull(encoder);
}
void mem_dest_term(j_compress_ptr encoder) {
    JPEG_vMemDestTerm(encoder);
}
void mem_src_init(j_decompress_ptr decoder) {
    JPEG_vMemSrcInit(decoder);
}
boolean mem_src_fill(j_decompress_ptr decoder) {
    return JPEG_bMemSrcFill(decoder);
}
void mem_src_skip(j_decompress_ptr decoder, long count) {
    JPEG_vMemSrcSkip(decoder, count);
}
void mem_src_term(j_decompress_ptr decoder) {
    JPEG_vMemSrcTerm(decoder);
}

void jpeg_to_mem_dest(j_compress_ptr encoder, JpegMemDest* dest) {
    JPEG_vSetMemDest(encoder, dest, mem_dest_init, mem_dest_full, mem_dest_term);
}

void jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source) {
    JPEG_vSetMemSrc(decoder, source, mem_src_init, mem_src_fill, mem_src_skip, mem_src_term);
}

namespace {
const JpegInput kDamMemory = {nullptr, nullptr, jpeg_mem_src};

// Accepts a stored square whose side is 1, 2, 4 or 8 times the wanted width. Stored 512 with 128
// wanted gives 4 and passes; 384 wanted leaves a remainder and fails. The width test comes first
// to keep zero out of the modulo.
bool squareReduction(const JpegImageDesc* desc, S64 width, S64 height, int) {
    if (width != height || desc->width <= 0 || width % desc->width != 0) return false;
    const S64 k = width / desc->width;
    return k == 1 || k == 2 || k == 4 || k == 8;
}
}  // namespace

int JpegCompress(JpegImageDesc* desc) {
    return JPEG_iCompress(desc, jpeg_to_mem_dest);
}

int JpegDecompress(JpegImageDesc* desc) {
    return JPEG_iDecode(kDamMemory, desc, {false, 1, true, true}, 1, 1);
}

int JpegGetInfo(JpegImageDesc* desc) {
    return JPEG_iInfo(kDamMemory, desc, JPEG_INFO_ALWAYS);
}

// Differs from JpegDecompress only in the accept hook, which turns a picture away before decoding.
int JpegDecompressSquare(JpegImageDesc* desc) {
    JpegDecodeRule rule = {false, 1, true, true};
    rule.accept = squareReduction;
    return JPEG_iDecode(kDamMemory, desc, rule, 1, 1);
}
