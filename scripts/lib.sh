# Shared by scripts/orv, scripts/test and scripts/fuzz: install missing Debian build packages when
# root, and the job count.
ORV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORV_PACKAGES=(g++ cmake make pkg-config python3 libgnutls28-dev uuid-dev libgtest-dev libgmock-dev libbenchmark-dev openssl)
# The fuzz targets build with clang and its libFuzzer runtime.
ORV_FUZZ_PACKAGES=(clang libclang-rt-dev)
# What scripts/test checks besides the build: the fuzz targets, the format, the tracked files.
ORV_CI_PACKAGES=("${ORV_FUZZ_PACKAGES[@]}" clang-format git)

orv_install_packages() {
  local missing=()
  for package in "${ORV_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "orv: missing build packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "orv: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null >&2 || true
  apt-get install -y -qq "${missing[@]}" </dev/null >&2
}

# How many jobs a build or a test run starts at once: ORV_JOBS, or else every core.
orv_jobs() {
  local jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}
  if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "orv: ORV_JOBS must be a positive whole number, not '$jobs'" >&2
    return 1
  fi
  echo "$jobs"
}
