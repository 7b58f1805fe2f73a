#pragma once
// chart_gen's presentation tables chart, settings files and their fuzz seeds.

#include <string>

#include "chart_gen_records.h"

// Writes the files of `what` into dir: 0 when written, 1 when a file could not be written, -1
// when `what` is not one of these.
int chartGenPresentation(const std::string& what, const std::string& dir, const ChartGenWrite& chart);
