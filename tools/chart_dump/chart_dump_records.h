#pragma once
// chart_dump's dictionary and record views.

#include <QtCore/QString>

// chart_dump dict FILE [--block ID] [--lang L] [INDEX...]: args are the words after "dict".
int chartDumpDict(int argc, char** argv);
// chart_dump records FILE.
int chartDumpRecords(const QString& path);
