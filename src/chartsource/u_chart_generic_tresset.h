#pragma once
// Building the available layer list from the two card slots: custom-chart cards (one folder per
// lake, one "tkmark" folder per layer), merged when both slots hold one, then whole cards of the
// other kinds appended as records of their own. Runs in the navigation task; no lock.

#include "chartsource/u_chart_generic_layers.h"
#include "runtime/types.h"

// Rebuilds the list from the flagged slots. The four flags are cleared first; bCS0/bCS1 tell which
// slot yielded custom-chart layers, bSS0/bSS1 which holds a fishing-spot lake set.
void U_CHART_GENERIC_vSetupTresset(U32 u32Device0, U32 u32Device1, BOOLEAN* bCS0, BOOLEAN* bCS1, BOOLEAN* bSS0,
                                   BOOLEAN* bSS1);
// Appends the records of a whole card of type eCard in slot u32DeviceNum (0 or 1).
void U_CHART_GENERIC_vAddCard(LK_MAP_CARD_TYPE eCard, U32 u32DeviceNum);
// The two prefix characters (offsets 8 and 9) of the setup.bin at pFile (a path of this machine),
// written to pPrefix[0..1] with a terminating zero; FALSE when the file does not open, is shorter
// than its 24 bytes or the prefix could not name a file.
BOOLEAN U_CHART_GENERIC_pGetPrefix(const char* pFile, char pPrefix[3]);
// Reads a metadata file (a path of this machine). bWrite TRUE: a full read into *pRecord (its card
// texts, ids, version, group values, priority, acreage and position). bWrite FALSE: items 1 to 8
// only, the version into pMapVersion and the group lake id into pGroupLakeID (20 bytes each).
// *bValidLake is cleared on entry and set at the end of a successful full read. A required item
// missing, an item over 127 bytes, out of sequence or past the end of the file refuses the layer.
BOOLEAN U_CHART_GENERIC_bReadMetaData(const char* cFileName, LAYERITEM* pRecord, BOOLEAN* bValidLake, BOOLEAN bWrite,
                                      char* pGroupLakeID, char* pMapVersion);
// The merge lookup of a second-card layer: -1 for a lake not in the list, else the index of the
// duplicate (*bNewLayer FALSE, recorded in the duplicate list) or of the place to insert it.
S32 U_CHART_GENERIC_s32FindExistingLayerIndex(const char* cNewLake, const char* cLayerType, const char* cGroupLakeId,
                                              const char* cMapVersion, BOOLEAN* bNewLake, BOOLEAN* bNewLayer,
                                              S32* s32Grouping);
// The priority of a blank live-map layer folder (10000 when no row names it).
U32 U_CHART_GENERIC_u32FlatrulesPriority(const char* pcFolder);
