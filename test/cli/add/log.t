# log stores a completed task without id; recurring and waiting tasks are refused untouched.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,new-uuid,affected,project >> orvrc
$ orv log Paid rent
Logged task {{[0-9a-f-]+}}.
$ cat data/completed.data
[description:"Paid rent" end:"1781524800" entry:"1781524800" modified:"1781524800" status:"completed" uuid:"{{[0-9a-f-]+}}"]
$ cp data/completed.data before.data
$ orv log x recur:weekly due:tomorrow
! You cannot log recurring tasks.
[exit 2]
$ orv log Call back wait:tomorrow
! You cannot log waiting tasks.
[exit 2]
$ orv log
! Additional text must be provided.
[exit 2]
$ cmp before.data data/completed.data && wc -c < data/pending.data && wc -l < data/undo.data
0
3
$ orv rc.verbose=new-id log Mowed lawn project:Garden
! Configuration override rc.verbose:new-id
$ orv log Weeded project:Garden
Logged task {{[0-9a-f-]+}}.
! The project 'Garden' has changed.  Project 'Garden' is 100% complete (0 of 2 tasks remaining).
