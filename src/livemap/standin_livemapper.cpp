// Stand-in of the live-map manager's state (see the header).
#include "livemap/standin_livemapper.h"

LiveMapper_Struct LiveMapper;
