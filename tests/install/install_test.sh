#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that every file lands
# where a Linux desktop expects it, and that the client finds the engine's
# library folder from where it is installed.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
expect() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing after install: $1" >&2
    status=1
  fi
}
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expect bin/kobanza
expect bin/kobanza-club
expect bin/kobanza-sgf
expect "$libdir/libquorban.so"
expect include/quorban.h
expect share/applications/kobanza.desktop
expect share/icons/hicolor/scalable/apps/kobanza.svg
expect share/doc/kobanza/README.md
expect share/doc/kobanza/examples/kobanza-club.sample.ini

# The desktop entry starts the installed program by name and names our icon.
grep -qx 'Exec=kobanza' "$prefix/share/applications/kobanza.desktop" || { echo "desktop entry: Exec" >&2; status=1; }
grep -qx 'Icon=kobanza' "$prefix/share/applications/kobanza.desktop" || { echo "desktop entry: Icon" >&2; status=1; }

# The installed client and club look for libraries in the installed library folder.
for program in kobanza kobanza-club; do
  runpath=$(readelf -d "$prefix/bin/$program" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
  case ":$runpath:" in
    *":\$ORIGIN/../$libdir:"*) ;;
    *) echo "$program's run path is '$runpath', not \$ORIGIN/../$libdir" >&2; status=1 ;;
  esac
done
exit $status
