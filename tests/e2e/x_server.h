#pragma once
// A private Xvfb server at 1920x1080x24 on a free display, stopped when dropped.

#include <sys/types.h>

#include <string>

struct XServer {
    enum class Glx { enabled, disabled };

    explicit XServer(Glx glx = Glx::enabled);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string display;  // such as ":3"
    pid_t pid = -1;
};
