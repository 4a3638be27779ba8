#include "platform/allocator.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace allocator {

void keepHeapTrimmed()
{
#if defined(__GLIBC__)
    // Measured with 10,000 orders and 50,000 transactions loaded, then reloaded twice: 145 MiB, then 147 and 169 MiB
    // with glibc's moving threshold; 146, 146 and 147 MiB with these.
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    mallopt(M_TOP_PAD, 0);
#endif
}

} // namespace allocator
