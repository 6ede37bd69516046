#!/usr/bin/env bash
# tools/setup-deps.sh as an operator without root meets it: the package check, id, sudo and
# apt-get are stand-ins on a PATH that holds nothing else, so each row says which packages
# are missing, who runs the script and what sudo does, and the test sees what the script
# said, what it ran and how it ended.
#   setup_deps_test.sh SETUP-SCRIPT
set -uo pipefail
script=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# The stand-ins: dpkg-query answers "installed" for every package but those in $MISSING
# (and pipewire-pulse); id -u answers $UID_IS; sudo, when a row has one, refuses or runs
# its command; apt-get notes each call in $tmp/ran. node and npm are there unless missing.
stubs()
{
    local dir=$1 sudo=$2 missing=$3
    rm -rf "$dir" && mkdir -p "$dir"
    ln -s "$(command -v grep)" "$dir/grep"
    cat >"$dir/dpkg-query" <<'STUB'
#!/bin/bash
p=${!#}
case " $MISSING pipewire-pulse " in *" $p "*) exit 1 ;; esac
printf 'install ok installed'
STUB
    printf '#!/bin/bash\necho "$UID_IS"\n' >"$dir/id"
    printf '#!/bin/bash\necho "apt-get $*" >>"%s/ran"\n' "$tmp" >"$dir/apt-get"
    case " $missing " in *" nodejs "*) ;; *) printf '#!/bin/bash\n' >"$dir/node" ;; esac
    case " $missing " in *" npm "*) ;; *) printf '#!/bin/bash\n' >"$dir/npm" ;; esac
    case $sudo in
        refuses) printf '#!/bin/bash\necho "sudo: you are not in the sudoers file" >&2\nexit 1\n' >"$dir/sudo" ;;
        runs) printf '#!/bin/bash\necho "sudo $*" >>"%s/ran"\n' "$tmp" >"$dir/sudo" ;;
    esac
    chmod +x "$dir"/*
}

check()
{
    local name=$1 what=$2 uid=$3 sudo=$4 missing=$5 status=$6 ran=$7
    shift 7
    stubs "$tmp/bin" "$sudo" "$missing"
    rm -f "$tmp/ran"
    local out code
    out=$(cd "$tmp" && env -i PATH="$tmp/bin" MISSING="$missing" UID_IS="$uid" "$BASH" "$script" $what 2>&1)
    code=$?
    local said_ran
    said_ran=$(cat "$tmp/ran" 2>/dev/null | tr '\n' ';')
    local bad=()
    if [ "$status" = 0 ]; then [ "$code" -eq 0 ] || bad+=("ended $code, not 0"); else [ "$code" -ne 0 ] || bad+=("ended 0"); fi
    [[ "$said_ran" == $ran ]] || bad+=("ran '$said_ran', not '$ran'")
    local text
    for text in "$@"; do
        grep -qF -- "$text" <<<"$out" || bad+=("did not say '$text'")
    done
    if [ ${#bad[@]} -gt 0 ]; then
        failures=$((failures + 1))
        printf 'FAILED %s: %s\n--- it said ---\n%s\n---\n' "$name" "$(IFS=';'; echo "${bad[*]}")" "$out"
    else
        echo "ok $name"
    fi
}

#     name                                   mode    uid  sudo     missing                         status ran          says
check "a logger package, no root, no sudo"   logger  1000 none     "qt6-base-dev libgtest-dev"     1      "" \
      "qt6-base-dev" "su -c 'apt-get update && apt-get install -y -q --no-install-recommends qt6-base-dev'" \
      "there is no sudo here"
check "a logger package, sudo refuses"       logger  1000 refuses  "libpulse-dev"                  1      "" \
      "libpulse-dev" "su -c 'apt-get update && apt-get install -y -q --no-install-recommends libpulse-dev'" \
      "apt-get through sudo failed"
check "only test packages, ./run's setup"    logger  1000 none     "libgtest-dev xvfb direwolf nodejs npm" 0 ""
check "test packages, ./test's setup, root"  ""      0    none     "libgtest-dev xvfb nodejs"      0      \
      "apt-get update -q;apt-get install -y -q --no-install-recommends libgtest-dev xvfb nodejs;"
check "a package, no root, sudo runs"        ""      1000 runs     "xdotool"                       0      \
      "sudo apt-get update -q;sudo *apt-get install -y -q --no-install-recommends xdotool;"
[ "$failures" -eq 0 ]
