#pragma once
// chart_gen's charts of dictionaries and stored records.

#include <functional>
#include <string>

#include "fixtures/chart_writer.h"

typedef std::function<bool(tessix_test::ChartWriter, const std::string&)> ChartGenWrite;

// Writes the charts of `what` into dir with the tool's chart and image writers: 0 when written, 1
// when a file could not be written, -1 when `what` is not one of these charts.
int chartGenRecords(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                    const ChartGenWrite& image);
