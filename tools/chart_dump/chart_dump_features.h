#pragma once
// chart_dump's feature views.

// chart_dump features FILE [N...]: args are the words after "features".
int chartDumpFeatures(int argc, char** argv);
// chart_dump categories FILE.
int chartDumpCategories(int argc, char** argv);
// chart_dump light CATLIT LITCHR SIGGRP COLOUR SIGPER HEIGHT VALNMR STATUS.
int chartDumpLight(int argc, char** argv);
