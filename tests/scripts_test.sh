#!/usr/bin/env bash
# The helpers that the project's scripts share (tools/common.sh), run as the scripts run them.
#
#   tests/scripts_test.sh SOURCE-DIR
set -uo pipefail
cd "$1"
failures=0

# Runs the bash snippet with tools/common.sh sourced and checks what it prints last.
expect_last_line() {
    local what=$1 expected=$2 snippet=$3 last
    last=$(bash -c ". tools/common.sh; $snippet" 2>&1 | tail -n 1)
    if [ "$last" != "$expected" ]; then
        echo "FAILED: $what: the last line is \"$last\", not \"$expected\""
        failures=$((failures + 1))
    fi
}

expect_last_line "a failed stage in an if" "failed" \
    'if stage "x" false; then echo passed; else echo failed; fi'
expect_last_line "a failed stage before &&" "status 3" \
    'stage "x" bash -c "exit 3" && echo passed || echo "status $?"'
expect_last_line "a failed stage without set -e" "status 1" \
    'set +e; stage "x" false; echo "status $?"'
expect_last_line "a failed stage under set -e ends the script" "status 1" \
    'bash -c ". tools/common.sh; set -e; stage x false; echo went on"; echo "status $?"'
expect_last_line "a stage that passes" "passed" 'stage "x" true && echo passed'
expect_last_line "a stage's function sets variables for later" "set" \
    'f() { value=set; }; stage "x" f; echo "$value"'

expect_last_line "test programs of which one fails" "failed" \
    'run_test_programs 10 env -- /bin/true /bin/false >/dev/null 2>&1 && echo passed || echo failed'
expect_last_line "no test programs" "failed" \
    'run_test_programs 10 env -- /nowhere/*_tests >/dev/null 2>&1 && echo passed || echo failed'
expect_last_line "test programs that pass" "passed" \
    'run_test_programs 10 env -- /bin/true /bin/true >/dev/null && echo passed || echo failed'

# The release's files, in a tree outside git and in a git checkout, beside what builds and
# tests leave there: each under a rule of the project's own .gitignore.
trees=$(mktemp -d)
trap 'rm -rf "$trees"' EXIT
make_tree() {
    local tree=$1 file
    for file in README.md tools/run "tests/e2e/a test.mjs" packaging/debian/control \
        tests/e2e/node_modules/pkg/some.js build/CMakeCache.txt build-test/tests/x_tests \
        debian/control tools/__pycache__/run.cpython-311.pyc shot.ppm grainbox_0.1.0_amd64.deb; do
        mkdir -p "$(dirname "$tree/$file")"
        echo "$file" >"$tree/$file"
    done
    chmod +x "$tree/tools/run"
    cp .gitignore "$tree/.gitignore"
}
released=".gitignore|README.md|packaging/debian/control|tests/e2e/a test.mjs|tools/run|"
listed="release_files | tr '\\0' '|'; echo"

outside=$trees/outside
make_tree "$outside"
expect_last_line "the release's files outside git" "$released" "cd '$outside' && $listed"
expect_last_line "the copy of the release outside git holds its files alone" "$released" \
    "cd '$outside' && copy_release '$trees/copy' && cd '$trees/copy' && $listed"
expect_last_line "the copy of the release outside git has its source" "same" \
    "cd '$outside' && [ \"\$(release_source)\" = \"\$(cd '$trees/copy' && release_source)\" ] &&
        echo same"
expect_last_line "the source state outside git names the release's files" "files" \
    "cd '$outside' && source_state | cut -d' ' -f1"
expect_last_line "a file beside the release leaves the source state as it was" "same" \
    "cd '$outside' && before=\$(source_state) && echo new >tests/e2e/node_modules/pkg/new.js &&
        [ \"\$(source_state)\" = \"\$before\" ] && echo same"
expect_last_line "an edit to a release file changes the source state" "changed" \
    "cd '$outside' && before=\$(source_state) && echo edit >>README.md &&
        [ \"\$(source_state)\" != \"\$before\" ] && echo changed"

checkout=$trees/checkout
make_tree "$checkout"
(
    cd "$checkout" && git init -q && git add .gitignore README.md tools/run "tests/e2e/a test.mjs" \
        packaging/debian/control &&
        git -c user.name=test -c user.email=test@example.com commit -q -m test
) || { echo "FAILED: no git checkout to test in"; failures=$((failures + 1)); }
echo untracked >"$checkout/notes.txt"
rm "$checkout/tools/run"
expect_last_line "the release's files in a git checkout: those tracked that are there" \
    "${released%tools/run|}" "cd '$checkout' && $listed"

# Every npm package that the lockfile pins is one that the browser driver or what it imports
# uses, so that nothing is fetched and kept up to date for nothing.
dependencies=$(sed -n '/"dependencies"/,/}/s/^ *"\([^"]*\)": "[^"]*",\{0,1\}$/\1/p' \
    tests/e2e/package.json)
for dependency in $dependencies; do
    if ! grep -qE "from '$dependency'|import\('$dependency'\)" tests/e2e/*.mjs packaging/web/*.mjs; then
        echo "FAILED: tests/e2e/package.json depends on $dependency, which no script imports"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$((failures > 0))"
