#include "tests/support/alloc_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__GLIBC__)
#include <link.h>
#endif

// Every way of allocating is counted: operator new, and malloc, calloc and
// realloc, which the system's libraries (fonts, GL) use. Under the address
// sanitizer its own allocator takes every call, and its hooks see them all;
// elsewhere on glibc, and on Emscripten's C library, which names its
// allocator the same way, the C allocator is wrapped here.
#if defined(__SANITIZE_ADDRESS__)
#define GYRE_COUNT_BY_SANITIZER_HOOKS 1
// The sanitizer runtime's own interface (sanitizer/allocator_interface.h,
// which GCC does not install).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void* p,
                                                                          std::size_t size),
                                                         void (*onFree)(const volatile void* p));
extern "C" std::size_t __asan_get_alloc_stack(void* addr, void** trace, std::size_t size,
                                              int* threadId);
#elif defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#define GYRE_COUNT_BY_WRAPPING_MALLOC 1
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void __libc_free(void* p);
#endif

namespace {
// Only the thread that started counting counts: a library's worker threads
// (the GL driver's rasterisers) keep their own books.
thread_local bool counting = false;
std::atomic<std::size_t> allocations{0};

// The address ranges of the GL driver's libraries, found when counting
// starts (dl_iterate_phdr allocates nothing).
constexpr int kMaxRanges = 64;
struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};
CodeRange driverRanges[kMaxRanges];
int driverRangeCount = 0;
CodeRange sanitizerRanges[kMaxRanges];
int sanitizerRangeCount = 0;
bool skipDriver = false;

#if defined(__GLIBC__)
bool IsDriverLibrary(const char* name) {
    const char* const kDriver[] = {"/dri/", "libGL", "libgallium", "libLLVM", "libglapi", "libEGL"};
    for (const char* part : kDriver) {
        if (std::strstr(name, part) != nullptr) {
            return true;
        }
    }
    return false;
}

void NoteCode(dl_phdr_info* info, CodeRange* ranges, int* count) {
    for (int i = 0; i < info->dlpi_phnum && *count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
            ranges[(*count)++] = {begin, begin + segment.p_memsz};
        }
    }
}

int NoteLibrary(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name == nullptr) {
        return 0;
    }
    if (IsDriverLibrary(info->dlpi_name)) {
        NoteCode(info, driverRanges, &driverRangeCount);
    } else if (std::strstr(info->dlpi_name, "libasan") != nullptr) {
        NoteCode(info, sanitizerRanges, &sanitizerRangeCount);
    }
    return 0;
}
#endif

bool InRanges(const void* pc, const CodeRange* ranges, int count) {
    const auto at = reinterpret_cast<std::uintptr_t>(pc);
    for (int i = 0; i < count; ++i) {
        if (at >= ranges[i].begin && at < ranges[i].end) {
            return true;
        }
    }
    return false;
}

bool InDriver(const void* pc) {
    return InRanges(pc, driverRanges, driverRangeCount);
}

[[maybe_unused]] bool InSanitizer(const void* pc) {
    return InRanges(pc, sanitizerRanges, sanitizerRangeCount);
}

void Count(const void* caller) {
    if (counting && !(skipDriver && InDriver(caller))) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

#if GYRE_COUNT_BY_SANITIZER_HOOKS
void OnMalloc(const volatile void* p, std::size_t) {
    if (!counting) {
        return;
    }
    // The sanitizer has just recorded who asked; the first frame outside
    // the sanitizer's own library is the caller of malloc.
    void* trace[4] = {};
    int thread = 0;
    const std::size_t frames = __asan_get_alloc_stack(const_cast<void*>(p), trace, 4, &thread);
    const void* caller = nullptr;
    for (std::size_t i = 0; i < frames && caller == nullptr; ++i) {
        if (!InSanitizer(trace[i])) {
            caller = trace[i];
        }
    }
    Count(caller);
}
void OnFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#endif
} // namespace

void StartCountingAllocations(AllocationScope scope) {
    skipDriver = scope == AllocationScope::OutsideGlDriver;
    driverRangeCount = 0;
    sanitizerRangeCount = 0;
#if defined(__GLIBC__)
    if (skipDriver) {
        dl_iterate_phdr(NoteLibrary, nullptr);
    }
#endif
    allocations.store(0);
    counting = true;
}

std::size_t StopCountingAllocations() {
    counting = false;
    return allocations.load();
}

#if GYRE_COUNT_BY_WRAPPING_MALLOC
extern "C" void* malloc(std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) {
    __libc_free(p);
}
#endif

#if !GYRE_COUNT_BY_SANITIZER_HOOKS
namespace {
void* CountedAllocate(std::size_t size) {
#if !GYRE_COUNT_BY_WRAPPING_MALLOC
    Count(__builtin_return_address(0)); // malloc below is not counted on its own here
#endif
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        std::abort(); // no exceptions in this program
    }
    return p;
}
} // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
