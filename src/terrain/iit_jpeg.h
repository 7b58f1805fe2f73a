#pragma once
// The image toolkit's JPEG adapter: pictures from card files or memory into caller buffers
// (fast integer DCT, fancy upsampling, block smoothing). All return 1 or 0; 0 also when the
// output the library would write does not fit the description's destination. Every call closes
// its file before it returns.

#include "terrain/jpeg_codec.h"

// The file of the JPEG call that is running, none between calls.
extern FILE* gJpgFileStream;

// Width, height and components of a complete header.
int JpegGetFileInfo(const char* path, JpegImageDesc* desc);
// The header's width, height and components must equal the description's, the destination hold
// them.
int JpegFileDecompress(const char* path, JpegImageDesc* desc);
// Only the components must match; the scale goes up to the next of 1/8, 1/4, 1/2 and 1.
int JpegFileDecompressScale(const char* path, JpegImageDesc* desc, int scaleNum, int scaleDenom);
// The header of the description's source: width, height and components.
int JpegMemGetInfo(JpegImageDesc* desc);
int JpegMemDecompress(JpegImageDesc* desc);
// Width, height and components must match as for JpegMemDecompress.
int JpegMemDecompressScale(JpegImageDesc* desc, int scaleNum, int scaleDenom);
void CloseJPGFile(void);

void iit_jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source);
void iit_mem_src_init(j_decompress_ptr decoder);
boolean iit_mem_src_fill(j_decompress_ptr decoder);
void iit_mem_src_skip(j_decompress_ptr decoder, long count);
void iit_mem_src_term(j_decompress_ptr decoder);
