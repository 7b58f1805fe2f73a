/*
 * Keeps a single set-up for the whole program behind a mutex, so a reader gets five fields from
 * one call; the pointers are stored unfollowed.
 */
#include "vectorkit/standin_text.h"

#include <mutex>

namespace {

std::mutex s_mutex;
XP_SETUP s_setup{};

}  // namespace

ERRORCODE xp_Init(SINT iLanguage, RESOURCECONTEXT2* pResource, RESOURCECONTEXT2* pPortServices,
                  RESOURCECONTEXT2* pPhotos, SINT iDepthUnit) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_setup = {iLanguage, pResource, pPortServices, pPhotos, iDepthUnit};
    return CH2_SUCCESS;
}

XP_SETUP xp_LastSetup(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_setup;
}
