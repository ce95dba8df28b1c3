# Sourced by the console walk scripts. Needs $tapfall, $here, $dir and $walk (the prefix of the
# walk's script files); with strict=1 a console step that failed fails the run too.
run() {  # run NAME DATA [flags...]: plays $here/${walk}_NAME.txt on the console
  name="$1"; data="$2"; shift 2
  status=0
  "$tapfall" --headless --console --data-dir "$data" "$@" <"$here/${walk}_$name.txt" >"$dir/$name.out" 2>"$dir/$name.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "run $name: tapfall ended with status $status"; cat "$dir/$name.out"; tail -20 "$dir/$name.err"; exit 1
  fi
  if [ "${strict:-0}" = 1 ] && grep -q "^ERROR console" "$dir/$name.err"; then
    echo "run $name: a step failed"; grep "^ERROR" "$dir/$name.err"; exit 1
  fi
}
