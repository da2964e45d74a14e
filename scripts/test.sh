#!/usr/bin/env bash
# Sets up, builds and runs every test stage headless, each timed. Every stage
# runs even when an earlier one failed; only a failed set-up stops the stages
# that need its build. Ends with a table of the stages and the list of those
# that failed, and fails when any did.
#
# Each stage is a script of its own that takes a build folder (where it needs
# one) and ends as scripts/stage-exits.sh says, so one stage can be run alone
# on any build: see the commands in the table at the end.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
scripts=$root/scripts

# A stage script ends with this status when it cannot run on this machine
# (the status of skip in stage-exits.sh).
skip_status=77

built=1
names=() results=() seconds=() commands=()

# stage NAME NEEDS-BUILD COMMAND...: runs one stage and prints how long it
# took, whatever its outcome. NEEDS-BUILD is "build" for the stages that run
# the build of the set-up stage (or the same sources) and "-" for the others.
stage() {
    local name=$1 needs=$2 start=$SECONDS status=0 result
    shift 2
    printf '\n== %s (%s)\n' "$name" "$(date +%T)"
    if [[ $needs == build && $built == 0 ]]; then
        echo "not run: the set-up and build failed, and this stage needs the build"
        result="not run"
    else
        "$@" || status=$?
        case $status in
            0) result=passed ;;
            "$skip_status") result=skipped ;;
            *) result=failed ;;
        esac
    fi
    printf '== %s: %ds, %s\n' "$name" $((SECONDS - start)) "$result"
    names+=("$name")
    results+=("$result")
    seconds+=($((SECONDS - start)))
    commands+=("${*#"$root/"}")
    [[ $result != failed ]]
}

stage set-up - bash "$scripts/setup.sh" --tests || built=0
stage format - bash "$scripts/test-format.sh"
stage ctest build bash "$scripts/test-ctest.sh" "$build"
stage cups build bash "$scripts/test-cups.sh" "$build"
stage debootstrap build bash "$scripts/test-debootstrap.sh" "$build"
stage share build bash "$scripts/test-share.sh" "$build"
stage orca build bash "$scripts/test-orca.sh" "$build"
stage fuzz build bash "$scripts/test-fuzz.sh" "$root/build-fuzz"
stage tidy build bash "$scripts/test-tidy.sh" "$build"
stage sanitizers build bash "$scripts/test-sanitizers.sh" "$root/build-asan"

printf '\n== all stages: %ds\n' "$SECONDS"
failed=() not_run=()
for i in "${!names[@]}"; do
    printf '   %-11s %5ds  %-8s %s\n' "${names[i]}" "${seconds[i]}" "${results[i]}" "${commands[i]}"
    case ${results[i]} in
        failed) failed+=("${names[i]}") ;;
        "not run") not_run+=("${names[i]}") ;;
    esac
done
if ((${#failed[@]} + ${#not_run[@]})); then
    echo "failed stages: ${failed[*]}"
    ((${#not_run[@]} == 0)) || echo "not run, for want of a build (so failed too): ${not_run[*]}"
    exit 1
fi
echo "all stages passed"
