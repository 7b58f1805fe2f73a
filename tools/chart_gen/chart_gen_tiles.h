#pragma once
// chart_gen's charts of tile indexes and raster tiles.

#include "chart_gen_records.h"

// As chartGenRecords, for the charts of chart_gen_tiles.cpp.
int chartGenTiles(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                  const ChartGenWrite& image);
