// Preloaded into a GLFW program, counts its buffer swaps and writes to standard error, once,
// the frames a second over the MEASURE_SECONDS (8 unless set) that follow two seconds of
// warming up.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

struct GLFWwindow;

namespace {

using Clock = std::chrono::steady_clock;
using SwapBuffers = void (*)(GLFWwindow*);

constexpr auto warmUp = std::chrono::seconds(2);

double measureSeconds() {
    const char* value = std::getenv("MEASURE_SECONDS");
    return value != nullptr ? std::atof(value) : 8.0;
}

}  // namespace

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    static const Clock::time_point firstSwap = Clock::now();
    static Clock::time_point start;
    static long swaps = -1;
    static bool reported = false;
    real(window);
    const Clock::time_point now = Clock::now();
    if (reported || now - firstSwap < warmUp) {
        return;
    }
    if (swaps < 0) {
        start = now;
    }
    ++swaps;
    const double seconds = std::chrono::duration<double>(now - start).count();
    if (seconds >= measureSeconds()) {
        std::fprintf(stderr, "frames=%ld seconds=%.3f fps=%.2f\n", swaps, seconds,
                     double(swaps) / seconds);
        reported = true;
    }
}
