#pragma once
#include <windows.h>
#include "AfxString.h"

// Caption: the application name. OK or OK/Cancel without an icon gets the exclamation icon.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = (UINT)-1);
CString AfxLoadString(UINT stringId);
