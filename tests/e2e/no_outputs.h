#pragma once
// In the harness's own tests: stand-ins for XRandR's screen resources, which while noOutputs
// is set describe a screen without outputs and count the records not freed yet.

inline bool noOutputs = false;
inline int resourcesNotFreed = 0;
