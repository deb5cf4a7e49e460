# Collection glances at the raw lines of completed.data to learn that nothing would move. It
# reads each line's fields as loading does: values that end in "uuid:" or start with a blank
# are never taken for the uuid, so a task left in both files, as a crash can leave it, is found
# and settled.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf 'uda.zz.type=string\nuda.zzz.type=string\nverbose=new-id,affected\n' >> orvrc
$ orv add t "zz:x uuid:" "zzz: y"
Created task 1.
$ orv _get 1.zz 1.zzz
x uuid:  y
$ orv 1 done
Completed task 1 't'.
Completed 1 task.
$ orv list
! No matches.
[exit 1]
$ grep -c 'zz:"x uuid:" zzz:" y"' data/completed.data
1
# The copy a crash left behind in pending.data, open and modified no later.
$ sed 's/ end:"[0-9]*"//; s/status:"completed"/status:"pending"/' data/completed.data > data/pending.data
$ echo 'verbose=footnote' >> orvrc
$ orv all
! Task {{[0-9a-f-]+}} was stored twice, differently; the copy modified later is kept.
 1 P  {{[0-9a-f]+}} t
$ orv all
 1 P  {{[0-9a-f]+}} t
$ cat data/pending.data | wc -l
1
$ cat data/completed.data | wc -l
0
