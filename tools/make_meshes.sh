#!/usr/bin/env bash
# Remakes the demo data's Ogre XML meshes data/PATH/NAME.mesh.xml from the
# descriptions tools/meshes/PATH/NAME.txt (see tools/MakeMesh.cpp for their
# lines). Run after a build; the next build converts them to NAME.mesh.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${VREL_MAKEMESH:-build/tools/vrel_makemesh}
find tools/meshes -name '*.txt' -print0 | sort -z | while IFS= read -r -d '' description; do
  relative=${description#tools/meshes/}
  out="data/${relative%.txt}.mesh.xml"
  mkdir -p "$(dirname "$out")"
  "$tool" "$description" "$out"
done
