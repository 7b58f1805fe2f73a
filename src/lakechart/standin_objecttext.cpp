/*
 * Refuses every enumeration: begin and next return 0, after nulling the handle or emptying the
 * buffer if given.
 */
#include "lakechart/standin_objecttext.h"

int ClBeginEnumObjectsText(ClInstanceHandle, int, double, double, double, double, void** handleOut) {
    if (handleOut) *handleOut = nullptr;
    return 0;
}

int ClEnumNextObjectText(void*, char* buffer, int length) {
    if (buffer && length > 0) buffer[0] = 0;
    return 0;
}

void ClEndEnumObjectsText(void*) {}
