#pragma once
// chart_dump's views of the engine settings file and the presentation tables.

// chart_dump settings PATH: args are the words after "settings".
int chartDumpSettings(int argc, char** argv);
// chart_dump textdefs|symbols|contours FILE [...]: what names the view.
int chartDumpPresentation(const char* what, int argc, char** argv);
// chart_dump presentation FILE [--theme NAME] [--icons DIR]: args are the words after
// "presentation".
int chartDumpThemes(int argc, char** argv);
