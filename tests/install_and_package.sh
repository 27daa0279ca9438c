#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there and that the
# desktop entry and AppStream metadata validate; then builds the Debian package and
# checks its contents and declared dependencies.
# Usage: install_and_package.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
id=org.tamireso.Tamireso

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
actual=$(cd "$tmp/prefix" && find . -type f | sort)
files=(./bin/tamireso "./share/applications/$id.desktop" "./share/icons/hicolor/scalable/apps/$id.svg"
  "./share/metainfo/$id.metainfo.xml")
# The voice's plug-in, where the build has Qt's speech module.
voice=0
[ -e "$build/libtamireso_speech.so" ] && { voice=1; files+=(./lib/tamireso/libtamireso_speech.so); }
expected=$(printf '%s\n' "${files[@]}" | sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ:"; diff <(echo "$expected") <(echo "$actual"); exit 1
fi
desktop-file-validate "$tmp/prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$tmp/prefix/share/metainfo/$id.metainfo.xml"

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp"/package/tamireso_*_amd64.deb)
echo "package $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/tamireso "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/metainfo/$id.metainfo.xml"; do
  grep -qx "$file" <<<"$contents" || { echo "the package lacks $file"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = tamireso ] || { echo "wrong package name"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins "fonts-noto-cjk |"; do
  grep -qF "$needed" <<<"$depends" || { echo "Depends lacks $needed"; exit 1; }
done
if [ $voice = 1 ]; then
  grep -qx ./usr/lib/tamireso/libtamireso_speech.so <<<"$contents" || { echo "the package lacks the voice"; exit 1; }
  recommends=$(dpkg-deb -f "$deb" Recommends)
  echo "Recommends: $recommends"
  for wanted in speech-dispatcher speech-dispatcher-espeak-ng qt6-speech-speechd-plugin; do
    grep -qw "$wanted" <<<"$recommends" || { echo "Recommends lacks $wanted"; exit 1; }
  done
fi
