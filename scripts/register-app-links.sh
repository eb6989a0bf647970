#!/usr/bin/env bash
# Registers the app, for the current user, as the handler of its URL scheme (the browser hands
# login links back through it). Usage: register-app-links.sh <path of the varnook binary> [scheme]
set -euo pipefail
app="$(readlink -f "$1")"
scheme="${2:-varnook}"
apps_dir="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps_dir"
desktop="$apps_dir/varnook.desktop"
cat > "$desktop.tmp" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Varnook
Comment=Browse, annotate and review sensor datasets
Exec="$app" %u
Terminal=false
Categories=Graphics;Science;
MimeType=x-scheme-handler/$scheme;
StartupWMClass=varnook
DESKTOP
mv "$desktop.tmp" "$desktop"
if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default varnook.desktop "x-scheme-handler/$scheme" 2>/dev/null || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$apps_dir" 2>/dev/null || true
fi
