// The runtime's _stat and _fstat. Kept apart from <sys/stat.h>, whose macros
// would rename the fields of struct _stat.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PosixStatus.h"

#include <cstring>

namespace {

int fill(bool ok, const lumo::PosixStatus& in, struct _stat* out)
{
    if (!ok || !out)
        return -1;
    std::memset(out, 0, sizeof *out);
    out->st_dev = static_cast<unsigned int>(in.device);
    out->st_ino = static_cast<unsigned short>(in.inode);
    out->st_mode = static_cast<unsigned short>(in.mode);
    out->st_nlink = static_cast<short>(in.links);
    out->st_size = in.size;
    out->st_atime = in.accessed;
    out->st_mtime = in.modified;
    out->st_ctime = in.changed;
    return 0;
}

} // namespace

int _stat(const char* path, struct _stat* info)
{
    lumo::PosixStatus status;
    return fill(path && lumo::statusOfPath(path, status), status, info);
}

int _fstat(int fd, struct _stat* info)
{
    lumo::PosixStatus status;
    return fill(lumo::statusOfDescriptor(fd, status), status, info);
}
