#pragma once

#include <cstddef>

// How many times operator new has run in this test program. The counting
// replacement of the global operators lives in allocation_count.cpp, apart
// from the tests, so that no compiler sees the replaced new and delete
// inlined together with the library's containers.
size_t AllocationCount();
