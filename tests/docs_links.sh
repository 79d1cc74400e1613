#!/bin/sh
# The README and docs/*.md hold together: every relative link names a file that is
# there, a link into a page (#anchor) names one of its headings, and every ctest line
# they show has --no-tests=error (without it a pattern that matches no test passes).
# Prints each fault and exits with 1 when there is one.
# usage: docs_links.sh REPOSITORY
set -e
cd "$1"

# GitHub's anchor of a heading: lower case, punctuation but - and _ dropped, spaces
# to hyphens.
anchors_of() {
  sed -n 's/^##* //p' "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

faults=$(
  for page in README.md docs/*.md; do
    dir=$(dirname "$page")
    grep -o '](\([^)]*\))' "$page" | sed 's/^](//; s/)$//' | while read -r link; do
      case "$link" in
        http://* | https://* | mailto:*) continue ;;
      esac
      file=${link%%#*}
      target=$page
      [ -n "$file" ] && target=$dir/$file
      if [ ! -e "$target" ]; then
        echo "$page: the link ($link) names $target, which is not there"
        continue
      fi
      case "$link" in
        *#*) anchor=${link#*#} ;;
        *) continue ;;
      esac
      anchors_of "$target" | grep -qx -- "$anchor" ||
        echo "$page: the link ($link) names #$anchor, which is no heading of $target"
    done
    grep -n '^ *\(\$ \)\{0,1\}\(cd [^ ]* && \)\{0,1\}ctest ' "$page" | grep -v -- '--no-tests=error' |
      sed "s|^|$page:|; s|\$| (ctest without --no-tests=error)|"
  done
)
[ -z "$faults" ] && exit 0
echo "$faults"
exit 1
