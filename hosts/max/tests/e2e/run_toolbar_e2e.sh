#!/usr/bin/env bash
# CTest max_toolbar_e2e: maxhost runs toolbar.mhs on the module (a leak report fails the run) and
# its output holds exactly the toolbar's answers, the creation and utilities they started, the one
# wall node they made and its move by (2, 0) through the move utility.
#   run_toolbar_e2e.sh MAXHOST MODULE WORK_DIR
set -u
MAXHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
  echo "max_toolbar_e2e: $*" >&2
  exit 1
}
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || fail "no work folder $WORK"
"$MAXHOST" --home "$WORK/home" --script "$HERE/toolbar.mhs" "$MODULE" >run.txt 2>&1 || {
  cat run.txt
  fail "maxhost exits non-zero"
}
grep -E '^(call|toolbar|create|utility|node|end|select|where)' run.txt >steps.txt
cat >want.txt <<'WANT'
call CreateKALDO5Toolbar: ok
toolbar 20014: handled
create Wall Wall001
end
node Wall001: 2 faces
where Wall001: 4 0 0
select Wall001
toolbar 20031: handled
utility KALDO Move
end
where Wall001: 6 0 0
toolbar 20035: handled
utility KALDO Rect Cut
end
toolbar 20099: not handled
node Wall001: 2 faces
WANT
diff -u want.txt steps.txt || fail "the toolbar's steps differ"
echo "max_toolbar_e2e: passed"
