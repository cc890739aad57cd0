# What packaging/build-windows and packaging/build-web share, sourced by each once it has set:
#
#   out               its build folder (build-windows, build-web)
#   prefix            where the libraries are installed
#   toolchain         its CMake toolchain file
#   cross_arguments   the CMake arguments that every build with the toolchain takes
#   jobs              how many jobs a build runs side by side
#
# third_party PACKAGE CMAKE-ARGUMENTS...
#     fetches the Debian source package with apt-get source, through tools/private-apt in
#     $out/apt (apt checks it against the release's signatures), into $out/sources/PACKAGE, and
#     cross-builds it with CMake into the prefix, static, once for each way of building it: a
#     stamp in the prefix holds the flags (CFLAGS and CXXFLAGS), the arguments and the
#     toolchain it was built with, then the source package's name and version. In the
#     arguments, {version} stands for the package's upstream version.

third_party() {
    local package=$1
    shift
    local stamp=$prefix/.built-$package recipe
    recipe="${CFLAGS:-} ${CXXFLAGS:-} $* $(sha256sum "$toolchain" | cut -d' ' -f1)"
    [ -e "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$recipe" ] && return
    local sources=$out/sources/$package
    rm -rf "$sources"
    mkdir -p "$sources"
    (cd "$sources" && "$OLDPWD/tools/private-apt" "$out/apt" -- source -qq "$package" >/dev/null)
    local source
    source=$(find "$sources" -mindepth 1 -maxdepth 1 -type d)
    [ -d "$source" ] || fail "apt-get source $package unpacked nothing"
    local name
    name=$(basename "$source")
    echo "Cross-building $name"
    rm -rf "$out/third-party/$package"
    cmake -S "$source" -B "$out/third-party/$package" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        "${cross_arguments[@]}" "${@//\{version\}/${name##*-}}" >/dev/null
    cmake --build "$out/third-party/$package" -j"$jobs" >/dev/null
    cmake --install "$out/third-party/$package" >/dev/null
    printf '%s\n%s %s\n' "$recipe" "$package" \
        "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)" >"$stamp"
}
