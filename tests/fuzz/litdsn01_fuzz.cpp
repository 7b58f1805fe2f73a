// Light descriptions: the input is split at NUL bytes into the category, signal group, colour and
// status lists and a byte list of colour codes; the characteristic and the three numbers come
// from its first bytes. Both forms write into outputs of every small size and never past them.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "chartengine/features/litdsn01.h"

using namespace JubLib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> fields(5);
    size_t f = 0;
    for (size_t i = 0; i < size && f < fields.size(); i++) {
        if (data[i] == 0) {
            f++;
        } else {
            fields[f] += (char)data[i];
        }
    }
    int litchr = size > 0 ? (int8_t)data[0] : 0;
    float numbers[3] = {0, 0, 0};
    if (size >= 13) memcpy(numbers, data + 1, 12);
    const std::vector<unsigned char> colours(fields[4].begin(), fields[4].end());
    for (size_t out : {0, 1, 7, 33, 200}) {
        std::vector<char> text(out + 8, '\x5A');
        litdsn01(fields[0].c_str(), &litchr, fields[1].c_str(), fields[2].c_str(), &numbers[0], &numbers[1],
                 &numbers[2], fields[3].c_str(), text.data(), out);
        for (size_t i = out; i < text.size(); i++)
            if (text[i] != '\x5A') abort();
        if (out && strnlen(text.data(), out) == out) abort();
        litdsn01_ex(fields[0].c_str(), &litchr, fields[1].c_str(), colours.data(), (int)colours.size(),
                    &numbers[0], &numbers[1], &numbers[2], fields[3].c_str(), text.data(), out);
        for (size_t i = out; i < text.size(); i++)
            if (text[i] != '\x5A') abort();
    }
    return 0;
}
