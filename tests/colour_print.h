#pragma once
// Colours in test messages as three numbers, not as the characters their bytes would be.

#include <ostream>

#include "render/pixel_buffer.h"

inline std::ostream& operator<<(std::ostream& out, const Colour& colour) {
    return out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue}
               << ")";
}
