// Stand-in until the live-map colour bar and the shared-data tile frames are built: the overlay
// pass calls them, and they draw nothing yet.
#include "nav/t_nav_overlay.h"

void T_NAV_vRenderZQLColorBar(NAV_VIEW_INFO*, U32) {}
void T_NAV_vRenderSocialFrames(NAV_VIEW_INFO*, BOOLEAN) {}
