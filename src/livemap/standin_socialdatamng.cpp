// Stand-in until the shared-tile manager is built: the inventory stays empty unless a test hands
// it tiles, which every enumeration then covers.
#include "livemap/standin_socialdatamng.h"

#include <dirent.h>
#include <string.h>

#include "livemap/standin_mapgenerator.h"
#include "runtime/l_log.h"

SocialDataMng_Struct SocialDataMng;

namespace {
std::vector<SOCIALDATAMNG_STANDIN_TILE>& tiles() {
    static std::vector<SOCIALDATAMNG_STANDIN_TILE> s_tiles;
    return s_tiles;
}
}  // namespace

void U_SOCIALDATAMNG_vSetStandInTiles(const std::vector<SOCIALDATAMNG_STANDIN_TILE>& t) {
    tiles() = t;
}

S32 U_SOCIALDATAMNG_s32ScanSocialData(void) {
    SocialDataMng.bHasInventory = TRUE;
    SocialDataMng.u32InventoryEntries = (U32)tiles().size();
    U_SOCIALDATAMNG_vSetHasSocialData(tiles().empty() ? FALSE : TRUE);
    log_me("[%d]%s: %d shared tiles\n", __LINE__, __func__, (int)tiles().size());
    return (S32)tiles().size();
}

// Empties the chart tile inventory as well, but keeps the tiles handed over, so a later scan
// reports them again.
S32 U_SOCIALDATAMNG_s32ClearSocialData(void) {
    SocialDataMng.bHasInventory = FALSE;
    SocialDataMng.u32InventoryEntries = 0;
    U_SOCIALDATAMNG_vSetHasSocialData(FALSE);
    U_SOCIALDATAMNG_vSetInventory(nullptr, 0);
    return 0;
}

// Only tests that the base path opens as a directory; its contents are not looked at.
BOOLEAN U_SOCIALDATAMNG_bHasQZSocialData(void) {
    if (!SocialDataMng.cBasePath[0]) return FALSE;
    DIR* d = opendir(SocialDataMng.cBasePath);
    if (!d) return FALSE;
    closedir(d);
    return TRUE;
}

// Records the box without filtering by it, and goes back to the first tile.
S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax) {
    SocialDataMng.dLoadLatMin = dLatMin;
    SocialDataMng.dLoadLatMax = dLatMax;
    SocialDataMng.dLoadLongMin = dLongMin;
    SocialDataMng.dLoadLongMax = dLongMax;
    SocialDataMng.s32TilesThisArea = (S32)tiles().size();
    SocialDataMng.s32NextTile = 0;
    return SocialDataMng.s32TilesThisArea;
}

BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt,
                                          float* pfAddBT, S32* ps32AddIndex, S32 s32AddBufferSize,
                                          BOOLEAN bGetSL) {
    // The second test matters when a shorter tile list was handed over after the enumeration.
    if (SocialDataMng.s32NextTile >= SocialDataMng.s32TilesThisArea ||
        SocialDataMng.s32NextTile >= (S32)tiles().size())
        return FALSE;
    const SOCIALDATAMNG_STANDIN_TILE& t = tiles()[(size_t)SocialDataMng.s32NextTile++];
    // Each call uses up a tile, so reading both its soundings and its shoreline takes two
    // enumerations.
    for (const LIVEMAP_SOUNDING& s : bGetSL ? t.shoreline : t.soundings) {
        // A full buffer ends this tile early; the call still returns TRUE and the next one takes
        // the following tile.
        if (*ps32AddIndex >= s32AddBufferSize) break;
        const S32 i = (*ps32AddIndex)++;
        pdAddLat[i] = s.dLat;
        pdAddLong[i] = s.dLong;
        pfAddDpt[i] = s.fDpt;
        pfAddBT[i] = s.fBT;
        if (bGetSL) SocialDataMng.nSLcnt++;
    }
    return TRUE;
}
