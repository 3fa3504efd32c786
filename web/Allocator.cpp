// SPDX-License-Identifier: GPL-3.0-or-later
// The module's heap: blocks in power-of-two sizes, each size with a list of
// the blocks freed, taken again before the memory grows. It stands in for the
// C library's general allocator, which is three times its size gzipped; the
// page downloads the module before any button converts, so on a slow link
// every kilobyte there is a wait. The module's blocks are few and short-lived
// (a handler's texts and numbers), so sizes rounded up to a power of two cost
// little memory and the lists keep it from growing while the page is used.
//
// A block is a header of kAlign bytes holding its size class, then the bytes
// asked for; every block starts on a kAlign boundary. Memory is never given
// back: the heap stays as large as the most it ever held at once.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" unsigned char __heap_base; // the linker's: where the heap starts

namespace {

// The alignment of max_align_t in the wasm32 C ABI (long double).
constexpr std::size_t kAlign = 16;
constexpr unsigned kLeastClass = 5; // 32 bytes: the header and 16 bytes
constexpr unsigned kClasses = 32;
constexpr std::size_t kPage = 65536;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeBlocks[kClasses];
std::uintptr_t heapTop;

// The least class whose blocks hold `size` bytes and the header, or kClasses
// when none does.
unsigned classFor(std::size_t size)
{
    if (size > (std::size_t{1} << (kClasses - 1)) - kAlign)
        return kClasses;
    unsigned sizeClass = kLeastClass;
    while ((std::size_t{1} << sizeClass) < size + kAlign)
        ++sizeClass;
    return sizeClass;
}

// Room for a block of class `sizeClass` at the top of the heap, the memory
// grown as needed; its address, or 0 when the memory cannot grow.
std::uintptr_t carve(unsigned sizeClass)
{
    if (heapTop == 0)
        heapTop = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kAlign - 1) & ~(kAlign - 1);
    const std::uintptr_t block = heapTop;
    const std::uintptr_t end = block + (std::uintptr_t{1} << sizeClass);
    if (end < block)
        return 0;
    const std::uintptr_t limit = __builtin_wasm_memory_size(0) * kPage;
    if (end > limit) {
        const std::size_t pages = (end - limit + kPage - 1) / kPage;
        if (__builtin_wasm_memory_grow(0, pages) == static_cast<std::size_t>(-1))
            return 0;
    }
    heapTop = end;
    return block;
}

unsigned& classOf(void* pointer)
{
    return *reinterpret_cast<unsigned*>(static_cast<unsigned char*>(pointer) - kAlign);
}

std::size_t capacityOf(void* pointer)
{
    return (std::size_t{1} << classOf(pointer)) - kAlign;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    const unsigned sizeClass = classFor(size);
    if (sizeClass == kClasses)
        return nullptr;
    std::uintptr_t block = 0;
    if (FreeBlock* reused = freeBlocks[sizeClass]) {
        freeBlocks[sizeClass] = reused->next;
        block = reinterpret_cast<std::uintptr_t>(reused);
    } else {
        block = carve(sizeClass);
        if (block == 0)
            return nullptr;
    }
    *reinterpret_cast<unsigned*>(block) = sizeClass;
    return reinterpret_cast<void*>(block + kAlign);
}

void free(void* pointer)
{
    if (pointer == nullptr)
        return;
    const unsigned sizeClass = classOf(pointer);
    auto* block = reinterpret_cast<FreeBlock*>(static_cast<unsigned char*>(pointer) - kAlign);
    block->next = freeBlocks[sizeClass];
    freeBlocks[sizeClass] = block;
}

void* calloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > static_cast<std::size_t>(-1) / size)
        return nullptr;
    void* pointer = malloc(count * size);
    if (pointer != nullptr)
        std::memset(pointer, 0, count * size);
    return pointer;
}

void* realloc(void* pointer, std::size_t size)
{
    if (pointer == nullptr)
        return malloc(size);
    if (size <= capacityOf(pointer))
        return pointer;
    void* moved = malloc(size);
    if (moved != nullptr) {
        std::memcpy(moved, pointer, capacityOf(pointer));
        free(pointer);
    }
    return moved;
}

// Alignments up to kAlign come with every block; the module asks no more.
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    if (alignment > kAlign || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* pointer = malloc(size);
    if (pointer == nullptr)
        return ENOMEM;
    *out = pointer;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    if (alignment > kAlign || (alignment & (alignment - 1)) != 0)
        return nullptr;
    return malloc(size);
}

std::size_t malloc_usable_size(void* pointer)
{
    return pointer == nullptr ? 0 : capacityOf(pointer);
}

// The names the C library calls its own allocator by.
void* __libc_malloc(std::size_t size) { return malloc(size); }
void __libc_free(void* pointer) { free(pointer); }
void* __libc_calloc(std::size_t count, std::size_t size) { return calloc(count, size); }

} // extern "C"
