#pragma once
// Records of the lake chart library shared by its modules and its callers: render parameters, the
// caller's output bitmap, the palette it is mapped through and result codes. Colours passed as an
// int are 0x00BBGGRR (red in the low byte).

typedef int CL_BOOL;

struct ClColor {
    unsigned char ucRed;
    unsigned char ucGreen;
    unsigned char ucBlue;
};

struct ClPalette {
    int nColorCount;  // 0 to 256; only these entries are meaningful
    ClColor colors[256];
};

// The caller's 8-bit output: iWidth x iHeight palette indices, rows bottom first, no padding.
struct ClBitmap {
    int iWidth;
    int iHeight;
    unsigned char* pData;
};

enum ClError {
    clError_Success = 0,
    clError_InvalidLatLon = 1,
    clError_ChartMemAlloc = 2,
    clError_ChartDbAccess = 3,
    clError_ChartFileIo = 4,
    clError_IconMemAlloc = 5,
    clError_TextMemAlloc = 6,
    clError_FontFileIo = 7,
    clError_FontFileMissing = 8,
    clError_FontFileEmpty = 9,
    clError_FontFileInvalid = 10,
    clError_FileIo = 11,
    clError_MemAlloc = 12,
    clError_ChartRenderAbort = 13,
};

struct ClRenderChartParams {
    double dblLatitude;
    double dblLongitude;
    double dblScale;  // metres per pixel; a render writes back the corrected UTM scale
    CL_BOOL bIsNorthUp;
    int iHeadingRotation;
    int iLakeLevelOffset;
    int iHighLightXQLakes;
    int iSeamless;
    int iWantDepthColors;
    int iWantContourLines;
    int iHighlightDepth;
    int iHighlightDepthRange;
    CL_BOOL bShowSafetyDepths;
    int iSafetyDepth;
};

// Whole metres or pixels.
struct CL_POINT {
    int x;
    int y;
};

// UTM metres, or degrees (x longitude, y latitude) after a conversion.
struct DPOINT {
    double x;
    double y;
};

// An inclusive rectangle in UTM metres.
struct MNMXCORL {
    int xmn;
    int ymn;
    int xmx;
    int ymx;
};

// Truncation toward zero that saturates at the int range (0 for NaN), where the library turns
// card-derived doubles into ints.
int CL_iTrunc(double value);
// A 64-bit value saturated at the int range.
int CL_iNarrow(long long value);
