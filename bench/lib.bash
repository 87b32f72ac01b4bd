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
