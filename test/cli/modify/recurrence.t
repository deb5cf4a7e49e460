# Recurrence stays consistent, and a change to one instance can reach its siblings and parent.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ printf '%s\n' '[description:"Water" due:"1781000000" entry:"1781000000" mask:"--" recur:"weekly" status:"recurring" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Water" due:"1781000000" entry:"1781000000" imask:"0" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"22222222-2222-4222-8222-222222222222"]' '[description:"Water" due:"1781604800" entry:"1781000000" imask:"1" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"33333333-3333-4333-8333-333333333333"]' > data/pending.data
$ orv add Plain
Created task 4.
$ orv 4 modify recur:weekly
! You cannot specify a recurring task without a due date.
[exit 2]
$ orv 1 modify due:
! You cannot remove the due date from a recurring task.
[exit 2]
$ orv 1 modify recur:
! You cannot remove the recurrence from a recurring task.
[exit 2]
$ orv 2 modify +a
< no
Modifying task 2 'Water'.
This is a recurring task.  Do you want to modify all pending recurrences of this same task? (yes/no) Modified 1 task.
$ orv 2 modify +b
< yes
Modifying task 2 'Water'.
This is a recurring task.  Do you want to modify all pending recurrences of this same task? (yes/no) Modifying recurring task 3 'Water'.
Modified 2 tasks.
$ grep -o 'tags:"[a-z,]*"' data/pending.data
tags:"b"
tags:"a,b"
tags:"b"
# Both instances chosen: the second, already changed through the first, is not changed again.
$ orv rc.recurrence.confirmation=yes 2 3 modify +c
Modifying task 2 'Water'.
Modifying recurring task 3 'Water'.
Modified 2 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ orv rc.recurrence.confirmation=yes 1 modify +d
Modifying task 1 'Water'.
Modifying recurring task 2 'Water'.
Modifying recurring task 3 'Water'.
Modified 3 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ grep -o 'tags:"[a-z,]*"' data/pending.data
tags:"b,c,d"
tags:"a,b,c,d"
tags:"b,c,d"
