# SPDX-License-Identifier: MIT
# Sourced by the test scripts: the texts the golden table (tests/golden/dot.tsv, or the table
# named) expects for a duty, so that a script spells no result of its own.
#   golden_texts FLOW HEAD SPEED [TABLE]   prints the specific speed and the efficiency, a tab
#                                          between them; fails for a duty the table does not rate
golden_texts() {
  awk -F '\t' -v flow="$1" -v head="$2" -v speed="$3" '
    $1 == flow && $2 == head && $3 == speed && $4 == "OK" { print $5 "\t" $6; found = 1; exit }
    END { exit !found }' "$(dirname "${BASH_SOURCE[0]}")/../golden/${4:-dot}.tsv"
}
