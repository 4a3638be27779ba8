#pragma once

// How the C library's allocator gives memory back to the system.
namespace allocator {

// glibc raises its trim threshold to the size of the largest block freed so far: once a list answer of tens of MB
// has been read, memory freed at the top of the heap is kept, and every reload of the lists leaves the process
// larger. A fixed threshold keeps the heap trimmed. Call once, first thing in main().
void keepHeapTrimmed();

} // namespace allocator
