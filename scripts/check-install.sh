#!/usr/bin/env bash
# Installs a build into a temporary folder and checks what a desktop needs from it: both programs, the menu
# entry (desktop-file-validate), the icon in the hicolor theme, the AppStream description (appstreamcli) and the
# demonstration committee.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: check-install.sh BUILD_DIR}"
root="$(mktemp -d "${TMPDIR:-/tmp}/qel-install.XXXXXX")"
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
id=com.brenmoor.Zo2017VD
status=0
for file in bin/Zo2017VD bin/qel share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
    share/metainfo/$id.metainfo.xml share/zo2017vd/sample-committee.zob; do
    [ -e "$root/usr/$file" ] || { echo "missing: $file"; status=1; }
done
[ -x "$root/usr/bin/Zo2017VD" ] && [ -x "$root/usr/bin/qel" ] || { echo "the programs are not executable"; status=1; }
desktop-file-validate "$root/usr/share/applications/$id.desktop" || status=1
# The entry starts the installed program and shows the installed icon.
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$id.desktop")"
icon_name="$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$id.desktop")"
[ -x "$root/usr/bin/$exec_name" ] || { echo "Exec=$exec_name is not an installed program"; status=1; }
[ -e "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || { echo "Icon=$icon_name not installed"; status=1; }
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || status=1
[ $status -eq 0 ] && echo "installation complete and valid"
exit $status
