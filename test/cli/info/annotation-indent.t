# Any indent.annotation draws: a negative one counts as none, a huge one is bounded by the width.
$ printf '%s\n' confirmation=off verbose=nothing defaultwidth=60 > orvrc
$ orv add Paint && orv 1 annotate first coat
$ orv 1 info rc.indent.annotation=-1 | sed -n 2,3p
Description   Paint
              2026-06-15 12:00:00 first coat
$ echo indent.annotation=-5 >> orvrc && orv 1 info | sed -n 2,3p
Description   Paint
              2026-06-15 12:00:00 first coat
$ orv 1 info rc.indent.annotation=99999999999 | sed -n 2,4p
Description   Paint
\
              2026-06-15 12:00:00 first coat
$ orv timesheet rc.indent.annotation=99999999999 | wc -l
4
