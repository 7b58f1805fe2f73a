#pragma once
// Pictures for the image toolkit's tests: smooth patterns with some noise written as PGM or PPM
// for the outside encoders, and the PGM or PPM the outside decoders write read back.

#include <string>
#include <vector>

#include "runtime/types.h"

namespace terrain_test {

struct Pnm {
    int width = 0, height = 0, components = 0;
    std::vector<U8> pixels;
};

// width x height x components (1 or 3) bytes, rows top first.
std::vector<U8> pattern(int width, int height, int components, unsigned seed);
bool writePnm(const std::string& path, const Pnm& picture);
// An 8-bit binary PGM or PPM; false for anything else.
bool readPnm(const std::string& path, Pnm* picture);
// Runs a program; true when it ends with status 0 (or 2, a decoder's warnings, when asked).
bool run(const std::vector<std::string>& argv, bool warningsToo = false);

}  // namespace terrain_test
