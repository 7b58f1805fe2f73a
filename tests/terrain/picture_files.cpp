/*
 * Pictures come from a seeded formula and travel to and from the outside programs as binary PNM
 * files, P5 for one component and P6 for three. The reader accepts what the writer makes and skips
 * header comments besides. Failures come back as false.
 */
#include "picture_files.h"

#include <math.h>
#include <stdio.h>

#include "fixtures/run_program.h"

namespace terrain_test {

std::vector<U8> pattern(int width, int height, int components, unsigned seed) {
    std::vector<U8> out((size_t)width * height * components);
    unsigned noise = seed * 2654435761u + 1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < components; c++) {
                // Unsigned arithmetic wraps, so the sequence repeats for a seed; its top four bits
                // less 8 add -8 to 7, which keeps v between 30 and 225.
                noise = noise * 1103515245u + 12345u;
                const double v = 128 + 90 * sin(x * 0.07 * (c + 1) + seed) * cos(y * 0.05 + c) + (int)(noise >> 28) - 8;
                out[((size_t)y * width + x) * components + c] = (U8)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
    return out;
}

bool writePnm(const std::string& path, const Pnm& p) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fprintf(f, "P%d\n%d %d\n255\n", p.components == 1 ? 5 : 6, p.width, p.height);
    const bool ok = fwrite(p.pixels.data(), 1, p.pixels.size(), f) == p.pixels.size();
    // fclose comes first so that it runs even after a short write, and because buffered bytes may
    // fail only when it flushes them.
    return fclose(f) == 0 && ok;
}

namespace {

// The next number of a PNM header, past white space and comment lines.
bool headerNumber(FILE* f, int* out) {
    int c = fgetc(f);
    while (c == '#' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        if (c == '#')
            while (c != '\n' && c != EOF) c = fgetc(f);
        c = fgetc(f);
    }
    if (c < '0' || c > '9') return false;
    *out = 0;
    for (; c >= '0' && c <= '9'; c = fgetc(f)) *out = *out * 10 + (c - '0');
    return c != EOF;  // the one white space character after the number is gone
}

}  // namespace

bool readPnm(const std::string& path, Pnm* p) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = fgetc(f) == 'P';
    const int kind = fgetc(f);
    // The header's numbers have to be read in this order, and the first failure stops the reading.
    ok = ok && (kind == '5' || kind == '6') && headerNumber(f, &p->width) && headerNumber(f, &p->height) &&
         headerNumber(f, &maxval) && maxval == 255;
    if (ok) {
        p->components = kind == '5' ? 1 : 3;
        p->pixels.resize((size_t)p->width * p->height * p->components);
        ok = fread(p->pixels.data(), 1, p->pixels.size(), f) == p->pixels.size();
    }
    fclose(f);
    return ok;
}

bool run(const std::vector<std::string>& argv, bool warningsToo) {
    std::string out;
    const int status = tessix_test::runProgram(argv, "", &out);
    return status == 0 || (warningsToo && status == 2);
}

}  // namespace terrain_test
