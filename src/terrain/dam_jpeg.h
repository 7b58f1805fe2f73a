#pragma once
// The 3D dataset library's JPEG adapter over memory: textures decoded at the size the description
// asks (the stored size divided by 1, 2, 4 or 8) and encoded. All return 1 or 0.

#include "terrain/jpeg_codec.h"

// Encodes the description's source (1 or 3 components); the compressed size goes to the description.
int JpegCompress(JpegImageDesc* desc);
// Components must match; the output is exactly the description's width and height.
int JpegDecompress(JpegImageDesc* desc);
// Fills width, height and components from the header; 0 only when the library gives up on it.
int JpegGetInfo(JpegImageDesc* desc);
// JpegDecompress of a square stored picture whose side is 1, 2, 4 or 8 times the description's
// width; any other picture gives 0 before anything is decoded.
int JpegDecompressSquare(JpegImageDesc* desc);

void jpeg_to_mem_dest(j_compress_ptr encoder, JpegMemDest* dest);
void jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source);
void mem_dest_init(j_compress_ptr encoder);
boolean mem_dest_full(j_compress_ptr encoder);
void mem_dest_term(j_compress_ptr encoder);
void mem_src_init(j_decompress_ptr decoder);
boolean mem_src_fill(j_decompress_ptr decoder);
void mem_src_skip(j_decompress_ptr decoder, long count);
void mem_src_term(j_decompress_ptr decoder);
