// The test program's operator new: the system's allocation, or a failure when a test armed one.
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool gFailNext = false;

}  // namespace

namespace hq::test {

void FailNextAllocation() {
    gFailNext = true;
}

}  // namespace hq::test

void* operator new(std::size_t size) {
    if (gFailNext) {
        gFailNext = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
