# Shared by the bench scripts: timing, medians and the one line per figure that
# scripts/bench gathers into its table.
#   ROW|<figure>|<anchor name and value>|<launcher value>|<ratio>|<goal>

now() { date +%s.%N; }

# Seconds a command takes, printed with three decimals; its output goes to /dev/null.
seconds_of() {
  local t0 t1
  t0=$(now)
  "$@" >/dev/null
  t1=$(now)
  echo "$t1 - $t0" | bc -l
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
larger() { echo "if ($1 > $2) $1 else $2" | bc -l; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
secs() { printf '%.2f s' "$1"; }

row() { printf 'ROW|%s|%s|%s|%s|%s\n' "$@"; }

# The bare WebKitGTK window the launcher window is measured against, built when missing or stale.
build_bare_window() {
  local bare=$1
  if [ ! -x "$bare" ] || [ bench/window/bare.c -nt "$bare" ]; then
    cc -O2 -w -o "$bare" bench/window/bare.c $(pkg-config --cflags --libs webkit2gtk-4.1)
  fi
}

# The tool that minimises and restores a window on a display without a window manager.
build_xiconify() {
  local tool=$1
  if [ ! -x "$tool" ] || [ bench/window/xiconify.c -nt "$tool" ]; then
    cc -O2 -w -o "$tool" bench/window/xiconify.c -lX11
  fi
}

# Runs the calling script again under Xvfb (screen WxHxD as $1) unless it already is; with
# `isolated` as $2 also in a network namespace of its own where allowed, so that a launcher
# already running for this user does not take the start over. Arguments after -- are the script's.
rerun_under_xvfb() {
  local screen=$1 isolated=$2
  shift 3
  [ -n "${BENCH_INSIDE_XVFB:-}" ] && return 0
  export BENCH_INSIDE_XVFB=1
  if [ "$isolated" = isolated ] && unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && exec xvfb-run -a -s "-screen 0 '"$screen"' -nolisten tcp" "$0" "$@"' "$SCRIPT" "$@"
  fi
  exec xvfb-run -a -s "-screen 0 $screen -nolisten tcp" "$SCRIPT" "$@"
}
