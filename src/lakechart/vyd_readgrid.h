#pragma once
// The keyword reader of a fishing-spot lake's grid description ("grid.txt"): lines of a keyword with
// its comma and a value, in any order.

#include "runtime/types.h"

class CReadGridFile {
public:
    struct Lake_Data {
        int iNumberRows;
        int iNumberCols;
        double dUtmXCenter;  // UTM easting of the grid's lower-left point
        double dUtmYCenter;
        int s32CellSize;  // metres
        bool bUtmProjection;
        int s32UtmZone;
    };

    // FALSE only when the file cannot be opened. Rows, columns, the lower-left point, cell size and
    // the projection flag start at 0; the zone keeps the caller's value until a zone item is read.
    // Values are whole decimal numbers (a fraction is dropped); a line whose keyword, value or
    // projection item does not fit the reader's 20-byte fields, or whose value is not a number, is
    // ignored.
    BOOLEAN bGetLakeDataFromGrid(const char* pcLakePath, Lake_Data& lakeDataRecord);
    // Zeroes everything but the zone.
    void vInitLakeDataRecord(Lake_Data& lakeDataRecord);
};
