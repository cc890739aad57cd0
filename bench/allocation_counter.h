#pragma once
// Counts every heap allocation made through operator new in this program.

long heapAllocationCount();
