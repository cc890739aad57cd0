// Writes the picture of the first frame, scaled by the factor given (1 when none is), to
// standard output as a binary PPM, for the tests that drive the program from a script.

#include <cstdlib>
#include <iostream>

#include "expected_frame.h"

int main(int argc, char** argv) {
    const int factor = argc > 1 ? std::atoi(argv[1]) : 1;
    if (factor < 1) {
        std::cerr << "usage: " << argv[0] << " [FACTOR]\n";
        return 2;
    }
    const Screenshot picture = scaledBy(initialPicture(), factor);
    std::cout << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    std::cout.write(reinterpret_cast<const char*>(picture.rgb.data()),
                    static_cast<std::streamsize>(picture.rgb.size()));
    return std::cout ? 0 : 1;
}
