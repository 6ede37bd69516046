#!/usr/bin/env bash
# ./run in a tree of its own, with tools/build.sh as it is and stand-ins for the package
# setup and for cmake: the stand-in cmake notes each configure and build, and a build
# leaves in its folder a program that says which build it is, where it was started and
# with what. Each row says what BREVANT_BUILD_DIR is and which build folders were there
# before, and the test sees what was configured and built and which program ./run started.
#   run_script_test.sh RUN-SCRIPT BUILD-SCRIPT
set -uo pipefail
run=$(realpath "$1")
build_script=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# The program a build leaves in FOLDER/app.
program()
{
    mkdir -p "$1/app"
    printf '#!/bin/bash\necho "started %s in $PWD with $*"\n' "$1" >"$1/app/brevant"
    chmod +x "$1/app/brevant"
}

# A fresh tree: ./run, tools/build.sh and a package setup that finds nothing missing; cmake
# on the PATH ahead of any real one.
tree()
{
    rm -rf "$tmp/tree" "$tmp/bin" "$tmp/work" "$tmp/ran"
    mkdir -p "$tmp/tree/tools" "$tmp/bin"
    cp "$run" "$tmp/tree/run"
    cp "$build_script" "$tmp/tree/tools/build.sh"
    printf '#!/bin/bash\n' >"$tmp/tree/tools/setup-deps.sh"
    cat >"$tmp/bin/cmake" <<STUB
#!/bin/bash
$(declare -f program)
if [ "\$1" = --build ]; then
  echo "build \$2" >>"$tmp/ran"
  program "\$2"
  exit 0
fi
while [ \$# -gt 0 ]; do
  case \$1 in
    -B) folder=\$2; shift ;;
    -DBREVANT_BUILD_TESTS=*) settings=" \$1" ;;
  esac
  shift
done
echo "configure \$folder\${settings:-}" >>"$tmp/ran"
mkdir -p "\$folder" && touch "\$folder/build.ninja" "\$folder/CMakeCache.txt"
STUB
    chmod +x "$tmp/tree/run" "$tmp/tree/tools/"*.sh "$tmp/bin/cmake"
}

check()
{
    local name=$1 dir=$2 before=$3 ran=$4 started=$5
    tree
    local folder
    for folder in $before; do
        program "$tmp/tree/$folder"
        touch "$tmp/tree/$folder/build.ninja" "$tmp/tree/$folder/CMakeCache.txt"
    done
    local out code
    out=$(env -u BREVANT_BUILD_DIR ${dir:+BREVANT_BUILD_DIR="$dir"} BREVANT_WORKDIR="$tmp/work" BREVANT_JOBS=1 \
              PATH="$tmp/bin:$PATH" "$tmp/tree/run" --a-setting 2>&1)
    code=$?
    local said_ran want_ran want_started
    said_ran=$(tr '\n' ';' 2>/dev/null <"$tmp/ran")
    want_ran=${ran//@/$tmp/tree}
    want_started="started ${started//@/$tmp/tree} in $tmp/work with --a-setting"
    local bad=()
    [ "$code" -eq 0 ] || bad+=("ended $code, not 0")
    [ "$said_ran" = "$want_ran" ] || bad+=("ran '$said_ran', not '$want_ran'")
    [ "$out" = "$want_started" ] || bad+=("did not say '$want_started'")
    if [ ${#bad[@]} -gt 0 ]; then
        failures=$((failures + 1))
        printf 'FAILED %s: %s\n--- it said ---\n%s\n---\n' "$name" "$(IFS=';'; echo "${bad[*]}")" "$out"
    else
        echo "ok $name"
    fi
}

# In the rows @ is the tree.
#     name                                      BREVANT_BUILD_DIR  folders before       ran                                                   started
check "no build yet"                            ""                 ""                   "configure @/build -DBREVANT_BUILD_TESTS=OFF;build @/build;" @/build
check "a build folder of its own beside build/" build-mine         "build"              "configure @/build-mine -DBREVANT_BUILD_TESTS=OFF;build @/build-mine;" @/build-mine
check "a build folder ./test configured"        build-asan         "build-asan"         "build @/build-asan;" @/build-asan
[ "$failures" -eq 0 ]
