#pragma once
// The model table, version and language.

#include "runtime/types.h"

// The build's model name, logged at start.
extern const char model_string[21];
