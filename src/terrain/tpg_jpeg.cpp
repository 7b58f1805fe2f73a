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
    dest->pub.init_destination = tpg_mem_dest_init;
    dest->pub.empty_output_buffer = tpg_mem_dest_full;
    dest->pub.term_destination = tpg_mem_dest_term;
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->size;
    encoder->dest = &dest->pub;
}

void tpg_jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source) {
    source->pub.init_source = tpg_mem_src_init;
    source->pub.fill_input_buffer = tpg_mem_src_fill;
    source->pub.skip_input_data = tpg_mem_src_skip;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = tpg_mem_src_term;
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = source->length;
    decoder->src = &source->pub;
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
