#pragma once
// chart_gen's chart folders of a chart set and the seeds of the layer fuzz target.

#include "chart_gen_records.h"

// As chartGenRecords, for the folders of chart_gen_sets.cpp.
int chartGenSets(const std::string& what, const std::string& dir);
