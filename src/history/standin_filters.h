#pragma once
// The history's column store is declared with the sonar column record.

#include "sonar/s_tsu.h"
