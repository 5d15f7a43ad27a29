#!/usr/bin/env bash
# CTest lw_pipe_e2e: lwhost runs the pipe form's script on the module, and the saved object is
# checked by pipe_e2e_check.py.
#   run_pipe_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
run_lws pipe_square
"$PY" "$HERE/pipe_e2e_check.py" pipe_square.obj.json || fail "the saved object"
echo "lw_pipe_e2e: passed"
