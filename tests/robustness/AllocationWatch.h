#pragma once
#include <cstddef>

// Watches the heap of this test program: every operator new is counted while a watch is open, so a test
// can tell how much a reader asked for while it read a hostile file.
class TAllocationWatch
{
  public:
    TAllocationWatch();  // starts counting from the bytes live now
    ~TAllocationWatch(); // stops counting

    std::size_t PeakBytes() const;      // the most bytes live at once above the start, since the watch opened
    std::size_t LargestRequest() const; // the largest single request since the watch opened, granted or not
};
