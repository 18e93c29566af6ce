// A file's status in plain names: the C library turns st_atime and friends
// into macros, which clash with the runtime's own struct _stat.
#pragma once

namespace lumo {

struct PosixStatus {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned mode = 0; // permission bits plus _S_IFDIR / _S_IFREG
    unsigned links = 0;
    long long size = 0;
    long long accessed = 0;
    long long modified = 0;
    long long changed = 0;
};

bool statusOfPath(const char* path, PosixStatus& out);
bool statusOfDescriptor(int fd, PosixStatus& out);

} // namespace lumo
