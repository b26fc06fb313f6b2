#pragma once
// Checks of single settings values.
#include "CheckReport.h"

// A ';' after a blank: a comment written on the value's line, which the profile reader
// keeps as part of the value.
bool HasTrailingComment(const char* value);
// Reports a value that carries such a comment.
void CheckValue(const char* key, const char* value, CheckReport& report);
