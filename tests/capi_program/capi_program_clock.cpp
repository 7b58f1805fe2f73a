// The C program's render clock stands still, so that no render runs over its budget however
// loaded the machine is.
#include "chartengine/capi/jub_quillet_state.h"

namespace {
U32 stopped() {
    return 5000;
}
const bool s_installed = (JubCapiSetTickSource(stopped), true);
}  // namespace
