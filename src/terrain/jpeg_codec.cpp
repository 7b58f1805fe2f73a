/*
 * Runs libjpeg for one picture per call: decoding into a buffer, reading just the header, or
 * compressing from a buffer. A decode or header run clears its decoder, sets the error handling
 * and the jump point, creates the decoder, attaches a file or memory source, and destroys and
 * closes both on success and on failure. The memory callbacks feed or drain the source and
 * destination records through the pointers that JPEG_vSetMemSrc and JPEG_vSetMemDest store. The
 * library's records live on the stack of the run, so what outlasts it is the description, the
 * destination pixels and the caller's file slot.
 */
#include "terrain/jpeg_codec.h"

#include <jerror.h>
#include <setjmp.h>
#include <string.h>

#include "runtime/fs.h"

namespace {

// pub must stay the first member: the library holds a pointer to it alone, and jumpBack casts that
// pointer back to the whole record to reach jump.
struct JumpingError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// The library expects error_exit not to return. The jump lands in the setjmp of the current run,
// so that setjmp has to be passed before the first library call that can fail.
void jumpBack(j_common_ptr common) {
    longjmp(((JumpingError*)common->err)->jump, 1);
}

void quiet(j_common_ptr) {}

void setErrors(JumpingError* err) {
    // Fills in the default handlers, so it must come before the two overrides below or it would
    // undo them.
    jpeg_std_error(&err->pub);
    err->pub.error_exit = jumpBack;
    err->pub.output_message = quiet;
}

void closeInput(const JpegInput& input) {
    // The slot is cleared after closing, so a second call for the same input does nothing.
    if (input.file && *input.file) {
        fclose(*input.file);
        *input.file = nullptr;
    }
}

// Opens the file or installs the memory source; false when the file cannot be opened.
bool attach(const JpegInput& input, j_decompress_ptr decoder, JpegImageDesc* desc, JpegMemSource* source) {
    if (input.path) {
        // A file still held in the slot is closed before the pointer is overwritten, or its handle
        // would be lost. With a path given, input.file itself must not be null.
        closeInput(input);
        *input.file = FS_pOpenCardFile(input.path, FS_CARD_FILE_BYTES);
        if (!*input.file) return false;
        jpeg_stdio_src(decoder, *input.file);
        return true;
    }
    if (!desc->src || desc->srcLength < 0) return false;
    // Data and length go in before install, because JPEG_vSetMemSrc copies them into the fields
    // the library reads.
    source->data = desc->src;
    source->length = (size_t)desc->srcLength;
    input.install(decoder, source);
    return true;
}

// The denominator of the smallest of 1/8, 1/4, 1/2 and 1 not below num/denom; 0 for a scale that
// is not positive.
unsigned roundedScale(S64 num, S64 denom) {
    if (num <= 0 || denom <= 0) return 0;
    unsigned d = 8;
    while (d > 1 && num * d > denom) d >>= 1;
    return d;
}

// Grey pictures of whole blocks, one sample a block column and row: the decoder can write its
// rows straight into the destination (the same samples, without the library's copy of each row).
bool rawGrey(const jpeg_decompress_struct& d) {
    // Raw output writes whole blocks. A width of 20 would put 24 samples in each row and run past
    // the row's end, hence the test for multiples of DCTSIZE.
    return d.num_components == 1 && d.jpeg_color_space == JCS_GRAYSCALE && d.out_color_space == JCS_GRAYSCALE &&
           !d.quantize_colors && d.comp_info[0].h_samp_factor == 1 && d.comp_info[0].v_samp_factor == 1 &&
           d.image_width % DCTSIZE == 0 && d.image_height % DCTSIZE == 0;
}

// A cleared decoder record whose errors jump back to err.
void prepare(jpeg_decompress_struct* decoder, JumpingError* err) {
    // With the record cleared, jpeg_destroy_decompress finds no memory manager and does nothing if
    // creation itself fails.
    memset(decoder, 0, sizeof *decoder);
    decoder->err = jpeg_std_error(&err->pub);
    setErrors(err);
}

}  // namespace

void JPEG_vSetMemSrc(j_decompress_ptr decoder, JpegMemSource* source, void (*init)(j_decompress_ptr),
                     boolean (*fill)(j_decompress_ptr), void (*skip)(j_decompress_ptr, long),
                     void (*term)(j_decompress_ptr)) {
    source->pub.init_source = init;
    source->pub.fill_input_buffer = fill;
    source->pub.skip_input_data = skip;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = term;
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = source->length;
    decoder->src = &source->pub;
}

void JPEG_vSetMemDest(j_compress_ptr encoder, JpegMemDest* dest, void (*init)(j_compress_ptr),
                      boolean (*full)(j_compress_ptr), void (*term)(j_compress_ptr)) {
    dest->pub.init_destination = init;
    dest->pub.empty_output_buffer = full;
    dest->pub.term_destination = term;
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->size;
    encoder->dest = &dest->pub;
}

void JPEG_vMemSrcInit(j_decompress_ptr) {}

boolean JPEG_bMemSrcFill(j_decompress_ptr decoder) {
    // The cast relies on pub being the first member of JpegMemSource. The marker bytes live in the
    // record, so they stay valid for the run, and a further call simply supplies them again.
    JpegMemSource* s = (JpegMemSource*)decoder->src;
    s->eoi[0] = 0xFF;
    s->eoi[1] = JPEG_EOI;
    s->pub.next_input_byte = s->eoi;
    s->pub.bytes_in_buffer = 2;
    return TRUE;
}

void JPEG_vMemSrcSkip(j_decompress_ptr decoder, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* s = decoder->src;
    // With 10 bytes left, a skip of 50 moves by 10; the next read finds the buffer empty and gets
    // the end marker from JPEG_bMemSrcFill.
    const size_t n = (size_t)count < s->bytes_in_buffer ? (size_t)count : s->bytes_in_buffer;
    s->next_input_byte += n;
    s->bytes_in_buffer -= n;
}

void JPEG_vMemSrcTerm(j_decompress_ptr) {}

void JPEG_vMemDestInit(j_compress_ptr) {}

boolean JPEG_bMemDestFull(j_compress_ptr encoder) {
    // Raises a library error, which in JPEG_iCompress jumps out of the run, so the return below is
    // not reached there.
    ERREXIT(encoder, JERR_BUFFER_SIZE);
    return FALSE;
}

void JPEG_vMemDestTerm(j_compress_ptr encoder) {
    JpegMemDest* d = (JpegMemDest*)encoder->dest;
    // The library counts free_in_buffer down as it writes: size 1000 with 300 free means 700
    // compressed bytes.
    d->compressed = (S32)(d->size - d->pub.free_in_buffer);
}

int JPEG_iDecode(const JpegInput& input, JpegImageDesc* desc, const JpegDecodeRule& rule, int scaleNum,
                 int scaleDenom) {
    jpeg_decompress_struct decoder;
    JumpingError err;
    JpegMemSource source;
    prepare(&decoder, &err);
    // Library errors raised further down resume here with a non-zero value, whatever step they
    // interrupted.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&decoder);
        closeInput(input);
        return 0;
    }
    // The library compares this version and record size with its own and raises an error when they
    // differ, so the jump point must already be set.
    jpeg_CreateDecompress(&decoder, 62, sizeof decoder);
    int ok = 0;
    // attach runs before the destination is checked, so a file can be open even when the decode is
    // refused; the closeInput at the end covers that.
    if (desc && attach(input, &decoder, desc, &source) && desc->dst && desc->dstSize > 0 &&
        jpeg_read_header(&decoder, TRUE) == JPEG_HEADER_OK) {
        const S64 stored = (S64)decoder.image_width * decoder.image_height * decoder.num_components;
        const S64 described = (S64)desc->width * desc->height * desc->components;
        bool fits = decoder.num_components == desc->components;
        if (rule.accept && !rule.accept(desc, decoder.image_width, decoder.image_height, decoder.num_components))
            fits = false;
        if (rule.matchSize && ((S64)decoder.image_width != desc->width || (S64)decoder.image_height != desc->height))
            fits = false;
        if (rule.minDestination == 1 && (desc->width < 1 || desc->height < 1 || desc->dstSize < described)) fits = false;
        // This asks for the full stored size even when the output will be scaled down.
        if (rule.minDestination == 2 && desc->dstSize < stored) fits = false;
        // With describedScale the arguments scaleNum and scaleDenom are ignored. A denominator of
        // 0 marks an unusable scale and skips the decode.
        const unsigned denom =
            rule.describedScale ? roundedScale(desc->width, decoder.image_width) : roundedScale(scaleNum, scaleDenom);
        if (fits && denom) {
            decoder.dct_method = JDCT_IFAST;
            decoder.do_fancy_upsampling = TRUE;
            decoder.do_block_smoothing = rule.smoothing ? TRUE : FALSE;
            decoder.dither_mode = JDITHER_NONE;
            decoder.scale_num = 1;
            decoder.scale_denom = denom;
            // Has to be settled before jpeg_start_decompress, which sets up the output path from
            // it.
            decoder.raw_data_out = rawGrey(decoder) ? TRUE : FALSE;
            jpeg_start_decompress(&decoder);
            // The output size is known once decompression has started, so the check that protects
            // the destination comes here, before the first row is written.
            const S64 row = (S64)decoder.output_width * decoder.output_components;
            bool room = row * decoder.output_height <= desc->dstSize;
            // A described width of 250 for 1001 stored picks 1/4, but the library rounds up to 251
            // columns, so the decode is refused.
            if (rule.describedScale &&
                ((S64)decoder.output_width != desc->width || (S64)decoder.output_height != desc->height))
                room = false;
            if (room && decoder.raw_data_out) {
                // A band of rows a call, as many as a block row holds at this scale.
                const JDIMENSION band = (JDIMENSION)decoder.min_DCT_scaled_size;
                JSAMPROW rows[DCTSIZE];
                JSAMPARRAY plane = rows;
                while (band >= 1 && band <= DCTSIZE && decoder.output_scanline < decoder.output_height) {
                    // Each row pointer aims straight into the destination. At 1/4 scale a band is
                    // 2 rows, so 16 output rows take 8 calls.
                    for (JDIMENSION i = 0; i < band; i++) rows[i] = desc->dst + row * (S64)(decoder.output_scanline + i);
                    if (jpeg_read_raw_data(&decoder, &plane, band) != band) break;
                }
            } else if (room) {
                while (decoder.output_scanline < decoder.output_height) {
                    JSAMPROW at = desc->dst + row * decoder.output_scanline;
                    if (jpeg_read_scanlines(&decoder, &at, 1) != 1) break;
                }
            }
            if (room) {
                // jpeg_finish_decompress raises an error if rows are still unread, so it is called
                // for a complete picture only.
                ok = decoder.output_scanline == decoder.output_height;
                if (ok) jpeg_finish_decompress(&decoder);
            }
        }
    }
    jpeg_destroy_decompress(&decoder);
    closeInput(input);
    return ok;
}

int JPEG_iInfo(const JpegInput& input, JpegImageDesc* desc, int mode) {
    jpeg_decompress_struct decoder;
    JumpingError err;
    JpegMemSource source;
    prepare(&decoder, &err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&decoder);
        closeInput(input);
        return 0;
    }
    jpeg_CreateDecompress(&decoder, 62, sizeof decoder);
    int ok = 0;
    if (desc && attach(input, &decoder, desc, &source)) {
        const int header = jpeg_read_header(&decoder, TRUE);
        // Even JPEG_INFO_ALWAYS gives 0 when the source cannot be attached or the library raises
        // an error, and the description then keeps its old size.
        ok = mode == JPEG_INFO_ALWAYS || (mode == JPEG_INFO_ANY ? header != JPEG_SUSPENDED : header == JPEG_HEADER_OK);
        if (ok) {
            desc->width = (S32)decoder.image_width;
            desc->height = (S32)decoder.image_height;
            desc->components = decoder.num_components;
        }
    }
    jpeg_destroy_decompress(&decoder);
    closeInput(input);
    return ok;
}

int JPEG_iCompress(JpegImageDesc* desc, JPEG_DEST_INSTALL install) {
    if (!desc || desc->width < 1 || desc->height < 1 || (desc->components != 1 && desc->components != 3)) return 0;
    const S64 row = (S64)desc->width * desc->components;
    if (!desc->src || desc->srcLength < row * desc->height || !desc->dst || desc->dstSize < 1) return 0;
    jpeg_compress_struct encoder;
    JumpingError err;
    JpegMemDest dest;
    memset(&encoder, 0, sizeof encoder);
    encoder.err = jpeg_std_error(&err.pub);
    setErrors(&err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&encoder);
        return 0;
    }
    jpeg_CreateCompress(&encoder, 62, sizeof encoder);
    // jpeg_set_defaults derives the file's colour space from the input colour space, so a valid
    // one must be there first. The real one follows, and jpeg_default_colorspace derives the
    // file's again.
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    encoder.data_precision = 8;
    encoder.in_color_space = desc->components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    encoder.input_components = desc->components;
    encoder.image_width = (JDIMENSION)desc->width;
    encoder.image_height = (JDIMENSION)desc->height;
    // Optimised Huffman tables need a pass over the whole picture, so the compressed data is
    // written out during jpeg_finish_compress, and a destination that is too small can show up as
    // late as that.
    encoder.optimize_coding = TRUE;
    encoder.dct_method = JDCT_FLOAT;
    jpeg_default_colorspace(&encoder);
    jpeg_set_quality(&encoder, desc->quality, TRUE);
    // JPEG_vSetMemDest takes the buffer and size from the record, so they are filled in before
    // install.
    dest.buffer = desc->dst;
    dest.size = (size_t)desc->dstSize;
    dest.compressed = 0;
    install(&encoder, &dest);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW at = (JSAMPROW)(desc->src + row * encoder.next_scanline);
        jpeg_write_scanlines(&encoder, &at, 1);
    }
    jpeg_finish_compress(&encoder);
    // Valid after jpeg_finish_compress, which calls the term operation that computes it; a failed
    // run leaves compressedSize unchanged.
    desc->compressedSize = dest.compressed;
    jpeg_destroy_compress(&encoder);
    return 1;
}
