/*
 * Takes the place of two XRandR functions: while noOutputs is set a static empty record is handed
 * out and counted, otherwise the call goes on to the next definition that dlsym finds.
 */
#include "no_outputs.h"

#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

namespace {

XRRScreenResources resourcesWithNoOutputs = {};

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" XRRScreenResources* XRRGetScreenResourcesCurrent(Display* display, Window window) {
    if (noOutputs) {
        ++resourcesNotFreed;
        return &resourcesWithNoOutputs;
    }
    static const auto library =
        next<XRRScreenResources* (*)(Display*, Window)>("XRRGetScreenResourcesCurrent");
    return library(display, window);
}

extern "C" void XRRFreeScreenResources(XRRScreenResources* resources) {
    // Told by address, not by noOutputs, so a record still returns correctly after the flag
    // changes.
    if (resources == &resourcesWithNoOutputs) {
        --resourcesNotFreed;
        return;
    }
    static const auto library = next<void (*)(XRRScreenResources*)>("XRRFreeScreenResources");
    library(resources);
}
