/*
 * Binds the shared JPEG codec to the toolkit's own stream variable and memory source. Each public
 * call picks an input, a file or the description's memory, and a decode rule, and leaves the work
 * to JPEG_iInfo or JPEG_iDecode.
 */
#include "terrain/iit_jpeg.h"

FILE* gJpgFileStream = nullptr;

namespace {

// Also serves the scaled decode from memory, which is why width and height must match there. Only
// JpegFileDecompressScale uses kFileScaled.
const JpegDecodeRule kWhole = {true, 1, true, false};
const JpegDecodeRule kFileScaled = {false, 0, true, false};

JpegInput fileInput(const char* path) {
    // Hands over the address of gJpgFileStream, so the file of a running call can be reached by
    // CloseJPGFile.
    return {path ? path : "", &gJpgFileStream, nullptr};
}

const JpegInput kIitMemory = {nullptr, nullptr, iit_jpeg_mem_src};

}  // namespace

void iit_mem_src_init(j_decompress_ptr decoder) {
    JPEG_vMemSrcInit(decoder);
}
boolean iit_mem_src_fill(j_decompress_ptr decoder) {
    return JPEG_bMemSrcFill(decoder);
}
void iit_mem_src_skip(j_decompress_ptr decoder, long count) {
    JPEG_vMemSrcSkip(decoder, count);
}
void iit_mem_src_term(j_decompress_ptr decoder) {
    JPEG_vMemSrcTerm(decoder);
}

void iit_jpeg_mem_src(j_decompress_ptr decoder, JpegMemSource* source) {
    JPEG_vSetMemSrc(decoder, source, iit_mem_src_init, iit_mem_src_fill, iit_mem_src_skip, iit_mem_src_term);
}

int JpegGetFileInfo(const char* path, JpegImageDesc* desc) {
    return JPEG_iInfo(fileInput(path), desc, JPEG_INFO_COMPLETE);
}

int JpegFileDecompress(const char* path, JpegImageDesc* desc) {
    return JPEG_iDecode(fileInput(path), desc, kWhole, 1, 1);
}

int JpegFileDecompressScale(const char* path, JpegImageDesc* desc, int scaleNum, int scaleDenom) {
    return JPEG_iDecode(fileInput(path), desc, kFileScaled, scaleNum, scaleDenom);
}

int JpegMemGetInfo(JpegImageDesc* desc) {
    return JPEG_iInfo(kIitMemory, desc, JPEG_INFO_ANY);
}

int JpegMemDecompress(JpegImageDesc* desc) {
    return JPEG_iDecode(kIitMemory, desc, kWhole, 1, 1);
}

int JpegMemDecompressScale(JpegImageDesc* desc, int scaleNum, int scaleDenom) {
    return JPEG_iDecode(kIitMemory, desc, kWhole, scaleNum, scaleDenom);
}

// Resets the pointer after closing, so a repeated call does nothing.
void CloseJPGFile(void) {
    if (gJpgFileStream) {
        fclose(gJpgFileStream);
        gJpgFileStream = nullptr;
    }
}
