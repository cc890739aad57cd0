#include "weston.h"

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace {

constexpr auto readyTimeout = std::chrono::seconds(30);
constexpr auto socketName = "grainbox-test";

void silence() {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
}

Screenshot readPng(const std::filesystem::path& file) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    Screenshot shot;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return shot;
    }
    image.format = PNG_FORMAT_RGB;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) == 0) {
        return {};
    }
    return shot;
}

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
    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("WAYLAND_DISPLAY", socketName, 1);
    pid = spawn(
        {"weston", "--backend=headless-backend.so", "--use-pixman",
         "--width=" + std::to_string(output.width), "--height=" + std::to_string(output.height),
         "--scale=" + std::to_string(output.scale), std::string("--socket=") + socketName,
         "--idle-time=" + std::to_string(output.idleSeconds), "--config=" + config, "--debug"},
        silence);
    // Weston makes the socket's lock file first and the socket once it listens; the desktop
    // shell, which maps windows, starts right after.
    const std::filesystem::path socket = runtimeFolder + "/" + socketName;
    const auto deadline = std::chrono::steady_clock::now() + readyTimeout;
    while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!std::filesystem::exists(socket)) {
        stopProcess(pid);
        std::filesystem::remove_all(runtimeFolder);
        throw std::runtime_error("weston did not start");
    }
}

Weston::~Weston() {
    stopProcess(pid);
    std::filesystem::remove_all(runtimeFolder);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
}

Screenshot Weston::grab() {
    const std::filesystem::path folder = runtimeFolder + "/shots";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const pid_t shooter = spawn({"weston-screenshooter"}, [&] {
        silence();
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
    });
    int status = 0;
    waitpid(shooter, &status, 0);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        return readPng(entry.path());
    }
    return {};
}
