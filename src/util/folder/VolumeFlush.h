#pragma once
// One flush of the whole volume that holds a folder: every file's cached data and the file
// system's own records reach the disk. Windows lets only an administrator open a volume for
// writing; elsewhere (and under Wine 8, whose volume device refuses the flush) it is false, and
// the caller flushes each file it wrote.
bool FlushVolumeOf(const char* folder);
