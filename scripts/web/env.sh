# Sourced by the web scripts: where the browser build lives and how emscripten's tools are run.
QV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QV_WEB="$QV_ROOT/build/web"
QV_PREFIX="$QV_WEB/prefix"
QV_JOBS="${QV_JOBS:-8}"
# The linker's JS optimiser needs acorn, which Debian keeps in its own node modules folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
qv_web_log() { echo "web: $*"; }
qv_web_die() { echo "web: $*" >&2; exit 1; }
