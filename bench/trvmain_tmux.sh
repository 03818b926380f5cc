# Sourced by the bench scripts: trvmain run alone in a private tmux server's
# 80x25 window, keys typed into it, its screen read back, and the CPU time the
# process has used.
# Needs: TRVMAIN (the program's path) and TMUX_WORK (a scratch directory).

TmuxRun() { tmux -S "$TMUX_WORK/tmux.socket" "$@"; }

# StartTrvmain DIRECTORY: trvmain as the window's only process (no shell in
# between), in DIRECTORY; sets TRVMAIN_PID.
StartTrvmain() {
  printf 'set-option -g status off\nset-option -g escape-time 0\n' >"$TMUX_WORK/tmux.conf"
  tmux -S "$TMUX_WORK/tmux.socket" -f "$TMUX_WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$1" \
    /usr/bin/env TERM=tmux-256color "$TRVMAIN"
  TRVMAIN_PID=$(TmuxRun display-message -p '#{pane_pid}')
}

StopTrvmain() { TmuxRun kill-server 2>/dev/null || true; }

Screen() { TmuxRun capture-pane -p; }

# WaitForText TEXT: polls the screen every 5 ms, for at most 10 s.
WaitForText() {
  local tries=0
  until Screen | grep -qF -- "$1"; do
    tries=$((tries + 1))
    if [ $tries -gt 2000 ]; then
      echo "trvmain did not show: $1" >&2
      Screen >&2
      return 1
    fi
    sleep 0.005
  done
}

# CpuNs PID: the CPU time the process's threads have had, in nanoseconds
# (the first field of each thread's schedstat).
CpuNs() {
  local total=0 ns rest task
  for task in /proc/"$1"/task/*; do
    read -r ns rest <"$task/schedstat" || continue
    total=$((total + ns))
  done
  echo "$total"
}

# Wakeups PID: how many times the process's threads have gone to sleep so far
# (their voluntary context switches, added up); each sleep ends in a wakeup.
Wakeups() {
  local total=0 name count task
  for task in /proc/"$1"/task/*; do
    while read -r name count; do
      [ "$name" = "voluntary_ctxt_switches:" ] && total=$((total + count))
    done <"$task/status" || continue
  done
  echo "$total"
}

NowNs() { date +%s%N; }
