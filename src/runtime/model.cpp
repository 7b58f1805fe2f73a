#include "runtime/model.h"

const char model_string[21] = "TESSIX SONAR GPS";
