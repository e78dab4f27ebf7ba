/*
 * Wraps process-wide POSIX facilities: the dynamic linker's module list is walked to count or pin
 * libraries, and stderr is swapped out and back. Both walks visit modules in the same order, so an
 * earlier count can serve as the skip of a later pin.
 */
#include "platform/posix/process_posix.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace {

struct PinPass {
    int skip;
    int seen;
};

int PinModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* pass = static_cast<PinPass*>(data);
    // With skip 2, the modules numbered 0 and 1 are passed over and the third is the first pinned.
    if (pass->seen++ < pass->skip) {
        return 0;
    }
    // The main program is listed with an empty name.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        // Only takes another reference on a library that is loaded already.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    // A nonzero result would end the walk early.
    return 0;
}

int CountModule(dl_phdr_info*, std::size_t, void* data) {
    ++*static_cast<int*>(data);
    return 0;
}

} // namespace

int CountLoadedLibraries() {
    int count = 0;
    dl_iterate_phdr(CountModule, &count);
    return count;
}

void PinLoadedLibraries(int skip) {
    PinPass pass{skip, 0};
    dl_iterate_phdr(PinModule, &pass);
}

void SetProcessEnvironment(const char* name, const char* value) {
    setenv(name, value, 1);
}

int SilenceStderr() {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) {
        return -1;
    }
    const int saved = dup(STDERR_FILENO);
    // Without a saved copy stderr could not be put back, so it is left alone.
    if (saved >= 0) {
        dup2(null, STDERR_FILENO);
    }
    close(null);
    return saved;
}

void RestoreStderr(int saved) {
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}
