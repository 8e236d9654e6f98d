#!/bin/sh
# Renders a man page as man would (tables through tbl) with every groff
# warning on, and fails on any warning or error, or on a page that does not
# start with the tbl marker its tables need.
#
#   check_man_page.sh <page>
set -u
page=$1
command -v groff >/dev/null 2>&1 || { echo "check_man_page: groff is missing (Debian: groff-base)"; exit 1; }

if grep -q '^\.TS' "$page" && [ "$(head -n 1 "$page")" != "'\\\" t" ]; then
  echo "$page: has tables but no '\\\" t first line, so man would not run tbl"
  exit 1
fi

messages=$(LC_ALL=C.UTF-8 groff -t -man -Tutf8 -ww -z "$page" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$messages" ]; then
  echo "$page: groff status $status"
  printf '%s\n' "$messages"
  exit 1
fi
echo "$page: renders without warnings"
