#pragma once
// The info window's calls on the port-services tables (kept apart: the port database header clashes
// with the navigation headers). The chart-info task, under a chart-read recovery point.

#include "base/gp_navig.h"

// The port's telephone line and its services (indent 1) and sub-services (indent 2): 0x80000000, or
// 0x1000811F when a line was refused.
U32 T_NAV_INFO_eGetPortServices(BPTABLE* pPortPagesTable, BPTABLE* pPortPagesTable2, S32 nPortCode);
U32 T_NAV_INFO_eGetPortTelephone(BPTABLE* pPortPagesTable2, S32 nPortCode);
// The sites of one table nearest the point (display Mercator metres), at most nMaxCount within the
// distance, each with its position lines, port services or the day's tides or currents.
void T_NAV_INFO_vGetClosestSites(BPTABLE* pPortPagesTable, BPTABLE* pPortPagesTable2, const POINT* pptMM,
                                 double fMaxDistanceNM, S32 nMaxCount);
U32 T_NAV_INFO_eGetTideInfo(BPTABLE* pPortPagesTable, S32 nSiteCode);
U32 T_NAV_INFO_eGetCurrentInfo(BPTABLE* pPortPagesTable, S32 nSiteCode);
