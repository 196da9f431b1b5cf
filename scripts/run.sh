#!/usr/bin/env bash
# Installs what is needed, builds, and runs the application on the simulated platform of this
# machine: its files live under CANTORA_ROOT (by default ~/.cantora-sim), the GPIO chip and the I2C
# bus with its codec are simulated in the process.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/env.sh"

bash "$here/scripts/install-deps.sh"
cantora_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cantora_build build

app="$here/build/src/app/cantora"
if [ ! -x "$app" ]; then
  echo "Built the libraries; the application itself is not part of this tree yet."
  exit 0
fi
export CANTORA_ROOT="${CANTORA_ROOT:-$HOME/.cantora-sim}"
mkdir -p "$CANTORA_ROOT"
exec "$app" "$@"
