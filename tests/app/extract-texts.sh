#!/bin/sh
# Extracts the texts of today's sources into a copy of the English catalogue:
#   extract-texts.sh CMAKE GENERATE_SCRIPT PROJECT_BASE LUPDATE CATALOGUE COPY
# PROJECT_BASE.cmake describes the sources; the JSON project lupdate reads is made from it first.
set -eu
cmake=$1 generate=$2 project=$3 lupdate=$4 catalogue=$5 copy=$6
"$cmake" -DIN_FILE="$project.cmake" -DOUT_FILE="$project-test.json" -P "$generate"
cp "$catalogue" "$copy"
"$lupdate" -silent -project "$project-test.json" -ts "$copy" -no-obsolete -locations none
