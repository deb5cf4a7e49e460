# information shows every fact about the matching tasks, their urgency terms and their journal.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' 'verbose=blank,label,footnote' 'uda.size.type=numeric' 'uda.size.label=Size' 'uda.est.type=duration' 'uda.est.label=Estimate' 'uda.when.type=date' 'uda.when.label=When' 'uda.note.type=string' >> orvrc
$ orv 1 info
! No matches.
[exit 1]
$ printf '%s\n' '[description:"plain" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' > data/pending.data
# A minimal task: exactly these rows.
$ orv 1 info

Name         Value
------------ ------------------------------------
ID           1
Description  plain
Status       Pending
Entered      2026-06-14 12:00:00 (1d)
Virtual tags PENDING READY UNBLOCKED LATEST
UUID         00000000-0000-4000-8000-000000000001
Urgency      0.01

    age  0.003 *    2 =  0.005
                        ------
                          0.01

$ orv 1 info rc.verbose=nothing
ID           1
Description  plain
Status       Pending
Entered      2026-06-14 12:00:00 (1d)
Virtual tags PENDING READY UNBLOCKED LATEST
UUID         00000000-0000-4000-8000-000000000001
Urgency      0.01

    age  0.003 *    2 =  0.005
                        ------
                          0.01

# An id alone assumes information, with the header saying so.
$ orv 1 rc.verbose=header 2>&1 >/dev/null | grep assuming
No command specified - assuming 'information'.
$ printf '%s\n' '[annotation_1781510000:"second note" annotation_1781500000:"first note" depends:"00000000-0000-4000-8000-000000000001" description:"rich" entry:"1781000000" est:"PT2H" legacy:"" project:"Home.Garden" size:"3" status:"pending" tags:"next,home" uuid:"00000000-0000-4000-8000-000000000002" when:"1781600000" note:"" due:"1781611200"]' >> data/pending.data
$ printf '%s\n' '[description:"old" end:"1781400000" entry:"1781300000" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]' > data/completed.data
# Annotations in name order under the description, dependencies both ways, user-defined
# attributes by type (an empty one gives no row), then attributes no column knows.
$ orv 2 info rc.verbose=label
Name                 Value
-------------------- -----------------------------------------------------------
ID                   2
Description          rich
                       2026-06-15 05:06:40 first note
                       2026-06-15 07:53:20 second note
Status               Pending
Project              Home.Garden
This task blocked by 1 plain
Entered              2026-06-09 10:13:20 (6d)
Due                  2026-06-16 12:00:00
Tags                 next home
Virtual tags         ANNOTATED BLOCKED DUE MONTH ORPHAN PENDING TAGGED TOMORROW
                     UDA WEEK YEAR LATEST PROJECT
UUID                 00000000-0000-4000-8000-000000000002
Urgency              21.18
Estimate             PT2H
Size                 3
When                 2026-06-16 08:53:20
[legacy              ]

    project          1 *    1 =      1
    blocked          1 *   -5 =     -5
    annotations    0.9 *    1 =    0.9
    tags           0.9 *    1 =    0.9
    due          0.695 *   12 =   8.34
    age          0.016 *    2 =  0.033
    TAG next         1 *   15 =     15
                                ------
                                 21.18

$ orv 1 info rc.verbose=nothing
ID                    1
Description           plain
Status                Pending
This task is blocking 2 rich
Entered               2026-06-14 12:00:00 (1d)
Virtual tags          BLOCKING PENDING READY UNBLOCKED
UUID                  00000000-0000-4000-8000-000000000001
Urgency               8.005

    blocking      1 *    8 =      8
    age       0.003 *    2 =  0.005
                             ------
                              8.005

# A completed task has no working id; annotation dates follow their own format.
$ orv status:completed info rc.verbose=nothing
ID           -
Description  old
Status       Completed
Entered      2026-06-12 21:33:20 (2d)
End          2026-06-14 01:20:00
Virtual tags COMPLETED UNBLOCKED
UUID         00000000-0000-4000-8000-000000000003
Urgency      0.01

    age  0.005 *    2 =  0.011
                        ------
                          0.01

$ orv 2 info rc.verbose=nothing rc.indent.annotation=0 rc.dateformat.info= rc.dateformat.annotation=D.M | grep -E 'note|Entered'
                     15.06 first note
                     15.06 second note
Entered              2026-06-09 (6d)
# Several tasks: groups in selection order, each after a blank line.
$ orv info rc.verbose=blank | grep -E '^$|^ID'

ID                    1



ID                   2



ID           -


# Nothing matches.
$ orv 99 info
! No matches.
[exit 1]
# With colour on: the header colour, and the odd rows and their gaps in the alternate colour; a
# colour that is no colour ends the run.
$ printf '%s\n' '[description:"plain" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' > data/pending.data
$ orv 1 info rc._forcecolor=on rc.verbose=label rc.color.label=underline 'rc.color.alternate=on blue' 2>/dev/null | cat -v | head -5
^[[4mName        ^[[0m ^[[4mValue                               ^[[0m
ID           1
^[[44mDescription ^[[0m^[[44m ^[[0m^[[44mplain                               ^[[0m
Status       Pending
^[[44mEntered     ^[[0m^[[44m ^[[0m^[[44m2026-06-14 12:00:00 (1d)            ^[[0m
$ orv 1 info rc._forcecolor=on rc.verbose=nothing rc.color.alternate=bogus
! The color 'bogus' is not recognized.
[exit 2]
