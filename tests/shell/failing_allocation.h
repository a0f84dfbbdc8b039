// Makes the calling thread's next allocation through operator new fail with std::bad_alloc, for
// tests of what a failed allocation inside error handling gives.
#pragma once

namespace hq::test {

void FailNextAllocation();

}  // namespace hq::test
