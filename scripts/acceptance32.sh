#!/bin/sh
# The 32-bit acceptance run: the shipped i686 files themselves, under 32-bit Wine.
#   1. installs what is missing: the i386 architecture, qemu-user-static, wine32:i386,
#      nsis and zip (32-bit Linux programs only run here through qemu-i386);
#   2. builds the 32-bit tree and the installer (scripts/package.sh), and the acceptance
#      session in a 32-bit test tree of its own (build/win32-tests, posix thread model);
#   3. in one 32-bit prefix inside that tree (Japanese locale, font substitutes,
#      "Software\Winamp" naming a stand-in Winamp folder): the installer runs silently and
#      must find that folder by itself; the acceptance session (the stand-in host as
#      winamp.exe, tests/acceptance) loads the installed plug-in and plays one whole
#      session in one process; the uninstaller runs silently and must take both files and
#      its registry entry away.
# Every 32-bit process start costs about a minute, and Wine's own services (started with
# the first program of a server) several more, so one Wine server with its services is
# kept for the whole run and the run starts as few programs as it can.
# Every Wine step has a time limit; a step that overruns fails the run with its name
# instead of hanging CI. A prefix is settled (wineboot has finished) before the
# first step, so that a prefix update cannot start in the middle of the installer.
# Exits non-zero when anything failed. Prints the time of each phase.
set -e
. "$(dirname "$0")/lib.sh"
t0=$(date +%s)
phase() { echo "== [$(( $(date +%s) - t0 )) s] $*"; }

SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
"$ROOT/scripts/install-deps.sh"
phase "32-bit Wine and qemu"
dpkg --print-foreign-architectures | grep -qx i386 || { $SUDO dpkg --add-architecture i386; NEED_UPDATE=1; }
need=""
for p in qemu-user-static wine32:i386 nsis zip; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
if [ -n "$need" ] || [ -n "$NEED_UPDATE" ]; then
  echo "installing:$need"
  $SUDO apt-get update -qq
  [ -z "$need" ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $need >/dev/null
fi

# qemu-i386 for i386 ELF files. The entry is switched on for this run only: while it is
# on, every new 64-bit Wine prefix also sets up its 32-bit half through qemu, which
# takes minutes, so the 64-bit test bed keeps it off.
# A machine that does not let us register it (a container without the rights) cannot
# run 32-bit programs at all: say so and leave, rather than fail what was never tried.
cannot_run() { echo "acceptance32: SKIPPED, this machine cannot run 32-bit programs: $*"; exit 0; }
BINFMT=/proc/sys/fs/binfmt_misc
[ -e "$BINFMT/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$BINFMT" 2>/dev/null \
  || cannot_run "binfmt_misc cannot be mounted"
if [ ! -e "$BINFMT/qemu-i386" ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    | $SUDO tee "$BINFMT/register" >/dev/null 2>&1 || cannot_run "qemu-i386 cannot be registered in binfmt_misc"
  BINFMT_WAS=disabled
else
  BINFMT_WAS=$(head -n 1 "$BINFMT/qemu-i386")
fi
echo 1 | $SUDO tee "$BINFMT/qemu-i386" >/dev/null 2>&1 || cannot_run "qemu-i386 cannot be switched on in binfmt_misc"

BUILD="$BUILD_ROOT/win32"
export WINEPREFIX="$BUILD/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine
SERVER=/usr/lib/wine/wineserver

finish() {
  # SIGINT first: the server writes the registry out before it goes.
  $SERVER -k 2>/dev/null || true
  [ "$BINFMT_WAS" = enabled ] || echo 0 | $SUDO tee "$BINFMT/qemu-i386" >/dev/null 2>&1 || true
  stop_all
}
trap finish EXIT INT TERM
start_display

phase "build (32-bit tree, installer, zip; the acceptance session in a tree of its own)"
JOBS="$JOBS" GLYPHORA_BUILD_ROOT="$BUILD_ROOT" sh "$ROOT/scripts/package.sh" >/dev/null
SETUP="$BUILD_ROOT/package/glyphora_setup.exe"
# GoogleTest needs the posix thread model, which the shipped tree does without.
TESTS="$BUILD_ROOT/win32-tests"
[ -f "$TESTS/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$TESTS" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-i686-mingw-tests.cmake" >/dev/null
cmake --build "$TESTS" -j "$JOBS" --target acceptance_session >/dev/null
SESSION="$TESTS/tests/acceptance/acceptance_session.exe"
[ -f "$SETUP" ] && [ -f "$SESSION" ] || { echo "build incomplete" >&2; exit 1; }

# The stand-in Winamp folder: the acceptance session as winamp.exe, nothing else yet.
WINAMP="$BUILD/acceptance/Winamp"
rm -rf "$BUILD/acceptance"
mkdir -p "$WINAMP"
cp "$SESSION" "$WINAMP/winamp.exe"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
WINAMP_W=$(winpath "$WINAMP")

status=0
fail() { echo "FAILED: $*"; status=1; }
# The run's own report: what a step says of itself reaches it even when the step's output
# is sent elsewhere.
exec 3>&1
# Ends the run on a step that overran, saying which; finish() stops the prefix's server
# (the rest could not trust it).
give_up() { echo "FAILED: $*" >&3; exit 1; }
# wine_step NAME SECONDS COMMAND...: runs a Wine step with a time limit and says how long
# it took; an overrun gives the run up. Returns the step's own status otherwise. The step
# stays in the script's process group, as the steps ran before they had limits, and reads
# nothing.
wine_step() {
  name=$1; limit=$2; shift 2
  code=0
  started=$(date +%s)
  timeout --foreground --kill-after=30 "$limit" "$@" </dev/null || code=$?
  echo "   $name: $(( $(date +%s) - started )) s, exit $code" >&3
  if [ $code = 124 ] || [ $code = 137 ]; then give_up "$name: timed out after $limit s"; fi
  return $code
}

# prefix_running PATTERN: whether a process of this prefix has PATTERN in its command line.
prefix_running() {
  for pid in $(pgrep -f "$1"); do
    { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
# boot_prefix NAME SECONDS [wineboot's options]: boots the prefix and returns once it has
# booted, within the time limit. Under qemu the launcher's own end says nothing: a fresh
# prefix's `wine wineboot --init` has returned 53 after ten minutes while wineboot.exe went
# on installing the prefix for fifteen more, and a program started meanwhile waited for it
# or ran beside it. The prefix has booted when no wineboot of it runs any more.
boot_prefix() {
  name=$1; limit=$2; shift 2
  started=$(date +%s)
  $WINE wineboot "$@" </dev/null >/dev/null 2>&1 &
  launcher=$!
  while kill -0 $launcher 2>/dev/null || prefix_running wineboot; do
    [ $(( $(date +%s) - started )) -lt "$limit" ] || give_up "$name: not booted after $limit s"
    sleep 5
  done
  code=0
  wait $launcher || code=$?
  echo "   $name: $(( $(date +%s) - started )) s, launcher's exit $code" >&3
}

# The server stays up with Wine's services for the whole run (finish() stops it).
start_server() {
  mkdir -p "$WINEPREFIX"
  $SERVER -p 2>/dev/null || true
}
# Before the first step the prefix has booted: a fresh one is made with wineboot --init,
# one kept from an earlier run is brought up to date with the installed Wine by wineboot,
# and either is waited for until no wineboot of the prefix runs (boot_prefix). So no
# update is still going on when the installer starts. (Waiting for the prefix to go idle
# as well does not end under qemu: Wine's services stay resident.)
phase "32-bit prefix"
# Wine only: the build tools are not asked for a locale this machine may not have.
export LC_ALL=ja_JP.UTF-8
ready="$WINEPREFIX/.glyphora-ready-32"
if [ -f "$ready" ] && ! grep -q 'IPAGothic' "$WINEPREFIX/system.reg" 2>/dev/null; then rm -f "$ready"; fi
if [ ! -f "$ready" ]; then
  rm -rf "$WINEPREFIX"
  reg="$BUILD/prefix32.reg"
  # The fonts the plug-in and the control panel ask for by name, no window manager wait,
  # and Winamp's own key naming the stand-in folder (the installer looks it up).
  {
    cat "$ROOT/scripts/wine-fonts.reg"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Winamp]\r\n@="%s"\r\n' "$(printf '%s' "$WINAMP_W" | sed 's/\\/\\\\/g')"
  } > "$reg"
  start_server
  # regedit's exit code says nothing under qemu; only a step that overruns fails the run.
  # The import only holds in a prefix that has finished booting.
  boot_prefix "wineboot --init (a fresh prefix)" 2700 --init
  wine_step "regedit (fonts and Winamp's key)" 900 $WINE regedit "$(winpath "$reg")" >/dev/null 2>&1 || true
  # Checked in system.reg once the server has written it out at the end (a Wine
  # program here would cost minutes); a prefix without them is made anew next time.
  touch "$ready"
else
  start_server
  boot_prefix "wineboot (bringing the kept prefix up to date)" 2400
fi

phase "silent install (Winamp's folder from the registry)"
wine_step "silent install" 1200 $WINE "$(winpath "$SETUP")" /S >/dev/null 2>&1 || fail "the installer exited with $?"
[ -f "$WINAMP/Plugins/gen_orvi.dll" ] && cmp -s "$WINAMP/Plugins/gen_orvi.dll" "$BUILD/plugin/gen_orvi.dll" \
  || fail "gen_orvi.dll is not in the Winamp folder's Plugins"
[ -f "$WINAMP/glyphora.exe" ] && cmp -s "$WINAMP/glyphora.exe" "$BUILD/controlpanel/glyphora.exe" \
  || fail "glyphora.exe is not beside winamp.exe"
[ -f "$WINAMP/Plugins/uninstall_glyphora.exe" ] || fail "no uninstaller in Plugins"

phase "acceptance session (the installed plug-in, one process)"
REPORT="$BUILD/acceptance/report.txt"
if wine_step "acceptance session" 1200 $WINE "$WINAMP_W\\winamp.exe" --installed > "$REPORT" 2>&1; then
  :
else
  fail "the acceptance session exited with $?"
fi
cat "$REPORT"
# Wine's console writes CR LF line ends.
tr -d '\r' < "$REPORT" | grep -q '^\[  PASSED  \] [0-9]* tests\?\.$' && ! grep -q '^\[  FAILED  \]' "$REPORT" \
  || fail "the acceptance session did not pass"

phase "silent uninstall"
# As Add/Remove Programs starts it: the uninstaller copies itself to the temporary folder
# and lets the copy do the work, which removes the uninstaller last; wait for that.
installed="Plugins/gen_orvi.dll glyphora.exe Plugins/uninstall_glyphora.exe"
wine_step "silent uninstall" 1200 $WINE "$WINAMP_W\\Plugins\\uninstall_glyphora.exe" /S >/dev/null 2>&1 \
  || fail "the uninstaller exited with $?"
waited=0
while [ -e "$WINAMP/Plugins/uninstall_glyphora.exe" ] && [ $waited -lt 900 ]; do sleep 5; waited=$((waited + 5)); done
[ ! -e "$WINAMP/Plugins/uninstall_glyphora.exe" ] || give_up "the uninstaller's copy: timed out after 900 s"
for f in $installed; do
  [ ! -e "$WINAMP/$f" ] || fail "$f is still there after uninstalling"
done
[ -f "$WINAMP/winamp.exe" ] || fail "the uninstaller removed winamp.exe"

phase "registry (written out by the server as it stops)"
$SERVER -k 2>/dev/null || true
wine_step "writing the registry out (wineserver -w)" 300 $SERVER -w 2>/dev/null || true
grep -q 'IPAGothic' "$WINEPREFIX/system.reg" || fail "the 32-bit prefix has no font substitutes"
! grep -qi 'Uninstall\\\\Kestovan Glyphora Plug-In' "$WINEPREFIX/system.reg" || fail "the uninstall entry is still in the registry"

phase "done"
if [ $status = 0 ]; then echo "acceptance32: passed"; else echo "acceptance32: FAILED"; fi
exit $status
