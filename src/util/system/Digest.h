#pragma once
// A digest of bytes, as text: what an administrator-only store keeps of a file that lies where
// others may write, so that the file is acted on only when it is byte for byte what the
// program wrote. SHA-256 where the system has it (Windows XP SP3 and later), else SHA-1; the
// text names the algorithm ("sha256:" or "sha1:" and the hexadecimal bytes).
#include <windows.h>
#include "../../framework/AfxString.h"

// The digest of length bytes at bytes; false when the system computes none.
bool DigestOf(const char* bytes, DWORD length, CString& digest);
