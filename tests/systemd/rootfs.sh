#!/bin/bash
# Builds the container tests' cached root file system (if it is not there yet) while the package
# mirror can be reached. As root; without root there is nothing to build for.
source "$(dirname "$0")/container.sh"
[[ $EUID -eq 0 ]] || exit 0
ct_rootfs
