# Shared by the build scripts: compiler cache, parallelism and the configure/build steps.
here=${here:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
# The base directory makes a fresh clone in another folder hit the same cache entries.
export CCACHE_BASEDIR="$here"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/cantora-ccache}"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
CANTORA_JOBS=${CANTORA_JOBS:-$(nproc)}

cantora_configure() {
  local dir=$1; shift
  cmake -S "$here" -B "$here/$dir" -G Ninja -Wno-dev "$@" >/dev/null
}

cantora_build() {
  local dir=$1; shift
  cmake --build "$here/$dir" -j "$CANTORA_JOBS" "$@"
}
