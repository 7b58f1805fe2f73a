#pragma once
// The recorded test track of the live-map simulation: 1216 soundings of a survey around
// 57.8253666 N, 11.6242166 E, read one point after the other.

// Fills the table and puts the cursor on the first point.
void vInitTestData(void);
// The point at the cursor; the cursor stays.
double GetLat(void);
double GetLong(void);
// The depth (metres) at the cursor, then the cursor moves on, back to the first point after the last.
double GetDpt(void);
// The index of the last point (1215).
int GetTestDataCount(void);
