#pragma once
// NMEA 0183 output on UART 2, once a second from the supervision timer: DPT, HDG and HDT every
// call, the rest of the GPS and navigation groups in a four-call rotation. Runs on the NMEA
// task's thread only.

#include "runtime/types.h"

struct NMEA_OUT_DATA {
    BOOLEAN bNMEAOutEnabled;
    BOOLEAN bGPSOutEnabled;
    BOOLEAN bGPSValid;
    char sPosition[26];
    char sTime[8];
    char sDate[8];
    U32 nFixIndicator;
    float fHeading;
    float fMagneticVariation;
    float fSpeed;
    S32 nLocalTimeZone;
    BOOLEAN bNavOutEnabled;
    BOOLEAN bNavValid;
    BOOLEAN bACE;
    BOOLEAN bPPD;
    char sOrigName[12];
    char sDestName[12];
    char sDestPosition[26];
    float fTRK;
    float fBRG;
    float fXTE;
    float fDTG;
    float fDCV;
    BOOLEAN bDepthValid;
    float fDepth;
    float fDepthOffset;
    BOOLEAN bTempValid;
    float fTemp;
    float fHeadingTrue;
    float fMagneticSensorHeading;
    // Each value that may be missing while the rest of its sentence is known: an invalid one goes
    // out as an empty field.
    BOOLEAN bHeadingValid;
    BOOLEAN bSpeedValid;
    BOOLEAN bVariationValid;
    BOOLEAN bHeadingTrueValid;
    BOOLEAN bMagneticSensorHeadingValid;
    BOOLEAN bTRKValid;
    BOOLEAN bXTEValid;
    BOOLEAN bBRGValid;
    BOOLEAN bDTGValid;
    BOOLEAN bDCVValid;
};

void T_NMEA_vHandleTransmit(void);
void T_NMEA_vFetchData(NMEA_OUT_DATA* pData);
// "DDMM.MMMM,H,DDDMM.MMMM,H," of a position in degrees; pText holds 26 characters.
void T_NMEA_vPrintPosition(char* pText, double dLat, double dLon);
void T_NMEA_vTransmitDPT(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitHDG(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitHDT(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitGLL(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitVTG(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitMTW(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitRMC(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitGGA(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitZDA(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitRMB(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitAPB(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitBWR(const NMEA_OUT_DATA* pData);
// Sends a finished sentence on UART 2; the result is ignored.
void T_NMEA_vTransmitString(const char* pText);
// The phase of the rotation, 0 to 3 (tests).
int T_NMEA_nTransmitPhase(void);
void T_NMEA_vResetTransmitPhase(void);
