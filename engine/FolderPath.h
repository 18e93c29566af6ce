// Making the output folder before a batch.
#pragma once

// Makes sure the folder exists, creating missing parents from the top down,
// and leaves it as the current directory so that encoders started afterwards
// work there. 0 on success, -1 on failure. A folder right below '/' is
// created whole; a bare name that does not exist fails. On failure the
// current directory stays as it was; folders made on the way remain.
int makeFolderPath(const char* path);
