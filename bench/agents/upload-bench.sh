#!/usr/bin/env bash
# Upload benchmark of the database upload agent.
#
# Builds a synthetic branch year of about 200 MB (KORB.mdb, KORBSMS.mdb, KORBTMP.mdb) and sends it to a local
# FTP server (Debian's pyftpdlib on 127.0.0.1) twice: once with the curl command line, copying the three
# files as they are, and once with MorvaneFTP, which takes online-backup copies, compacts them and sends
# them. Target: the agent's upload takes no more than twice as long as curl's.
#
# The agent's time runs from its start to the "Server files latest upload: " line of update.txt, written
# right after its last transfer; the fixed two-second pause before the program ends is not upload time.
#
# Each side runs RUNS times and its best time counts, so a busy machine disturbs the comparison less.
#
# Usage: bench/agents/upload-bench.sh [BUILD_ROOT] [SIZE_MB] [RUNS]
#   BUILD_ROOT  the built installation root holding MorvaneFTP (default: build/root)
#   SIZE_MB     total size of the three databases (default: 200)
#   RUNS        runs of each side (default: 3)
# Exit status: 0 when the target is met, 1 when it is not, 2 on a setup error.
set -euo pipefail

root="${1:-build/root}"
size_mb="${2:-200}"
runs="${3:-3}"
python=/usr/bin/python3
agent="$(cd "$root" && pwd)/MorvaneFTP"
[ -x "$agent" ] || { echo "MorvaneFTP not found in $root (build the project first)" >&2; exit 2; }
command -v curl >/dev/null || { echo "curl is not installed" >&2; exit 2; }
"$python" -c 'import pyftpdlib' 2>/dev/null || { echo "python3-pyftpdlib is not installed" >&2; exit 2; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

branch=BENCH
year="$(date +%Y)"
server="$work/MORDRAVEN"
yearfolder="$server/DataServ/$branch/$year"
mkdir -p "$server/Holvard" "$yearfolder" "$server/DataServ/$branch/Pictures"

echo "Writing a synthetic branch year of about ${size_mb} MB..."
"$python" - "$server" "$yearfolder" "$size_mb" <<'PY'
import os, random, sqlite3, sys
server, folder, size_mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
sqlite3.connect(os.path.join(server, "Holvard", "holvard.mdb")).execute("CREATE TABLE logger (username TEXT)")
random.seed(7)
words = ["CSH", "OTC", "IOU", "MANILA", "CEBU", "DAVAO", "LOTION", "SOAP", "PERFUME", "SHAMPOO", "PAID", "DUE"]
# The transaction database carries most of a year; the SMS and working databases the rest.
for name, share in (("KORB.mdb", 0.7), ("KORBSMS.mdb", 0.15), ("KORBTMP.mdb", 0.15)):
    db = sqlite3.connect(os.path.join(folder, name))
    db.execute("PRAGMA journal_mode=DELETE")
    db.execute("CREATE TABLE lines (id INTEGER PRIMARY KEY, docno TEXT, idno TEXT, item TEXT, qty REAL, "
               "amount REAL, docdate TEXT, memo TEXT)")
    db.execute("CREATE INDEX lines_docno ON lines (docno)")
    db.execute("CREATE INDEX lines_idno ON lines (idno, docdate)")
    target = share * size_mb * 1024 * 1024
    n = 0
    while True:
        rows = []
        for _ in range(20000):
            n += 1
            rows.append(("%06d" % (n // 4), "%06d" % random.randrange(1, 20000), random.choice(words),
                         random.randrange(1, 50), random.random() * 5000, "2026-%02d-%02d" % (1 + n % 12, 1 + n % 28),
                         " ".join(random.choice(words) for _ in range(12))))
        db.executemany("INSERT INTO lines (docno, idno, item, qty, amount, docdate, memo) VALUES (?,?,?,?,?,?,?)", rows)
        db.commit()
        if os.path.getsize(os.path.join(folder, name)) >= target:
            break
    db.close()
PY
du -sh "$yearfolder"

# The FTP server: the password reaches it through the environment, never a command line.
ftproot="$work/ftp"
mkdir -p "$ftproot/DRAVENLE/$branch/$year" "$ftproot/DRAVENLE/$branch/$((year - 1))" \
  "$ftproot/DRAVENLE/$branch/Pictures" "$ftproot/CURL/$branch/$year"
export DRAV_FTP_USER=benchftp
DRAV_FTP_PASSWORD="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
export DRAV_FTP_PASSWORD
"$python" -c '
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
a = DummyAuthorizer()
a.add_user(os.environ["DRAV_FTP_USER"], os.environ["DRAV_FTP_PASSWORD"], sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = a
s = FTPServer(("127.0.0.1", 0), FTPHandler)
print(s.socket.getsockname()[1], flush=True)
s.serve_forever()
' "$ftproot" >"$work/port" 2>"$work/ftp.log" &
server_pid=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port="$(head -n1 "$work/port")"
[ -n "$port" ] || { echo "the FTP server did not start" >&2; exit 2; }

now() { date +%s.%N; }

# curl reads the account from a private config file, so the password stays off its command line.
umask 077
printf 'user = "%s:%s"\n' "$DRAV_FTP_USER" "$DRAV_FTP_PASSWORD" >"$work/curl.conf"
elapsed() { awk -v a="$2" -v b="$1" 'BEGIN { print a - b }'; }
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# The agent's private installation root, settings store and cache.
install="$work/root"
config="$work/config"
mkdir -p "$install" "$config/MORDRAVEN"
printf '%s/\n' "$server" >"$install/servpath.txt"
cat >"$config/MORDRAVEN/MORDRAVEN.conf" <<CONF
[FTPServer1]
Host=127.0.0.1
Port=$port
User=$DRAV_FTP_USER
Password=$DRAV_FTP_PASSWORD
CONF

curl_s=""
agent_s=""
for run in $(seq 1 "$runs"); do
  rm -f "$ftproot/CURL/$branch/$year/"* "$ftproot/DRAVENLE/$branch/$year/"* "$install/update.txt"

  echo "run $run: curl sends the three files..."
  t0="$(now)"
  curl --silent --show-error --config "$work/curl.conf" \
    -T "{$yearfolder/KORB.mdb,$yearfolder/KORBSMS.mdb,$yearfolder/KORBTMP.mdb}" \
    "ftp://127.0.0.1:$port/CURL/$branch/$year/"
  t1="$(now)"
  curl_s="$(best "$(elapsed "$t0" "$t1")" "$curl_s")"

  echo "run $run: MorvaneFTP copies and sends them..."
  t0="$(now)"
  DRAVENLE_INSTALL_ROOT="$install" DRAVENLE_CONFIG_DIR="$config" XDG_CACHE_HOME="$work/cache" \
    "$agent" "$branch" &
  agent_pid=$!
  t1=""
  while kill -0 "$agent_pid" 2>/dev/null; do
    if [ -z "$t1" ] && grep -q '^Server files latest upload: ' "$install/update.txt" 2>/dev/null; then
      t1="$(now)"
    fi
    sleep 0.01
  done
  wait "$agent_pid" || { echo "MorvaneFTP failed:" >&2; cat "$install/errorlog.txt" >&2 2>/dev/null; exit 2; }
  [ -n "$t1" ] || t1="$(now)"
  agent_s="$(best "$(elapsed "$t0" "$t1")" "$agent_s")"
done

for f in KORB.MDB KORBSMS.MDB KORBTMP.MDB; do
  [ -s "$ftproot/DRAVENLE/$branch/$year/$f" ] || { echo "$f did not arrive" >&2; exit 2; }
done
ratio="$(awk -v a="$agent_s" -v c="$curl_s" 'BEGIN { print a / c }')"
printf 'best of %d runs\ncurl        %6.2f s\nMorvaneFTP  %6.2f s\nratio       %6.2f (target: at most 2)\n' \
  "$runs" "$curl_s" "$agent_s" "$ratio"
awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }'
