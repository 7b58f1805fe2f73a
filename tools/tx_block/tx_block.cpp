// Prints a transmit block in hex with its fields named: a 142-byte block read from a file, or the
// block the ping task's builder makes for one of its roads.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"
#include "sonar/s_coproc.h"

namespace {

// Prints a transmit block byte by byte with the names and values of its fields. A first argument
// that is not one of the four road names is taken as a path and read into the block. A road name
// instead starts the runtime services, stores the range setting and lets a sonar builder fill the
// same bytes. Both ways end in print, which walks a table of offsets and hands each field to a
// helper that shows its bytes, number and, where there is one, its word. Bad options end the
// program with status 1 inside usage, so the code after those calls relies on it not returning.
void usage() {
    fprintf(stderr,
            "usage: tx_block FILE          print the 142-byte block in FILE (- for standard input)\n"
            "       tx_block ROAD [options] print the block built for a ping road\n"
            "roads: 2d (200 kHz and LF), side (2D and both side beams), down (2D and down-looking),\n"
            "       hfi (high-frequency imaging: set depth only)\n"
            "options: --transducer N (9)  --lf KHZ (83)  --samples N (3000)  --range FEET (0)\n"
            "         --noise-filter N (2)  --ice N (0)  --side both|left|right\n");
    exit(1);
}

// Gives the word for a field's value, or null when the plain number is enough. The first test
// compares eight characters only, so eTxPower0 and eTxPower1 share one table. Values past the end
// of a table give "?" instead of reading beyond it.
const char* enumName(const char* field, U32 v) {
    static const char* const power[] = {"TXPOWER_AUTO", "TXPOWER_LOW", "TXPOWER_MED", "TXPOWER_HI"};
    static const char* const mode[] = {"?", "TXMODE_TIMER", "TXMODE_DMA", "TXMODE_NONE"};
    if (!strncmp(field, "eTxPower", 8)) return v < 4 ? power[v] : "?";
    if (!strcmp(field, "eTxMode")) return v < 4 ? mode[v] : "?";
    if (!strcmp(field, "u8ChannelId") && v == TX_CHANNEL_DISABLED) return "disabled";
    return nullptr;
}

// One field: offset in the block, its bytes, its name and its little-endian value.
void field(const U8* block, size_t at, size_t width, const char* name) {
    printf("  %3zu  ", at);
    for (size_t i = 0; i < width; i++) printf("%02X ", block[at + i]);
    // Fills up to four byte columns so that the names line up: a one-byte field is followed by
    // three blank columns.
    for (size_t i = width; i < 4; i++) printf("   ");
    U32 v = 0;
    // The lowest byte comes first: C8 00 gives 0xC8 + (0 << 8) = 200. The cast comes before the
    // shift so that the fourth byte is moved as an unsigned 32-bit value.
    for (size_t i = 0; i < width; i++) v |= (U32)block[at + i] << (8 * i);
    const char* e = enumName(name, v);
    printf(" %-19s %u%s%s\n", name, v, e ? " " : "", e ? e : "");
}

void print(const U8* b) {
    // Offsets inside one sequence. The entries follow each other without a gap from 0 to 33, so a
    // sequence takes 34 bytes and four of them end at 136, where the set depth begins. A changed
    // width moves every later offset, including those printed after the loop.
    static const struct {
        size_t at, width;
        const char* name;
    } kSeq[] = {{0, 1, "u8ChannelId"},      {1, 2, "u16TxFreq"},         {3, 2, "u16EndFreq"},
                {5, 2, "u16TxCycles"},      {7, 1, "eTxMode"},           {8, 1, "u8TxOutput"},
                {9, 1, "u8DutyCycle"},      {10, 1, "u8Delay"},          {11, 4, "eTxPower0"},
                {15, 4, "eTxPower1"},       {19, 1, "u8Tx0Level"},       {20, 1, "u8Tx1Level"},
                {21, 1, "u8PingRate"},      {22, 1, "u8SampleRate"},     {23, 4, "u32Samples"},
                {27, 2, "u16NoiseSamples"}, {29, 1, "bRxFrequency"},     {30, 1, "bBandwidth"},
                {31, 1, "bRxEnable"},       {32, 1, "u8NumberOfBursts"}, {33, 1, "bTxFail"}};
    for (int s = 0; s < 4; s++) {
        // Byte 140 holds the number of sequences in use. With 2 there, sequences 2 and 3 are still
        // printed in full but marked as not used.
        printf("MultiSonar[%d]%s\n", s, s < b[140] ? "" : " (not used)");
        // The sequence's start is added to the table offset: u16EndFreq of sequence 2 is at 34 * 2
        // + 3 = 71.
        for (const auto& f : kSeq) field(b, 34 * s + f.at, f.width, f.name);
    }
    field(b, 136, 4, "u32SetDepth");
    field(b, 140, 1, "u8NumberOfSequences");
    field(b, 141, 1, "u8Dummy");
}

int readFile(const char* path, U8* block) {
    FILE* f = strcmp(path, "-") ? fopen(path, "rb") : stdin;
    if (!f) {
        perror(path);
        return 1;
    }
    const size_t n = fread(block, 1, sizeof(MULTI_TX), f);
    if (f != stdin) fclose(f);
    // At most one block is asked for, so this refuses input that ends early; bytes after the first
    // block are not looked at.
    if (n != sizeof(MULTI_TX)) {
        fprintf(stderr, "%s: %zu bytes, a transmit block has %zu\n", path, n, sizeof(MULTI_TX));
        return 1;
    }
    return 0;
}

// Reads the value after option i and moves i onto it, so the caller's loop goes on with the next
// option. Base 0 takes decimal, 0x and leading-zero octal: both 83 and 0x53 give 83. A missing
// value or trailing characters end in usage.
U32 number(int& i, int argc, char** argv) {
    if (i + 1 >= argc) usage();
    char* end;
    const unsigned long v = strtoul(argv[++i], &end, 0);
    if (*end || v > 0xFFFFFFFFul) usage();
    return (U32)v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) usage();
    U8 block[sizeof(MULTI_TX)];
    const std::string road = argv[1];
    if (road != "2d" && road != "side" && road != "down" && road != "hfi") {
        // The argument count is tested first, so the file is opened only when it is the sole
        // argument.
        if (argc != 2 || readFile(argv[1], block)) return 1;
        print(block);
        return 0;
    }

    // These defaults are repeated in the usage text, and the two have to change together.
    U32 transducer = 9, lf = 83, samples = 3000, range = 0, noise = 2, ice = 0;
    SIDECHANNELS side = BOTH;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--transducer")
            transducer = number(i, argc, argv);
        else if (a == "--lf")
            lf = number(i, argc, argv);
        else if (a == "--samples")
            samples = number(i, argc, argv);
        else if (a == "--range")
            range = number(i, argc, argv);
        else if (a == "--noise-filter")
            noise = number(i, argc, argv);
        else if (a == "--ice")
            ice = number(i, argc, argv);
        else if (a == "--side" && i + 1 < argc) {
            // The condition above already made sure that a value follows. A bare --side at the end
            // fails it and falls through to usage.
            const std::string s = argv[++i];
            if (s == "both")
                side = BOTH;
            else if (s == "left")
                side = LEFT_SIDE;
            else if (s == "right")
                side = RIGHT_SIDE;
            else
                usage();
        } else
            usage();
    }

    opt_nolog = TRUE;
    // The database is set up before the range is stored in it, and the conversion utility before
    // the range is converted.
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    // The builders take the displayed range from the lower-range setting.
    H_DATABASE_bUpdateEverythingFloat(FCC("SSLD"), (float)dConvertToInternal(range, D_DEPTH, U_FEET),
                                      P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);

    // Bytes the builder leaves alone print as 00 instead of whatever was on the stack.
    memset(block, 0, sizeof block);
    MULTI_TX* tx = reinterpret_cast<MULTI_TX*>(block);
    // Only the chosen road gives its extra channels samples. For 2d both counts stay 0, so one
    // builder call serves the three roads.
    const U32 sideSamples = road == "side" ? samples : 0;
    const U32 downSamples = road == "down" ? samples : 0;
    // This road passes on the LF frequency, side, transducer and noise filter; --samples and --ice
    // have no effect here.
    if (road == "hfi") {
        S_COPROC_vBuildTxSequenceForAllBeams(tx, 0, 0, 200, 200, TXPOWER_AUTO, 0, 0, (U16)lf, (U16)lf,
                                             TXPOWER_AUTO, 0, 0, 455, 455, TXPOWER_AUTO, 0, 0, 800, 800,
                                             TXPOWER_AUTO, side, transducer, 0, (U8)noise);
    } else {
        S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(tx, 16, samples, 200, 200, TXPOWER_HI, 12, samples,
                                                     (U16)lf, (U16)lf, TXPOWER_HI, 30, sideSamples, 455, 455,
                                                     TXPOWER_MED, 25, downSamples, 800, 800, TXPOWER_MED,
                                                     side, transducer, (U8)ice, (U8)noise);
    }
    print(block);
    return 0;
}
