#pragma once
// Where in the default MT19937 stream row draws throw outputs away.

#include <array>

// Rows of the default stream that start at these words throw an output away, at draws from
// 15 to 441, most of them in rows that run across two blocks of 624 words. Found by scanning
// the stream for words whose low product word falls below the threshold at some draw.
inline constexpr std::array<long, 10> rowsWithRejections = {
    4897, 94853, 142661, 158340, 866893, 1421210, 1909442, 3526525, 3526770, 3526945};
