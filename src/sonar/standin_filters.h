#pragma once
// Stand-in until bottom detection is merged: the two depth-module calls fish detection makes,
// declared in sonar/s_depth.h.
