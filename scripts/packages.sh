# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the build and test scripts; runs apt only when something is missing.
ensure_packages ()
{
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building the plug-in needs: the compiler, CMake and Debian's JUCE (which pulls in its dev libraries).
build_packages=(cmake make g++ pkg-config juce-modules-source)
