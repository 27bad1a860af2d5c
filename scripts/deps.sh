#!/usr/bin/env bash
# Prepares a Debian 12 machine for the build and the tests: installs the packages listed in
# scripts/packages/*.txt that are missing, and builds once the locale the number tests switch to
# (de_DE.UTF-8, which writes decimals with a comma). Safe to run again: with everything present
# it only checks. Changes need root or sudo; without either it prints what to run as root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wanted=$(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Each step is one shell command, run as root in order.
steps=()
if [ ${#missing[@]} -gt 0 ]; then
  steps+=("apt-get update -qq")
  steps+=("apt-get install -y -qq --no-install-recommends ${missing[*]}")
fi
if ! locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null; then
  # Listed in locale.gen, so that locale-gen keeps it whenever the locales package reruns it.
  line='de_DE.UTF-8 UTF-8'
  steps+=("grep -qx '$line' /etc/locale.gen 2>/dev/null || echo '$line' >>/etc/locale.gen")
  steps+=("locale-gen --keep-existing")
fi
if [ ${#steps[@]} -eq 0 ]; then
  exit 0
fi

# sudo starts commands with a clean environment: DEBIAN_FRONTEND goes through env.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  echo "deps.sh: the machine needs changes that take root, and there is no sudo here." >&2
  [ ${#missing[@]} -gt 0 ] && echo "Missing packages: ${missing[*]}" >&2
  echo "Run these as root (for example in 'su -'), then run this script again:" >&2
  echo "  export DEBIAN_FRONTEND=noninteractive" >&2
  for step in "${steps[@]}"; do
    echo "  $step" >&2
  done
  exit 1
fi
[ ${#missing[@]} -gt 0 ] && echo "Installing: ${missing[*]}"
for step in "${steps[@]}"; do
  "${as_root[@]}" sh -c "$step"
done
