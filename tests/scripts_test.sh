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

# Every npm package that the lockfile pins is one that the browser driver or what it imports
# uses, so that nothing is fetched and kept up to date for nothing.
dependencies=$(sed -n '/"dependencies"/,/}/s/^ *"\([^"]*\)": "[^"]*",\{0,1\}$/\1/p' \
    tests/e2e/package.json)
for dependency in $dependencies; do
    if ! grep -q "from '$dependency'" tests/e2e/*.mjs packaging/web/*.mjs; then
        echo "FAILED: tests/e2e/package.json depends on $dependency, which no script imports"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$((failures > 0))"
