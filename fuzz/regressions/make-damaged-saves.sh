#!/bin/sh
# Remakes the damaged saves in fuzz/regressions/save with the sqlite3 tool and python3:
#   index-damaged.sqlite3  one key-index entry points at the wrong row (quick_check passes,
#                          integrity_check fails); every row can still be read
#   page-damaged.sqlite3   one page of rows is overwritten; the rows on the other pages can be read
set -eu
out=$(dirname "$0")/save
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make_save() {  # file, filler rows
  sqlite3 -batch "$1" <<SQL
PRAGMA page_size = 512;
PRAGMA journal_mode = DELETE;
CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
                    kind TEXT NOT NULL CHECK (kind IN ('int', 'string')), value NOT NULL);
BEGIN;
INSERT INTO prefs (rowid, key, kind, value) VALUES
  (20, 'TotalCash', 'int', 71522), (21, 'Mission_1', 'int', 1), (22, 'Mission_2', 'int', 1),
  (23, 'Mission_3', 'int', 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2)
INSERT INTO prefs (rowid, key, kind, value)
  SELECT 100 + i, 'Filler' || i, 'string', printf('%.60c', 'x') FROM n;
COMMIT;
SQL
}

make_save "$tmp/index.sqlite3" 1
make_save "$tmp/page.sqlite3" 24
python3 - "$tmp" <<'PY'
import sys
tmp = sys.argv[1]
page = 512
# An index entry is the key's text followed by its rowid in one byte: TotalCash (20) -> 21.
data = bytearray(open(f"{tmp}/index.sqlite3", "rb").read())
at = data.index(b"TotalCash\x14")
assert data[(at // page) * page] == 10, "not an index leaf"
data[at + 9] = 0x15
open(f"{tmp}/index.sqlite3", "wb").write(data)
# The last table leaf (type 13) holding filler rows only is filled with junk.
data = bytearray(open(f"{tmp}/page.sqlite3", "rb").read())
leaves = [p for p in range(1, len(data) // page) if data[p * page] == 13
          and b"TotalCash" not in data[p * page:(p + 1) * page]
          and b"Mission_" not in data[p * page:(p + 1) * page]]
assert len(leaves) >= 2, "too few pages of rows"
p = leaves[len(leaves) // 2]
data[p * page:(p + 1) * page] = b"\x5a" * page
open(f"{tmp}/page.sqlite3", "wb").write(data)
PY
cp "$tmp/index.sqlite3" "$out/index-damaged.sqlite3"
cp "$tmp/page.sqlite3" "$out/page-damaged.sqlite3"
for f in "$out"/*.sqlite3; do
  echo "$f: quick_check $(sqlite3 -batch "$f" 'PRAGMA quick_check' | head -1)," \
       "integrity_check $(sqlite3 -batch "$f" 'PRAGMA integrity_check' | head -1)"
done
