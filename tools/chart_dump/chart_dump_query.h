#pragma once
// chart_dump query DIR... --at LAT,LON --radius M --mpp X [--tz S] [--now T] [--units metric]:
// the proximity search of the C interface and every item it found, with the tide or current texts
// and day series of stations. args are the words after "query".
int chartDumpQuery(int argc, char** argv);
