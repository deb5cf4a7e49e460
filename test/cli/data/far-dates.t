# Dates of any year stored in a task are read as the stored seconds by every reader: 1975 and
# 2039 lie outside the epoch numbers a user may type, and 2100 beyond 32 bits.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' verbose=nothing uda.review.type=date uda.review.label=Review >> orvrc
$ orv add Early due:1975-01-01 && orv add Late due:2037-12-31 && orv add Past due:2039-01-01 && orv add Far due:2100-01-15 review:2100-01-15
$ grep -o 'due:"[0-9]*"' data/pending.data
due:"157766400"
due:"2145830400"
due:"2177452800"
due:"4103654400"
$ rm data/pending.data
# The same four, started now, with annotations and a date attribute of their own year.
$ printf '%s\n' '[annotation_157766400:"early note" description:"Early" due:"157766400" entry:"1781524800" modified:"1781524800" start:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"Late" due:"2145830400" entry:"1781524800" modified:"1781524800" start:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"Past" due:"2177452800" entry:"1781524800" modified:"1781524800" start:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]' '[annotation_4103654400:"far note" description:"Far" due:"4103654400" entry:"1781524800" modified:"1781524800" review:"4103654400" start:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000004"]' > data/pending.data
$ cp data/pending.data before
$ orv 1 info
ID            1
Description   Early
                1975-01-01 00:00:00 early note
Status        Pending
Entered       2026-06-15 12:00:00 ()
Start         2026-06-15 12:00:00
Due           1975-01-01 00:00:00
Last modified 2026-06-15 12:00:00 ()
Virtual tags  ACTIVE ANNOTATED OVERDUE PENDING READY UNBLOCKED
UUID          00000000-0000-4000-8000-000000000001
Urgency       16.8

    active           1 *    4 =      4
    annotations    0.8 *    1 =    0.8
    due              1 *   12 =     12
                                ------
                                  16.8

$ orv 4 info
ID            4
Description   Far
                2100-01-15 00:00:00 far note
Status        Pending
Entered       2026-06-15 12:00:00 ()
Start         2026-06-15 12:00:00
Due           2100-01-15 00:00:00
Last modified 2026-06-15 12:00:00 ()
Virtual tags  ACTIVE ANNOTATED PENDING READY UDA UNBLOCKED LATEST
UUID          00000000-0000-4000-8000-000000000004
Urgency        7.2
Review        2100-01-15 00:00:00

    active           1 *    4 =      4
    annotations    0.8 *    1 =    0.8
    due            0.2 *   12 =    2.4
                                ------
                                   7.2

$ orv list
 1 1975-01-01 Early [1]   16.8
 2 2037-12-31 Late         6.4
 3 2039-01-01 Past         6.4
 4 2100-01-15 Far [1]      7.2
$ orv export
[
{"id":1,"description":"Early","due":"19750101T000000Z","entry":"20260615T120000Z","modified":"20260615T120000Z","start":"20260615T120000Z","status":"pending","uuid":"00000000-0000-4000-8000-000000000001","annotations":[{"entry":"19750101T000000Z","description":"early note"}],"urgency":16.8},
{"id":2,"description":"Late","due":"20371231T000000Z","entry":"20260615T120000Z","modified":"20260615T120000Z","start":"20260615T120000Z","status":"pending","uuid":"00000000-0000-4000-8000-000000000002","urgency":6.4},
{"id":3,"description":"Past","due":"20390101T000000Z","entry":"20260615T120000Z","modified":"20260615T120000Z","start":"20260615T120000Z","status":"pending","uuid":"00000000-0000-4000-8000-000000000003","urgency":6.4},
{"id":4,"description":"Far","due":"21000115T000000Z","entry":"20260615T120000Z","modified":"20260615T120000Z","review":"21000115T000000Z","start":"20260615T120000Z","status":"pending","uuid":"00000000-0000-4000-8000-000000000004","annotations":[{"entry":"21000115T000000Z","description":"far note"}],"urgency":7.2}
]
$ orv burndown > /dev/null
$ orv timesheet

2026-06-14 - 2026-06-20
  Completed (0 tasks)
  Started (4 tasks)
            1975-01-01 Early
                         1975-01-01 early note
            2037-12-31 Late
            2039-01-01 Past
            2100-01-15 Far
                         2100-01-15 far note


$ orv calendar > /dev/null
$ orv calendar due

       January 1975              February 1975              March 1975        
   1           1  2  3  4    5                    1    9                    1
   2  5  6  7  8  9 10 11    6  2  3  4  5  6  7  8   10  2  3  4  5  6  7  8
   3 12 13 14 15 16 17 18    7  9 10 11 12 13 14 15   11  9 10 11 12 13 14 15
   4 19 20 21 22 23 24 25    8 16 17 18 19 20 21 22   12 16 17 18 19 20 21 22
   5 26 27 28 29 30 31       9 23 24 25 26 27 28      13 23 24 25 26 27 28 29
                                                      14 30 31

# An unchanged edit form stores nothing: every date in it reads back as the stored instant.
$ for id in 1 2 3 4; do EDIT_SAVE=$PWD/form$id orv rc.editor="$CASEDIR/../edit/editor.sh" $id edit; done
Launching '{{.*}}' now...
Editing complete.
No edits were detected.
Launching '{{.*}}' now...
Editing complete.
No edits were detected.
Launching '{{.*}}' now...
Editing complete.
No edits were detected.
Launching '{{.*}}' now...
Editing complete.
No edits were detected.
$ grep -h -e '  Due:' -e 'Annotation:.*note' -e 'UDA review' form1 form2 form3 form4
  Due:               1975-01-01 00:00:00
  Annotation:        1975-01-01 00:00:00 -- early note
  UDA review:        
  Due:               2037-12-31 00:00:00
  UDA review:        
  Due:               2039-01-01 00:00:00
  UDA review:        
  Due:               2100-01-15 00:00:00
  Annotation:        2100-01-15 00:00:00 -- far note
  UDA review:        2100-01-15 00:00:00
$ cmp before data/pending.data
# The date states: due, due today and overdue, in the filter and the colour rules.
$ orv overdue
 1 1975-01-01 Early                   16.8
                1975-01-01 early note
$ orv +OVERDUE count
1
$ orv +DUE count
0
$ orv rc.due=0 +DUE count
3
$ orv +TODAY count
0
$ orv +DUETODAY count
0
# Early is coloured overdue; with a window of no end the others are coloured due.
$ orv rc.due=0 rc._forcecolor=on rc.color.active= rc.color.alternate= list | cat -v
^[[38;5;9m 1^[[0m^[[38;5;9m ^[[0m^[[38;5;9m1975-01-01^[[0m^[[38;5;9m ^[[0m^[[38;5;9mEarly [1]  ^[[0m^[[38;5;9m ^[[0m^[[38;5;9m16.8^[[0m
^[[38;5;1m 2^[[0m^[[38;5;1m ^[[0m^[[38;5;1m2037-12-31^[[0m^[[38;5;1m ^[[0m^[[38;5;1mLate       ^[[0m^[[38;5;1m ^[[0m^[[38;5;1m 6.4^[[0m
^[[38;5;1m 3^[[0m^[[38;5;1m ^[[0m^[[38;5;1m2039-01-01^[[0m^[[38;5;1m ^[[0m^[[38;5;1mPast       ^[[0m^[[38;5;1m ^[[0m^[[38;5;1m 6.4^[[0m
^[[38;5;1m 4^[[0m^[[38;5;1m ^[[0m^[[38;5;1m2100-01-15^[[0m^[[38;5;1m ^[[0m^[[38;5;1mFar [1]    ^[[0m^[[38;5;1m ^[[0m^[[38;5;1m 7.2^[[0m
# The coloured calendar marks 1 January 1975 overdue.
$ orv rc._forcecolor=on calendar due | cat -v | grep -o '48;5;9m *[0-9][0-9]*'
48;5;9m 1
$ orv _get 1.annotations.1.entry.year 4.annotations.1.entry.year 4.annotations.1.entry
1975 2100 2100-01-15T00:00:00
$ cmp before data/pending.data
# A template due in 2099 with an until in 2099 makes its instance.
$ orv add Yearly due:2099-01-15 recur:monthly until:2099-06-01
$ orv list Yearly
 6 R 2099-01-15 73.0y Yearly       2.4
$ orv _get 5.status 5.mask 6.status 6.due 6.until 6.imask
recurring - pending 2099-01-15T00:00:00 2099-06-01T00:00:00 0
