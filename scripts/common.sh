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
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_project() {
    cmake -S "$top" -B "$build" -G Ninja >/dev/null
    cmake --build "$build"
}
