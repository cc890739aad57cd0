#pragma once
// Where in the default MT19937 stream a row's draws throw outputs away: rare (about one row
// in 79,000), and the path the vector draws leave for the one-by-one draws.

#include <random>
#include <vector>

// std::mt19937 counting the words it gives.
struct CountingMt19937 {
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() {
        ++taken;
        return generator();
    }
    std::mt19937 generator;
    long taken = 0;
};

// Ten words of the default stream at which a row starting there throws an output away,
// found by scanning the stream when first asked for, so that they follow the generator and
// the row width.
const std::vector<long>& rowsWithRejections();
// The first word at or after `word` at which a row starting there throws an output away,
// found by scanning the stream as far as that.
long rowWithRejectionFrom(long word);
