#pragma once
// Stand-in until the object-description service is built: the text printer's set-up only keeps
// what a render hands it.

#include "vectorkit/gp2chart.h"

struct XP_SETUP {
    SINT iLanguage;
    RESOURCECONTEXT2* pResource;
    RESOURCECONTEXT2* pPortServices;
    RESOURCECONTEXT2* pPhotos;
    SINT iDepthUnit;
};

// Sets up the text printer for a render: language code, the map's texts, its ports-and-services and
// panoramic-photo companions (null for none) and the depth unit.
ERRORCODE xp_Init(SINT iLanguage, RESOURCECONTEXT2* pResource, RESOURCECONTEXT2* pPortServices,
                  RESOURCECONTEXT2* pPhotos, SINT iDepthUnit);
// The last set-up (tests).
XP_SETUP xp_LastSetup(void);
