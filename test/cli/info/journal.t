# The journal of information: one row per recorded change, read from undo.data.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label' >> orvrc
$ orv add Write report project:Work
# Created and never changed: no journal.
$ orv 1 info | grep -c Modification
0
[exit 1]
$ ORV_NOW=1781528400 orv 1 start
$ ORV_NOW=1781532000 orv 1 stop
$ ORV_NOW=1781535600 orv 1 modify project:Home +x
# Start to stop is the time between the two transactions.
$ ORV_NOW=1781539200 orv 1 info
Name          Value
------------- ----------------------------------------------
ID            1
Description   Write report
Status        Pending
Project       Home
Entered       2026-06-15 12:00:00 (4h)
Last modified 2026-06-15 15:00:00 (1h)
Tags          x
Virtual tags  PENDING READY TAGGED UNBLOCKED LATEST PROJECT
UUID          {{[0-9a-f-]+}}
Urgency        1.8

    project      1 *    1 =      1
    tags       0.8 *    1 =    0.8
                            ------
                               1.8

Date                Modification
------------------- --------------------------------------
2026-06-15 13:00:00 Start set to '2026-06-15 13:00:00'.
2026-06-15 14:00:00 Start deleted (duration: PT1H).
2026-06-15 15:00:00 Tags set to 'x'.
                    Project changed from 'Work' to 'Home'.

$ orv add Other task
$ orv 2 info | grep -c Modification
0
[exit 1]
# A last transaction cut short is left out; the rows before it are shown.
$ cp data/undo.data whole.data
$ grep -m1 '^old' data/undo.data | sed 's/^/time 1781540000\n/' >> data/undo.data
$ tail -2 data/undo.data | cut -c1-4
time
old 
$ orv 1 info rc.verbose=nothing | tail -5
2026-06-15 13:00:00 Start set to '2026-06-15 13:00:00'.
2026-06-15 14:00:00 Start deleted (duration: PT1H).
2026-06-15 15:00:00 Tags set to 'x'.
                    Project changed from 'Work' to 'Home'.

$ cp whole.data data/undo.data
$ echo 'time 1781540000' >> data/undo.data
$ orv 1 info rc.verbose=nothing | tail -5
2026-06-15 13:00:00 Start set to '2026-06-15 13:00:00'.
2026-06-15 14:00:00 Start deleted (duration: PT1H).
2026-06-15 15:00:00 Tags set to 'x'.
                    Project changed from 'Work' to 'Home'.

# With the journal off, undo.data is not read: a damaged line there does no harm.
$ cp whole.data data/undo.data
$ printf 'time 1781540000\nold [bad\nnew [description:"x" uuid:"%s"]\n---\n' "$(orv _get 1.uuid)" >> data/undo.data
$ orv 1 info rc.verbose=nothing
! Orvane no longer supports file format 1, originally used between 27 November 2006 and 31 December 2007.
[exit 2]
$ orv 1 info rc.verbose=nothing rc.journal.info=off | tail -3
                            ------
                               1.8

# Interleaved changes of two tasks: each shows its own, oldest first.
$ cp whole.data data/undo.data
$ ORV_NOW=1781540000 orv 2 modify +y
$ ORV_NOW=1781541000 orv 1 modify -x
$ ORV_NOW=1781542000 orv 2 modify project:Side
$ orv info rc.verbose=nothing | grep -E '^(ID|20[0-9-]+ [0-9:]+ )'
ID            1
2026-06-15 13:00:00 Start set to '2026-06-15 13:00:00'.
2026-06-15 14:00:00 Start deleted (duration: PT1H).
2026-06-15 15:00:00 Tags set to 'x'.
2026-06-15 16:30:00 Tags deleted.
ID            2
2026-06-15 16:13:20 Tags set to 'y'.
2026-06-15 16:46:40 Project set to 'Side'.
# Repeated and unchained lines: each change compares its own before and after.
$ u=$(orv _get 1.uuid); a="[description:\"A\" entry:\"1781524800\" status:\"pending\" uuid:\"$u\"]"; b="[description:\"B\" entry:\"1781524800\" status:\"pending\" uuid:\"$u\"]"; c="[description:\"A\" entry:\"1781524800\" project:\"P\" status:\"pending\" uuid:\"$u\"]"; printf 'time 178155000%s\nold %s\nnew %s\n---\n' 1 "$a" "$b" 2 "$a" "$b" 3 "$c" "$a" 4 "$b" "$c" 5 "$c" "$c" > data/undo.data
$ orv 1 info rc.verbose=nothing | sed -n '/^2026-06-15 19:/,/No changes/p'
2026-06-15 19:00:01 Description changed from 'A' to 'B'.
2026-06-15 19:00:02 Description changed from 'A' to 'B'.
2026-06-15 19:00:03 Project deleted.
2026-06-15 19:00:04 Project set to 'P'.
                    Description changed from 'B' to 'A'.
2026-06-15 19:00:05 No changes made.
