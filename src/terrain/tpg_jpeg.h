#pragma once
// The tiled-format decoder's JPEG adapter over memory: tiles decoded whole or at 1/factor (fast
// integer DCT, no block smoothing) and encoded. All return 1 or 0.

#include "terrain/jpeg_codec.h"

int TJpegCompress(JpegImageDesc* desc);
// The header's width, height and components must equal the description's.
int TJpegDecompress(JpegImageDesc* desc);
// Only the components must match; the destination must hold the stored picture, and the output
// (at the scale rounded up to 1/8, 1/4, 1/2 or 1) must fit it.
int TJpegDecompressScale(JpegImageDesc* desc, int scaleNum, int scaleDenom);
int TJpegGetInfo(JpegImageDesc* desc);

void tpg_jpeg_to_mem_dest(j_compress_ptr encoder, JpegMemDest* dest);
void tpg_jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source);
void tpg_mem_src_init(j_decompress_ptr decoder);
boolean tpg_mem_src_fill(j_decompress_ptr decoder);
void tpg_mem_src_skip(j_decompress_ptr decoder, long count);
void tpg_mem_src_term(j_decompress_ptr decoder);
void tpg_mem_dest_init(j_compress_ptr encoder);
boolean tpg_mem_dest_full(j_compress_ptr encoder);
void tpg_mem_dest_term(j_compress_ptr encoder);
