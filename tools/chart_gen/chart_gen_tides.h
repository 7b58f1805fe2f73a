#pragma once
// chart_gen's chart of tide tables.

#include "chart_gen_records.h"

// As chartGenRecords, for "tides": tides.jub.
int chartGenTides(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                  const ChartGenWrite& image);
