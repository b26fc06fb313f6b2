#include "Digest.h"
#include <wincrypt.h>

// The headers give SHA-256 only to programs built for Vista; Windows XP SP3 has it too.
#ifndef CALG_SHA_256
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif

static bool DigestWith(DWORD providerType, ALG_ID algorithm, const char* name, const char* bytes, DWORD length,
                       CString& digest) {
    HCRYPTPROV provider = 0;
    if (!::CryptAcquireContextA(&provider, NULL, NULL, providerType, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return false;
    HCRYPTHASH hash = 0;
    bool done = false;
    if (::CryptCreateHash(provider, algorithm, 0, 0, &hash)) {
        BYTE value[64];
        DWORD size = sizeof(value);
        if (::CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes), length, 0) &&
            ::CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0)) {
            static const char kHex[] = "0123456789abcdef";
            digest = name;
            for (DWORD i = 0; i < size; ++i) {
                char pair[3] = {kHex[value[i] >> 4], kHex[value[i] & 15], '\0'};
                digest += pair;
            }
            done = true;
        }
        ::CryptDestroyHash(hash);
    }
    ::CryptReleaseContext(provider, 0);
    return done;
}

bool DigestOf(const char* bytes, DWORD length, CString& digest) {
    return DigestWith(PROV_RSA_AES, CALG_SHA_256, "sha256:", bytes, length, digest) ||
           DigestWith(PROV_RSA_FULL, CALG_SHA1, "sha1:", bytes, length, digest);
}
