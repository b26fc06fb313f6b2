#include "VolumeFlush.h"
#include <windows.h>
#include <string.h>
#include "../system/Scoped.h"

bool FlushVolumeOf(const char* folder) {
    char root[MAX_PATH] = "";
    char volume[MAX_PATH] = "";
    if (!::GetVolumePathNameA(folder, root, MAX_PATH))
        return false;
    // "\\?\Volume{...}\" names the volume itself, a folder mounted as one too; the device is
    // that name without its last backslash.
    if (!::GetVolumeNameForVolumeMountPointA(root, volume, MAX_PATH))
        return false;
    size_t length = strlen(volume);
    if (length && volume[length - 1] == '\\')
        volume[length - 1] = '\0';
    ScopedHandle device(::CreateFileA(volume, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                      OPEN_EXISTING, 0, NULL));
    return device.IsValid() && ::FlushFileBuffers(device);
}
