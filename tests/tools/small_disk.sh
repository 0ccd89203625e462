#!/usr/bin/env bash
# A disk of 512 KiB for the tests that fill one up: a tmpfs mounted on a
# folder (as root). Usage: small_disk.sh mount|unmount FOLDER
set -euo pipefail
case "${1:-}" in
  mount)
    mkdir -p "$2"
    mountpoint -q "$2" || mount -t tmpfs -o size=512k tmpfs "$2"
    ;;
  unmount)
    ! mountpoint -q "$2" || umount "$2"
    ;;
  *) echo "usage: small_disk.sh mount|unmount FOLDER" >&2; exit 2 ;;
esac
