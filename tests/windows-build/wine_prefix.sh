#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a fresh 64-bit Wine prefix for one run of the Windows tests.
#   wine_prefix.sh DIR
# DIR must not exist, be empty or be a Wine prefix made before (it is removed first). The prefix gets:
# - the user locale en-US with "." as the decimal separator; Wine derives the user locale from the
#   Unix locale of each program it starts, so tests/windows-build/wine_run.sh pins that to C.UTF-8;
# - Wine's own fonts (fonts-wine) in C:\windows\Fonts, where Wine 8 looks for them, less the
#   bitmap "MS Sans Serif": Wine links no other font to a bitmap face, so it would draw Chinese
#   text as empty boxes; that name is substituted by Tahoma instead, as "MS Shell Dlg" is;
# - FontLink entries that let the dialog faces fall back to WenQuanYi Micro Hei
#   (fonts-wqy-microhei), so Chinese captions draw in faces without CJK glyphs of their own.
#   Wine writes its own default links for Tahoma and its kin again whenever a program runs with
#   another ANSI code page than the one before, so no program run in the prefix may bring a code
#   page of its own (pumprate.exe's manifest names none).
# Then point WINEPREFIX at DIR, start `wineserver -p` so every test shares one server, and end it
# with `wineserver -k` (scripts/test-windows.sh does all three).
set -euo pipefail
prefix="${1:?usage: wine_prefix.sh DIR}"
if [ -e "$prefix" ]; then
  if [ ! -d "$prefix/dosdevices" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "wine_prefix.sh: $prefix exists and is no Wine prefix" >&2
    exit 2
  fi
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8
unset LANG LANGUAGE
# No Mono or Gecko: wineboot would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# wineboot reports the missing 32-bit half of Wine; the prefix works without it.
wineboot -i >/dev/null 2>&1 || { echo "wine_prefix.sh: wineboot failed" >&2; exit 1; }

wine_fonts=/usr/share/wine/fonts
[ -f "$wine_fonts/tahoma.ttf" ] || { echo "wine_prefix.sh: $wine_fonts lacks Wine's fonts (fonts-wine)" >&2; exit 1; }
for font in "$wine_fonts"/*; do
  case "$(basename "$font")" in
    sserif* | ms_sans_serif.ttf) ;;
    *) ln -sf "$font" "$prefix/drive_c/windows/Fonts/" ;;
  esac
done

# A REG_MULTI_SZ value in a .reg file: UTF-16LE bytes, each string and the list null-terminated.
multi_sz() {
  { printf '%s\0' "$@"; printf '\0'; } | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 |
    tr -s ' \n' ',' | sed 's/^,//; s/,$//'
}

cjk_face="wqy-microhei.ttc,WenQuanYi Micro Hei"
settings="$prefix/pumprate-settings.reg"
# regedit reads a version 5 file as UTF-16LE text with a byte-order mark.
{
  printf '\xEF\xBB\xBF'
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Control Panel\\International]\r\n'
  printf '"Locale"="00000409"\r\n"LocaleName"="en-US"\r\n"sDecimal"="."\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  printf '"MS Sans Serif"="Tahoma"\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
  # A bold face is linked under its own name ("Tahoma Bold"): the window's title is bold.
  for face in "MS Sans Serif" "Microsoft Sans Serif" "Tahoma" "Tahoma Bold" "MS Shell Dlg" \
              "MS Shell Dlg 2" "Segoe UI" "Arial" "Arial Bold"; do
    printf '"%s"=hex(7):%s\r\n' "$face" "$(multi_sz "$cjk_face")"
  done
} | iconv -f UTF-8 -t UTF-16LE >"$settings"
wine regedit /S "$(winepath -w "$settings")"
# Ends the prefix's server now, which writes the registry to disk, rather than let it linger.
wineserver -k
