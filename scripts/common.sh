# SPDX-License-Identifier: MIT
# Shared by the start and test scripts: installs what is missing and builds.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build="$top/build"

# The packages listed in a file (scripts/packages unless another is given) that are not installed.
install_missing_packages() {
    local list=${1:-$here/packages}
    local missing=()
    local package
    while read -r package; do
        case "$package" in '' | '#'*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done <"$list"
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # What apt and dpkg say goes to a log, shown only when they fail.
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/project1-install.XXXXXX")
    if ! { "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
            --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "Installing failed; what apt said is in $log"
        return 1
    fi
    rm -f "$log"
}

# Configures (the default preset) and builds build/, with any further arguments for the build
# (such as --target);
# with QUIET_BUILD set, the build's output goes to build/build.log and is shown only on failure.
build_project() {
    (cd "$top" && cmake --preset default >/dev/null) || return 1
    if [ -z "${QUIET_BUILD:-}" ]; then
        cmake --build "$build" "$@"
    elif ! cmake --build "$build" "$@" >"$build/build.log" 2>&1; then
        tail -n 40 "$build/build.log"
        echo "The build failed; its whole output is in $build/build.log"
        return 1
    fi
}

# Copies the tree as it is now, committed or not, to a folder (made if need be), without what git
# ignores (the build folders); outside a git checkout, all of it but the build folders.
copy_tree() { # DESTINATION
    mkdir -p "$1"
    if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$top" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
            tar --null -T - -cf -) | tar -C "$1" -xf -
    else
        tar -C "$top" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$1" -xf -
    fi
    # The modes as the repository keeps them, whatever the umask was when the checkout or the copy
    # was made: a source package made from the copy is then the same from any checkout.
    chmod -R u+rwX,go=rX "$1"
}
