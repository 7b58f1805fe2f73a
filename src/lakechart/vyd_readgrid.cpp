#include "lakechart/vyd_readgrid.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/fs.h"
#include "runtime/l_log.h"

namespace {

// The reader's keyword and value fields, terminator included.
constexpr size_t kField = 20;

// A whole decimal number at the start of text (blanks before it allowed, anything after its digits
// ignored); FALSE when there is none or it does not fit an int.
bool bWholeNumber(const char* text, int* pValue) {
    errno = 0;
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *pValue = (int)v;
    return true;
}

void vReadProjection(const char* line, CReadGridFile::Lake_Data& data) {
    for (const char* plus = strchr(line, '+'); plus; plus = strchr(plus + 1, '+')) {
        const char* next = strchr(plus + 1, '+');
        const char* eq = strchr(plus + 1, '=');
        if (!eq || (next && eq > next)) continue;
        const size_t keyLen = (size_t)(eq - plus);  // the key with its "="
        const char* value = eq + 1;
        const size_t valueLen = strcspn(value, " \t\r\n");
        if (keyLen >= kField || valueLen >= kField) continue;
        if (keyLen == 5 && strncmp(plus + 1, "proj=", 5) == 0) {
            if (valueLen == 3 && strncmp(value, "utm", 3) == 0) data.bUtmProjection = true;
        } else if (keyLen == 5 && strncmp(plus + 1, "zone=", 5) == 0) {
            char text[kField] = {};
            memcpy(text, value, valueLen);
            int zone;
            if (bWholeNumber(text, &zone)) data.s32UtmZone = zone;
        }
    }
}

}  // namespace

void CReadGridFile::vInitLakeDataRecord(Lake_Data& lakeDataRecord) {
    lakeDataRecord.iNumberRows = 0;
    lakeDataRecord.iNumberCols = 0;
    lakeDataRecord.dUtmXCenter = 0;
    lakeDataRecord.dUtmYCenter = 0;
    lakeDataRecord.s32CellSize = 0;
    lakeDataRecord.bUtmProjection = false;
}

BOOLEAN CReadGridFile::bGetLakeDataFromGrid(const char* pcLakePath, Lake_Data& lakeDataRecord) {
    FILE* file = FS_pOpenCardFile(pcLakePath, FS_CARD_LIST_BYTES);
    if (!file) {
        log_me("LakeGridFile file not found\n");
        return FALSE;
    }
    vInitLakeDataRecord(lakeDataRecord);
    char* line = nullptr;
    size_t capacity = 0;
    while (getline(&line, &capacity, file) >= 0) {
        const char* comma = strchr(line, ',');
        if (!comma) continue;
        const size_t keyLen = (size_t)(comma - line) + 1;
        if (keyLen >= kField) continue;
        if (strncmp(line, "g_projeciton,", keyLen) == 0 && keyLen == 13) {
            vReadProjection(comma + 1, lakeDataRecord);
            continue;
        }
        const char* value = comma + 1;
        const size_t valueLen = strlen(value);
        if (valueLen < 3 || valueLen >= kField) continue;
        int number;
        if (!bWholeNumber(value, &number)) continue;
        const char* key = line;
        if (keyLen == 13 && strncmp(key, "g_numberRows,", 13) == 0)
            lakeDataRecord.iNumberRows = number;
        else if (keyLen == 13 && strncmp(key, "g_numberCols,", 13) == 0)
            lakeDataRecord.iNumberCols = number;
        else if (keyLen == 12 && strncmp(key, "g_xllCenter,", 12) == 0)
            lakeDataRecord.dUtmXCenter = number;
        else if (keyLen == 12 && strncmp(key, "g_yllCenter,", 12) == 0)
            lakeDataRecord.dUtmYCenter = number;
        else if (keyLen == 11 && strncmp(key, "g_cellSize,", 11) == 0)
            lakeDataRecord.s32CellSize = number;
    }
    free(line);
    fclose(file);
    return TRUE;
}
