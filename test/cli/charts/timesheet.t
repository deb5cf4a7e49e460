# Timesheet weeks, newest first; with a Sunday start this week began on Sunday 14 June 2026.
$ printf 'confirmation=off\\nverbose=blank,footnote,label\\n' > orvrc && mkdir -p data
$ orv timesheet

2026-06-14 - 2026-06-20
  Completed (0 tasks)
  Started (0 tasks)
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# With no task stored the weeks asked for are shown all the same.
$ orv timesheet 3

2026-06-14 - 2026-06-20
  Completed (0 tasks)
  Started (0 tasks)

2026-06-07 - 2026-06-13
  Completed (0 tasks)
  Started (0 tasks)

2026-05-31 - 2026-06-06
  Completed (0 tasks)
  Started (0 tasks)
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ printf '[description:"at this week start" end:"1781395200" entry:"1780099200" project:"Home" status:"completed" uuid:"00000000-0000-4000-8000-000000000001"]\n[description:"one second before" end:"1781395199" entry:"1780099200" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]\n[description:"at an older week start" end:"1780185600" entry:"1780099200" due:"1780617600" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]\n[description:"deleted" end:"1781395200" entry:"1780099200" status:"deleted" uuid:"00000000-0000-4000-8000-000000000004"]\n' > data/completed.data
$ printf '[annotation_1780794000:"first note" description:"started" entry:"1780099200" start:"1780876800" status:"pending" uuid:"00000000-0000-4000-8000-000000000005"]\n[description:"waiting" entry:"1780099200" start:"1780876800" status:"waiting" wait:"1790000000" uuid:"00000000-0000-4000-8000-000000000006"]\n' > data/pending.data
$ orv timesheet 3

2026-06-14 - 2026-06-20
  Completed (1 tasks)
    Project Due Description
    ------- --- ------------------
    Home        at this week start

  Started (0 tasks)

2026-06-07 - 2026-06-13
  Completed (1 tasks)
    Project Due Description
    ------- --- -----------------
                one second before

  Started (1 tasks)
    Project Due Description
    ------- --- -----------------------
                started
                  2026-06-07 first note



2026-05-31 - 2026-06-06
  Completed (1 tasks)
    Project Due        Description
    ------- ---------- ----------------------
            2026-06-05 at an older week start

  Started (0 tasks)
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# A Monday start: this week began today, so Sunday 14 June lies in the week before.
$ orv rc.weekstart=monday timesheet 2

2026-06-15 - 2026-06-21
  Completed (0 tasks)
  Started (0 tasks)

2026-06-08 - 2026-06-14
  Completed (2 tasks)
    Project Due Description
    ------- --- ------------------
    Home        at this week start
                one second before

  Started (1 tasks)
    Project Due Description
    ------- --- -----------------------
                started
                  2026-06-07 first note


! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.weekstart:monday
$ orv rc.weekstart=friday timesheet
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.weekstart:friday
! The 'weekstart' configuration variable may only contain 'Sunday' or 'Monday'.
[exit 2]
# A word that begins with a number counts; one that does not shows nothing; two words show one week.
$ orv timesheet 2x | grep -c Completed
2
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv timesheet x2 | wc -c
0
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv timesheet 2 3 | grep -c Completed
1
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# The weeks asked for are shown whatever the data reaches; a huge or overflowing count stops at
# the week that holds the start of 1970.
$ orv timesheet 6 | grep -c Completed
6
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv timesheet 99999999999999999999999 | grep -c Completed
2947
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv timesheet 1000000 | grep -A2 '^1969'
1969-12-28 - 1970-01-03
  Completed (0 tasks)
  Started (0 tasks)
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv rc._forcecolor=on timesheet | head -2 | cat -v

^[[1m2026-06-14 - 2026-06-20^[[0m
! [38;5;3mORVRC override: {{.*}}/orvrc[0m
! [38;5;3mORVDATA override: {{.*}}/data[0m
! [38;5;3mConfiguration override rc._forcecolor:on[0m
# The row formats come from the settings, for every row of every week.
$ orv rc.dateformat.report=D.M.Y rc.dateformat=M/D rc.indent.annotation=4 timesheet 4 | grep -v '^$'
06/14 - 06/20
  Completed (1 tasks)
    Project Due Description
    ------- --- ------------------
    Home        at this week start
  Started (0 tasks)
06/07 - 06/13
  Completed (1 tasks)
    Project Due Description
    ------- --- -----------------
                one second before
  Started (1 tasks)
    Project Due Description
    ------- --- --------------------
                started
                    06/07 first note
05/31 - 06/06
  Completed (1 tasks)
    Project Due        Description
    ------- ---------- ----------------------
            05.06.2026 at an older week start
  Started (0 tasks)
05/24 - 05/30
  Completed (0 tasks)
  Started (0 tasks)
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.dateformat.report:D.M.Y
! Configuration override rc.dateformat:M/D
! Configuration override rc.indent.annotation:4
