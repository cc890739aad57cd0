# What the project's scripts share, sourced by each of them from the top of the repository:
#
#   . tools/common.sh
#
# fail MESSAGE         prints "SCRIPT: MESSAGE" on standard error and ends the script with 1
# as_root COMMAND...   runs the command as root: itself when root, else through sudo
# install_missing [--no-recommends] PACKAGE...
#                      installs, with apt-get, those of the Debian packages that are not
#                      installed yet (with --no-recommends, not what they recommend); touches
#                      apt not at all when all of them are
# install_build_depends [PROFILE]
#                      installs what the Build-Depends of packaging/debian/control name that is
#                      not installed yet, with the build profile given (nocheck: without what
#                      only the tests need); touches apt not at all when nothing is missing
# apt_quietly ARGUMENTS...
#                      apt-get ARGUMENTS as root, without questions, its output shown only when
#                      it fails
# stage NAME COMMAND...
#                      runs a stage of a test command between two lines that name it, the
#                      second with the seconds it took, and returns the command's status
# in_git_checkout      succeeds where the current folder is the top of a git checkout
# release_files        prints the release's files, each ended by a NUL, in byte order: in a git
#                      checkout the files git tracks, but those deleted in the working tree;
#                      outside git (a release tarball unpacked, say) every file of the tree
#                      but those that the tree's .gitignore files ignore, which are what builds
#                      and tests put beside the release (git applies those rules, with a
#                      throw-away repository of its own)
# copy_release_files FOLDER
#                      copies the release's files, as the working tree has them, into the
#                      folder given, made with its parents where they are not there
# copy_release FOLDER  makes a fresh copy of the release in the folder given, which must not
#                      exist yet: in a git checkout a clone of the last commit, else a copy of
#                      the release's files
# release_source       prints what copy_release copies: the last commit's hash in a git
#                      checkout, else source_state's line for the release's files
# release_epoch        prints SOURCE_DATE_EPOCH for a build of the release, the time that
#                      every built file is given: the one set in the environment, else the last
#                      commit's in a git checkout of the project, else the time of the newest
#                      entry of packaging/changelog
# run_test_programs SECONDS COMMAND... -- PROGRAM...
#                      runs each test program once with the command before it (a runner such
#                      as packaging/web/node-run or wine), all of its tests in one process, each
#                      within the seconds given; fails when one fails, or when none is given
# stop_process_tree PID
#                      ends the process and everything it started, where they still run
# build_jobs           prints how many jobs a build runs side by side: CMAKE_BUILD_PARALLEL_LEVEL,
#                      else one for each processor this process may run on
# source_state         prints what a build is built from: in a git checkout the last commit's
#                      hash, followed by " with changes" when git sees changes to the tracked
#                      files; outside git "files " and the SHA-256 of the release's files,
#                      their names, contents and modes
#
# It also defines the package lists, one for each purpose (tools/packages.sh).

. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

install_missing() {
    local package missing=() options=()
    if [ "${1-}" = --no-recommends ]; then
        options=(--no-install-recommends)
        shift
    fi
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing ${missing[*]}"
    as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${options[@]}" "${missing[@]}"
}

install_build_depends() {
    local profile=()
    [ $# -eq 0 ] || profile=(-P "$1")
    install_missing dpkg-dev  # dpkg-checkbuilddeps
    dpkg-checkbuilddeps "${profile[@]}" packaging/debian/control 2>/dev/null && return
    echo "Installing the Build-Depends of packaging/debian/control${1:+ (build profile $1)}"
    as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq "${profile[@]}" ./packaging
}

apt_quietly() {
    local output
    if ! output=$(as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" 2>&1); then
        echo "$output" >&2
        return 1
    fi
}

# Its locals have names of their own: bash lets the command see them, and a command's own
# variables called name or start would be hidden. The command runs in this shell, so that a
# function can set variables for later stages. Under set -e a failed command ends the script
# at once, as it would outside a stage; where errexit is off or ignored (in an if, or before
# && or ||), the stage says that it failed and returns the command's status.
stage() {
    local stage_name=$1 stage_start=$SECONDS stage_status
    shift
    echo "== $stage_name"
    "$@"
    stage_status=$?
    if [ "$stage_status" -ne 0 ]; then
        echo "== $stage_name: failed with status $stage_status after $((SECONDS - stage_start)) s"
        return "$stage_status"
    fi
    echo "== $stage_name: $((SECONDS - stage_start)) s"
}

in_git_checkout() {
    [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]
}

# Only the tree's .gitignore files count, never the user's own ignore rules, which
# --exclude-standard would add.
release_files() {
    if in_git_checkout; then
        git ls-files -z
    else
        local scratch status=0
        scratch=$(mktemp -d)
        git init -q "$scratch"
        GIT_DIR=$scratch/.git GIT_WORK_TREE=$PWD \
            git ls-files -z --others --exclude-per-directory=.gitignore || status=$?
        rm -rf "$scratch"
        return "$status"
    fi | while IFS= read -r -d '' file; do
        if [ -f "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | LC_ALL=C sort -z
}

copy_release_files() {
    mkdir -p "$1"
    release_files | xargs -0 -r cp -P --parents -t "$1" --
}

copy_release() {
    if in_git_checkout; then
        git clone -q --no-hardlinks "$PWD" "$1"
    else
        copy_release_files "$1"
    fi
}

release_source() {
    if in_git_checkout; then
        git rev-parse HEAD
    else
        source_state
    fi
}

release_epoch() {
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH"
    elif in_git_checkout; then
        git log -1 --format=%ct
    else
        dpkg-parsechangelog -l packaging/changelog -S Timestamp
    fi
}

# Where each test is a process of its own, as ctest starts them, a runner's start (node compiling
# the module, Wine starting a program) costs more than most tests.
run_test_programs() {
    local seconds=$1 runner=() program failed=""
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        runner+=("$1")
        shift
    done
    shift
    if [ $# -eq 0 ] || [ ! -e "$1" ]; then
        echo "no test programs" >&2
        return 1
    fi
    for program in "$@"; do
        echo "== $(basename "$program")"
        timeout "$seconds" "${runner[@]}" "$program" --gtest_brief=1 ||
            failed+=" $(basename "$program")"
    done
    [ -z "$failed" ] || { echo "failed:$failed" >&2; return 1; }
}

stop_process_tree() {
    local pids=("$1") index=0 child
    while [ "$index" -lt "${#pids[@]}" ]; do
        for child in $(pgrep -P "${pids[index]}"); do
            pids+=("$child")
        done
        index=$((index + 1))
    done
    kill "${pids[@]}" 2>/dev/null || true
}

build_jobs() {
    echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# Outside git the digest is of the files as the orig tarball holds them: names in order, and
# modes with the umask's bits made the same.
source_state() {
    if ! in_git_checkout; then
        local digest
        digest=$(
            set -o pipefail
            release_files |
                tar --create --format=gnu --mtime=@0 --owner=0 --group=0 --numeric-owner \
                    --mode='go=u,go-w' --no-recursion --null --files-from=- | sha256sum
        ) || return
        echo "files ${digest%% *}"
        return
    fi
    if git diff --quiet HEAD --; then
        git rev-parse HEAD
    else
        echo "$(git rev-parse HEAD) with changes"
    fi
}
