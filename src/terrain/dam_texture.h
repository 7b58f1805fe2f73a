#pragma once
// The pictures a tile file carries: colour, height map and shading textures (JPEG or JPEG 2000
// streams read into the load buffer and decoded into the caller's square buffer), the composite of
// height map and shading through the colour ramp, and the validity map of the tile's grid cells.

#include "runtime/types.h"
#include "terrain/dam_tile.h"
#include "terrain/dam_types.h"

enum { DAM_TEXTURE_RGB = 0, DAM_TEXTURE_HMAP = 1, DAM_TEXTURE_SHADING = 2, DAM_TEXTURE_COMPOSITE = 3 };
enum : U16 { DAM_CODEC_NONE = 0, DAM_CODEC_JP2 = 1, DAM_CODEC_JPEG = 2 };

constexpr U32 DAM_MAX_VALIDITY_STREAM = 32768;
enum { DAM_ERR_VALIDITY_SIZE = -23 };

// Red, green, blue of each of the 256 ramp entries; the composite reads entry 255 - height.
extern U8 gHeightColorMap[768];
extern U8 sBufferValMap[DAM_MAX_VALIDITY_STREAM];

// 0 for a type outside 0 … 3, else 1; info cleared, then filled when the tile has the texture.
S32 DamTile_GetTextureInfo(DamTile* tile, S32 type, DamTextureInfo* info);
// 1 when the texture was decoded into texture->image: texture->width² pixels of bytesPerPixel.
S32 DamTile_ReadTexture(DamTile* tile, S32 type, DamTexture* texture);
S32 DamTile_ReadRGBTexture(DamTile* tile, DamTexture* texture);
S32 DamTile_ReadHeightMap(DamTile* tile, DamTexture* texture);
S32 DamTile_ReadShading(DamTile* tile, DamTexture* texture);
S32 DamTile_ReadCompositeTexture(DamTile* tile, DamTexture* texture);
S32 DamTile_GetHMapMinMax(DamTile* tile, float* min, float* max);

// 0 when loaded (now or before) or when the tile has none; DAM_ERR_VALIDITY_SIZE, DAM_ERR_OPEN or
// DAM_ERR_HEADER (the stream does not decompress to the whole map). A map that failed stays failed
// until released: its cells answer invalid.
S32 DamTile_LoadValidityMap(DamTile* tile);
S32 DamTile_IsValidPoint(DamTile* tile, S32 x, S32 y);
S32 DamTile_GetValidityMap(DamTile* tile, DamTexture* image);
void DamTile_ReleaseValidityMap(DamTile* tile);
