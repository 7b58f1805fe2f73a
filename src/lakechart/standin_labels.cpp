/*
 * Reports every labelling pass as run without drawing or calling back.
 */
#include "lakechart/standin_labels.h"

int QMKPostRotationProcessing(QMKPostRotationContext*, int, int, int, int, double, int, int, int, int, int, int,
                              int, int, ClAbortCallback, void*) {
    return 1;
}
