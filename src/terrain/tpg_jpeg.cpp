#include "terrain/tpg_jpeg.h"

void tpg_mem_dest_init(j_compress_ptr encoder) {
    JPEG_vMemDestInit(encoder);
}
boolean tpg_mem_dest_full(j_compress_ptr encoder) {
    return JPEG_bMemDestFull(encoder);
}
void tpg_mem_dest_term(j_compress_ptr encoder) {
    JPEG_vMemDestTerm(encoder);
}
void tpg_mem_src_init(j_decompress_ptr decoder) {
    JPEG_vMemSrcInit(decoder);
}
boolean tpg_mem_src_fill(j_decompress_ptr decoder) {
    return JPEG_bMemSrcFill(decoder);
}
void tpg_mem_src_skip(j_decompress_ptr decoder, long count) {
    JPEG_vMemSrcSkip(decoder, count);
}
void tpg_mem_src_term(j_decompress_ptr decoder) {
    JPEG_vMemSrcTerm(decoder);
}

void tpg_jpeg_to_mem_dest(j_compress_ptr encoder, JpegMemDest* dest) {
    JPEG_vSetMemDest(encoder, dest, tpg_mem_dest_init, tpg_mem_dest_full, tpg_mem_dest_term);
}

void tpg_jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source) {
    JPEG_vSetMemSrc(decoder, source, tpg_mem_src_init, tpg_mem_src_fill, tpg_mem_src_skip, tpg_mem_src_term);
}

namespace {
const JpegInput kTpgMemory = {nullptr, nullptr, tpg_jpeg_mem_src};
}  // namespace

int TJpegCompress(JpegImageDesc* desc) {
    return JPEG_iCompress(desc, tpg_jpeg_to_mem_dest);
}

int TJpegDecompress(JpegImageDesc* desc) {
    return JPEG_iDecode(kTpgMemory, desc, {true, 1, false, false}, 1, 1);
}

int TJpegDecompressScale(JpegImageDesc* desc, int scaleNum, int scaleDenom) {
    return JPEG_iDecode(kTpgMemory, desc, {false, 2, false, false}, scaleNum, scaleDenom);
}

int TJpegGetInfo(JpegImageDesc* desc) {
    return JPEG_iInfo(kTpgMemory, desc, JPEG_INFO_ALWAYS);
}
