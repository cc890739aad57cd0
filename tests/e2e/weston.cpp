#include "weston.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "wait.h"

namespace {

constexpr auto readyTimeout = 30s;
constexpr auto socketName = "grainbox-test";

}  // namespace

Weston::Weston(WestonOutput output) {
    char folder[] = "/tmp/grainbox-weston-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a runtime folder for weston");
    }
    runtimeFolder = folder;
    // No panel: weston 14's desktop shell often keeps its panel above a full-screen window, over
    // the picture that the output is to show whole.
    const std::string config = runtimeFolder + "/weston.ini";
    std::ofstream(config) << "[shell]\npanel-position=none\n";
    const Environment own = environment();
    pid = spawn(
        {"weston", "--backend=headless-backend.so", "--use-pixman",
         "--width=" + std::to_string(output.width), "--height=" + std::to_string(output.height),
         "--scale=" + std::to_string(output.scale), std::string("--socket=") + socketName,
         "--idle-time=" + std::to_string(output.idleSeconds), "--config=" + config, "--debug"},
        {.silenced = true, .environment = own});
    // Weston makes the socket's lock file first and the socket once it listens; the desktop
    // shell, which maps windows, starts right after.
    const std::filesystem::path socket = runtimeFolder + "/" + socketName;
    if (!waitUntil([&] { return std::filesystem::exists(socket); }, readyTimeout)) {
        stopGroup(pid);
        std::filesystem::remove_all(runtimeFolder);
        throw std::runtime_error("weston did not start");
    }
}

Weston::~Weston() {
    stopGroup(pid);
    std::filesystem::remove_all(runtimeFolder);
}

Environment Weston::environment() const {
    return {{"XDG_RUNTIME_DIR", runtimeFolder},
            {"WAYLAND_DISPLAY", socketName},
            {"DISPLAY", std::nullopt}};
}

Image Weston::grab(std::chrono::milliseconds timeout) {
    const std::filesystem::path folder = runtimeFolder + "/shots";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const Environment own = environment();
    const pid_t shooter =
        spawn({"weston-screenshooter"}, {.silenced = true, .environment = own, .folder = folder});
    awaitProcess(shooter, timeout);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        return readPng(entry.path());
    }
    return {};
}
