# The Debian packages each purpose needs, one list a purpose, sourced through tools/common.sh.
# A script installs the lists of what it does with install_missing. What the program's build
# and its unit and end-to-end tests need is no list here but the Build-Depends of
# packaging/debian/control, which install_build_depends installs.

# Running the program on any machine: Mesa's software drivers.
run_packages=(libgl1-mesa-dri)
# The format check of the test build: the one clang-format that Debian 12 and 13 both have.
format_packages=(clang-format-19)
# The checks of the Debian packages, the autopkgtest's and the metainfo's included.
deb_check_packages=(lintian man-db binutils desktop-file-utils file devscripts appstream
    python3-xlib xauth xvfb)
# GLFW's other builds: 3.4 built from source; the Wayland compositors with their session.
wayland_packages=(dpkg-dev pkg-config libwayland-dev libxkbcommon-dev libxcursor-dev
    libxinerama-dev libxi-dev weston mutter dbus-daemon pipewire wireplumber
    gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
    python3-gi gir1.2-glib-2.0)
# The Windows build, and its tests under Wine.
windows_packages=(cmake make dpkg-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    librsvg2-bin icoutils zip nsis)
windows_test_packages=(wine wine64 icoutils unzip binutils-mingw-w64-x86-64)
# The web build, and its tests under node and in the browsers.
web_packages=(cmake make dpkg-dev emscripten binaryen zip librsvg2-bin pngquant)
# The browser driver's npm packages come over HTTPS, which needs the certificates.
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb unzip nodejs ca-certificates)
# The release's files outside git, which git finds by the tree's .gitignore files.
source_packages=(git)
# The comparison of two builds of the release's artefacts, and the report of a difference,
# installed only when there is one (with what it recommends, it is some 300 packages).
reproducible_packages=(git)
difference_report_packages=(diffoscope-minimal)
# The build of the source package in a clean chroot.
chroot_packages=(mmdebstrap)
# The ARM cross-build and its emulator.
arm64_packages=(cmake make g++-aarch64-linux-gnu qemu-user-static mmdebstrap)
# The simulation and the rendering with their unit tests, built again with materials added.
materials_packages=(git python3)
