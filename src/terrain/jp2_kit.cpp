/*
 * Decodes JPEG 2000 pictures through OpenJPEG, with the caller's callbacks supplying the bytes and
 * taking the samples. JP2_Decompress_Start measures the stream, checks its signature and tile
 * count, then opens a codec and copies the header values into the decoder record. Properties set
 * afterwards choose the reduction and the write callback, which must be in place before a region
 * or the whole picture is decoded. Both kinds of decode end in decode(), which takes the codec
 * left open by the start or opens a new one, and closes it when done. JP2_Decompress_End frees
 * what is still open and then the record itself.
 */
#include "terrain/jp2_kit.h"

#include <string.h>

#include <new>

#include <openjpeg.h>

struct JP2_Decoder {
    JP2_Malloc_Func allocate;
    void* allocateParam;
    JP2_Free_Func release;
    void* releaseParam;
    JP2_Read_Func read;
    void* readParam;
    U64 length;  // of the stream, found through read()
    // Position of OpenJPEG's sequential reads, moved by the three stream callbacks. The probing
    // functions pass their own offsets to read() and leave this alone.
    U64 offset;
    bool jp2;    // a JP2 file, else a bare codestream
    // The codec that read the header; one decode uses it up, the next one starts another.
    opj_codec_t* codec;
    opj_stream_t* stream;
    // Holds just the header's description until opj_decode fills in the samples; closed together
    // with codec and stream.
    opj_image_t* image;
    // Header.
    U32 x0, y0, width, height, components, bits, sgnd, tileWidth, tileHeight, tiles, colours;
    U32 reduction;  // log2 of the divisor
    JP2_Write_Func write;
    void* record;
};

namespace {

// A short read is fine: the count delivered is returned and the offset moves by that much.
// OpenJPEG takes (OPJ_SIZE_T)-1 as the end of the stream, so nothing delivered, or a count larger
// than the buffer, is reported that way.
OPJ_SIZE_T readStream(void* buffer, OPJ_SIZE_T count, void* user) {
    JP2_Decoder* d = (JP2_Decoder*)user;
    if (d->offset >= d->length) return (OPJ_SIZE_T)-1;
    const unsigned long got = d->read((unsigned char*)buffer, (unsigned long)d->offset, (unsigned long)count, d->readParam);
    if (got == 0 || got > count) return (OPJ_SIZE_T)-1;
    d->offset += got;
    return got;
}

OPJ_OFF_T skipStream(OPJ_OFF_T count, void* user) {
    JP2_Decoder* d = (JP2_Decoder*)user;
    // A negative count moves back, but not past the start: from offset 10, -10 is accepted and -11
    // refused. Skipping past the end is allowed; the next readStream then reports the end.
    if (count < 0 && (U64)-count > d->offset) return -1;
    d->offset += count;
    return count;
}

OPJ_BOOL seekStream(OPJ_OFF_T position, void* user) {
    if (position < 0) return OPJ_FALSE;
    ((JP2_Decoder*)user)->offset = (U64)position;
    return OPJ_TRUE;
}

U32 be32(const U8* p) {
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

// Where the codestream starts: after the top-level boxes of a JP2 file up to its "jp2c" box, or 0
// for a bare codestream; -1 when a JP2 file has none.
S64 codestreamStart(JP2_Decoder* d) {
    if (!d->jp2) return 0;
    U64 at = 0;
    while (at + 8 <= d->length) {
        U8 box[16];
        if (d->read(box, (unsigned long)at, 8, d->readParam) != 8) return -1;
        U64 length = be32(box), header = 8;
        // A length field of 1 means the real length follows as 64 bits, which makes the box header
        // 16 bytes instead of 8.
        if (length == 1) {
            if (d->read(box + 8, (unsigned long)(at + 8), 8, d->readParam) != 8) return -1;
            length = (U64)be32(box + 8) << 32 | be32(box + 12);
            header = 16;
        }
        // Tested before the length, because a "jp2c" box that runs to the end of the file may
        // carry length 0 and is still valid here.
        if (memcmp(box + 4, "jp2c", 4) == 0) return (S64)(at + header);
        if (length == 0 || length < header) return -1;  // the last box, or a broken one
        at += length;
    }
    return -1;
}

// OpenJPEG sets up every tile the header claims (with its components' tables) before it reads one:
// a few bytes claiming tens of thousands of tiles keep it busy for a minute. Pictures of the unit's
// cards (up to 16384 pixels a side in tiles of 256) have at most 4096.
bool tilesPlausible(JP2_Decoder* d) {
    const S64 start = codestreamStart(d);
    if (start < 0) return false;
    U8 siz[42];
    if (d->read(siz, (unsigned long)start, sizeof siz, d->readParam) != sizeof siz) return false;
    if (siz[0] != 0xFF || siz[1] != 0x4F || siz[2] != 0xFF || siz[3] != 0x51) return false;
    const U64 x1 = be32(siz + 8), y1 = be32(siz + 12), tw = be32(siz + 24), th = be32(siz + 28);
    const U64 tx0 = be32(siz + 32), ty0 = be32(siz + 36);
    if (tw == 0 || th == 0 || tx0 >= x1 || ty0 >= y1) return false;
    // Tiles are counted rounding up, in 64 bits so that the product of two 32-bit counts fits. A
    // side of 16384 in tiles of 256 gives 64, and 64 x 64 = 4096 passes; a width of 16385 gives 65
    // x 64 = 4160 and is refused.
    return ((x1 - tx0 + tw - 1) / tw) * ((y1 - ty0 + th - 1) / th) <= JP2_MAX_TILES;
}

// The stream's length: the first offset where a one-byte read gets nothing.
U64 probeLength(JP2_Decoder* d) {
    unsigned char byte;
    // The 2^40 bound ends the doubling below even if the callback delivers a byte at every offset.
    auto has = [&](U64 at) { return at < (1ull << 40) && d->read(&byte, (unsigned long)at, 1, d->readParam) == 1; };
    if (!has(0)) return 0;
    U64 lo = 0, hi = 1;  // lo readable, hi not known
    while (has(hi)) {
        lo = hi;
        hi *= 2;
    }
    // Halves the gap, keeping lo readable and hi not. For 5 bytes the doubling stops at lo 4, hi
    // 8; 6 and then 5 fail, so lo stays 4 and the result is 5.
    while (hi - lo > 1) {
        const U64 mid = lo + (hi - lo) / 2;
        if (has(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo + 1;
}

// Clearing the pointers makes a repeated call harmless, and a null codec tells decode() to open a
// new one.
void closeCodec(JP2_Decoder* d) {
    if (d->image) opj_image_destroy(d->image);
    if (d->codec) opj_destroy_codec(d->codec);
    if (d->stream) opj_stream_destroy(d->stream);
    d->image = nullptr;
    d->codec = nullptr;
    d->stream = nullptr;
}

// A fresh codec with the header read.
long openCodec(JP2_Decoder* d) {
    closeCodec(d);
    // An earlier codec may have left the offset anywhere; the header has to be read from the
    // start.
    d->offset = 0;
    d->stream = opj_stream_create(1 << 20, OPJ_TRUE);
    d->codec = opj_create_decompress(d->jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (!d->stream || !d->codec) {
        closeCodec(d);
        return JP2_ERR_MEMORY;
    }
    opj_stream_set_read_function(d->stream, readStream);
    opj_stream_set_skip_function(d->stream, skipStream);
    opj_stream_set_seek_function(d->stream, seekStream);
    // No free function is given, so destroying the stream leaves the decoder record alone.
    opj_stream_set_user_data(d->stream, d, nullptr);
    opj_stream_set_user_data_length(d->stream, d->length);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(d->codec, &parameters) || !opj_read_header(d->stream, d->codec, &d->image) || !d->image) {
        closeCodec(d);
        return JP2_ERR_FORMAT;
    }
    return 0;
}

U32 colours(const opj_image_t* image) {
    switch (image->color_space) {
    case OPJ_CLRSPC_GRAY:
        return JP2_COLOURS_GREY;
    case OPJ_CLRSPC_SRGB:
        return JP2_COLOURS_RGB;
    case OPJ_CLRSPC_SYCC:
    case OPJ_CLRSPC_EYCC:
        return JP2_COLOURS_YCC;
    case OPJ_CLRSPC_CMYK:
        return JP2_COLOURS_CMYK;
    // Without a stated colour space the component count decides: 1 is grey, 3 is RGB, other counts
    // are JP2_COLOURS_OTHER.
    case OPJ_CLRSPC_UNSPECIFIED:
    case OPJ_CLRSPC_UNKNOWN:
        return image->numcomps == 1 ? JP2_COLOURS_GREY : image->numcomps == 3 ? JP2_COLOURS_RGB : JP2_COLOURS_OTHER;
    }
    return JP2_COLOURS_OTHER;
}

// Brings a sample of any precision to 0..255. Signed samples are first shifted up by half their
// range, in 64 bits so the sum cannot overflow: signed 12-bit -2048 becomes 0, and 2047 becomes
// 4095, then 4095 >> 4 = 255. Narrow samples move to the top bits, so 4-bit 15 gives 240. Values
// outside the stated precision are clamped.
U8 toByte(OPJ_INT32 v, const opj_image_comp_t& c) {
    S64 s = v;
    if (c.sgnd && c.prec >= 1 && c.prec <= 31) s += (S64)1 << (c.prec - 1);
    if (c.prec > 8 && c.prec <= 38) s >>= (c.prec - 8);
    else if (c.prec < 8) s <<= (8 - c.prec);
    return (U8)(s < 0 ? 0 : s > 255 ? 255 : s);
}

// Full-resolution area [x0, x1) x [y0, y1) of the reference grid, or the whole picture.
long decode(JP2_Decoder* d, bool region, S64 x0, S64 y0, S64 x1, S64 y1) {
    if (!d->write) return JP2_ERR_ARGUMENT;
    if (!d->codec) {
        const long err = openCodec(d);
        if (err) return err;
    }
    long result = 0;
    // Set for each decode, since a new codec starts at full resolution. JP2_Decompress_SetProp
    // checks just the form of the divisor, so one the codec refuses for this picture shows up
    // here.
    if (!opj_set_decoded_resolution_factor(d->codec, d->reduction))
        result = JP2_ERR_PROPERTY;
    else if (region && !opj_set_decode_area(d->codec, d->image, (OPJ_INT32)x0, (OPJ_INT32)y0, (OPJ_INT32)x1,
                                            (OPJ_INT32)y1))
        result = JP2_ERR_ARGUMENT;
    else if (!opj_decode(d->codec, d->stream, d->image) || !opj_end_decompress(d->codec, d->stream))
        result = JP2_ERR_DECODE;
    U8* row = nullptr;
    U32 rowSize = 0;
    // Components are delivered one after another, each with its own width and height, which differ
    // when a component is subsampled. One row buffer serves them all and is replaced only when a
    // wider component comes.
    for (U32 c = 0; !result && c < d->image->numcomps; c++) {
        const opj_image_comp_t& comp = d->image->comps[c];
        if (!comp.data || comp.w == 0) continue;
        if (comp.w > rowSize) {
            if (row) d->release(row, d->releaseParam);
            row = (U8*)d->allocate(comp.w, d->allocateParam);
            rowSize = row ? comp.w : 0;
            if (!row) result = JP2_ERR_MEMORY;
        }
        for (U32 y = 0; !result && y < comp.h; y++) {
            const OPJ_INT32* s = comp.data + (size_t)y * comp.w;
            for (U32 x = 0; x < comp.w; x++) row[x] = toByte(s[x], comp);
            // A nonzero code from the callback stops both loops and becomes the result, after the
            // row and the codec have been released.
            result = d->write(row, (short)c, y, 0, comp.w, d->record);
        }
    }
    if (row) d->release(row, d->releaseParam);
    // The codec cannot decode again: the next decode starts another.
    closeCodec(d);
    return result;
}

}  // namespace

long JP2_Decompress_Start(JP2_Decomp_Handle* decoder, JP2_Malloc_Func allocate, void* allocateParam,
                          JP2_Free_Func release, void* releaseParam, JP2_Read_Func read, void* readParam) {
    if (!decoder) return JP2_ERR_ARGUMENT;
    *decoder = nullptr;
    if (!allocate || !release || !read) return JP2_ERR_ARGUMENT;
    void* block = allocate(sizeof(JP2_Decoder), allocateParam);
    if (!block) return JP2_ERR_MEMORY;
    // The empty parentheses zero every field, which openCodec relies on: its first step closes
    // whatever the codec, stream and image pointers hold. Reduction thus starts at 0, full
    // resolution. The handle is handed out before the stream is examined, so after a later error
    // it is still set and JP2_Decompress_End has to release it.
    JP2_Decoder* d = new (block) JP2_Decoder();
    d->allocate = allocate;
    d->allocateParam = allocateParam;
    d->release = release;
    d->releaseParam = releaseParam;
    d->read = read;
    d->readParam = readParam;
    *decoder = d;
    static const U8 kJp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const U8 kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};
    U8 magic[12];
    const unsigned long got = read(magic, 0, sizeof magic, readParam);
    // Must come before tilesPlausible and openCodec, which both use the length.
    d->length = probeLength(d);
    if (got >= 12 && memcmp(magic, kJp2, 12) == 0)
        d->jp2 = true;
    else if (got < 4 || got > sizeof magic || memcmp(magic, kCodestream, 4) != 0)
        return JP2_ERR_FORMAT;
    if (!tilesPlausible(d)) return JP2_ERR_FORMAT;
    const long err = openCodec(d);
    if (err) return err;
    const opj_image_t* im = d->image;
    if (im->numcomps < 1 || !im->comps || im->x1 <= im->x0 || im->y1 <= im->y0) return JP2_ERR_FORMAT;
    // Copied out because the image goes away with the codec after the first decode, while the
    // properties stay readable.
    d->x0 = im->x0;
    d->y0 = im->y0;
    d->width = im->x1 - im->x0;
    d->height = im->y1 - im->y0;
    d->components = im->numcomps;
    d->bits = im->comps[0].prec;
    d->sgnd = im->comps[0].sgnd;
    d->colours = colours(im);
    opj_codestream_info_v2_t* info = opj_get_cstr_info(d->codec);
    if (!info) return JP2_ERR_FORMAT;
    d->tileWidth = info->tdx;
    d->tileHeight = info->tdy;
    d->tiles = info->tw * info->th;
    opj_destroy_cstr_info(&info);
    return 0;
}

// Sizes are those of the full resolution whatever reduction is set. The write callback and its
// record cannot be read back, and on an error *value is left as it was.
long JP2_Decompress_GetProp(JP2_Decomp_Handle d, int property, JP2_Value* value, long, long) {
    if (!d || !value) return JP2_ERR_ARGUMENT;
    switch (property) {
    case JP2_PROP_WIDTH: *value = d->width; break;
    case JP2_PROP_HEIGHT: *value = d->height; break;
    case JP2_PROP_COMPONENTS: *value = d->components; break;
    case JP2_PROP_BITS: *value = d->bits; break;
    case JP2_PROP_SIGNED: *value = d->sgnd; break;
    case JP2_PROP_TILE_WIDTH: *value = d->tileWidth; break;
    case JP2_PROP_TILE_HEIGHT: *value = d->tileHeight; break;
    case JP2_PROP_TILED: *value = d->tiles > 1; break;
    case JP2_PROP_COLOURS: *value = d->colours; break;
    case JP2_PROP_REDUCTION: *value = (JP2_Value)1 << d->reduction; break;
    default: return JP2_ERR_PROPERTY;
    }
    return 0;
}

long JP2_Decompress_SetProp(JP2_Decomp_Handle d, int property, JP2_Value value) {
    if (!d) return JP2_ERR_ARGUMENT;
    switch (property) {
    case JP2_PROP_REDUCTION: {
        // A power of two shares no bits with its predecessor: 8 & 7 is 0, while 6 & 5 is 4 and is
        // refused. The divisor is kept as its logarithm, 8 as 3.
        if (value == 0 || (value & (value - 1)) || value > (1u << 30)) return JP2_ERR_PROPERTY;
        U32 log = 0;
        while (((JP2_Value)1 << log) < value) log++;
        d->reduction = log;
        return 0;
    }
    case JP2_PROP_WRITE: d->write = (JP2_Write_Func)value; return 0;
    case JP2_PROP_RECORD: d->record = (void*)value; return 0;
    default: return JP2_ERR_PROPERTY;
    }
}

long JP2_Decompress_Region(JP2_Decomp_Handle d, long left, long right, long top, long bottom) {
    if (!d || left < 0 || top < 0 || right <= left || bottom <= top) return JP2_ERR_ARGUMENT;
    const S64 f = (S64)1 << d->reduction;
    // Scales a reduced coordinate to full resolution and stops at the picture's edge: with divisor
    // 4 and width 1000, 100 becomes 400 and 300 becomes 1000. Testing v >= side first keeps v * f
    // within 64 bits.
    auto clamp = [&](S64 v, S64 side) { return v >= side || v * f > side ? side : v * f; };
    const S64 x0 = clamp(left, d->width), x1 = clamp(right, d->width);
    const S64 y0 = clamp(top, d->height), y1 = clamp(bottom, d->height);
    // A region wholly outside the picture collapses to nothing and is refused. The sums must fit
    // 32 signed bits because OpenJPEG takes the area that way.
    if (x1 <= x0 || y1 <= y0 || d->x0 + x1 > INT32_MAX || d->y0 + y1 > INT32_MAX) return JP2_ERR_ARGUMENT;
    return decode(d, true, d->x0 + x0, d->y0 + y0, d->x0 + x1, d->y0 + y1);
}

long JP2_Decompress_Image(JP2_Decomp_Handle d) {
    if (!d) return JP2_ERR_ARGUMENT;
    return decode(d, false, 0, 0, 0, 0);
}

long JP2_Decompress_End(JP2_Decomp_Handle d) {
    if (!d) return JP2_ERR_ARGUMENT;
    closeCodec(d);
    // Taken out first, because the record that stores them is destroyed before its memory is given
    // back.
    JP2_Free_Func release = d->release;
    void* param = d->releaseParam;
    d->~JP2_Decoder();
    release(d, param);
    return 0;
}
