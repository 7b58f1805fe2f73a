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
    dest->pub.init_destination = mem_dest_init;
    dest->pub.empty_output_buffer = mem_dest_full;
    dest->pub.term_destination = mem_dest_term;
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->size;
    encoder->dest = &dest->pub;
}

void jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source) {
    source->pub.init_source = mem_src_init;
    source->pub.fill_input_buffer = mem_src_fill;
    source->pub.skip_input_data = mem_src_skip;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = mem_src_term;
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = source->length;
    decoder->src = &source->pub;
}

namespace {
const JpegInput kDamMemory = {nullptr, nullptr, jpeg_mem_src};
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
