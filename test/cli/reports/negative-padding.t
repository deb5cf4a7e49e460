# Negative paddings and indent count as none when the columns are fitted, so lines never run
# past the width.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' verbose=nothing defaultwidth=20 column.padding=-2 row.padding=-1 indent.report=-3 >> orvrc
$ orv add Buy milk and bread for the weekend project:Home && orv add Call
$ orv ls | awk '{ print length($0) ": " $0 }'
17:  1Home   Buy milk
18:          and bread
16:          for the
16:          weekend
13:  2       Call
