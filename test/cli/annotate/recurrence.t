# A change to an instance of a recurring task can reach its pending siblings and its template,
# each exactly once per run; a completed instance is never reached.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ printf '%s\n' '[description:"Water" due:"1781000000" entry:"1781000000" mask:"+---" recur:"weekly" status:"recurring" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Water" due:"1781000000" entry:"1781000000" imask:"1" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"22222222-2222-4222-8222-222222222222"]' '[description:"Water" due:"1781604800" entry:"1781000000" imask:"2" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"33333333-3333-4333-8333-333333333333"]' '[description:"Water" due:"1782209600" entry:"1781000000" imask:"3" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"44444444-4444-4444-8444-444444444444"]' > data/pending.data
$ printf '%s\n' '[description:"Water" due:"1780395200" end:"1780400000" entry:"1780000000" imask:"0" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"completed" uuid:"55555555-5555-4555-8555-555555555555"]' > data/completed.data
$ cp data/completed.data completed.before
$ orv 2 annotate Fill can
< yes
Annotating task 2 'Water'.
This is a recurring task.  Do you want to annotate all pending recurrences of this same task? (yes/no) Annotating recurring task 3 'Water'.
Annotating recurring task 4 'Water'.
Annotated 3 tasks.
$ grep -c 'annotation_1781524800:"Fill can"' data/pending.data
4
$ cmp completed.before data/completed.data
# Declined, or recurrence.confirmation no: only the chosen instance.
$ orv 3 append now
< no
Appending to task 3 'Water now'.
This is a recurring task.  Do you want to append to all pending recurrences of this same task? (yes/no) Appended 1 task.
$ orv rc.recurrence.confirmation=no 4 prepend Soon:
Prepending to task 4 'Soon: Water'.
Prepended 1 task.
! Configuration override rc.recurrence.confirmation:no
$ grep -o 'description:"[A-Za-z: ]*"' data/pending.data
description:"Water"
description:"Water"
description:"Water now"
description:"Soon: Water"
# The template itself has no parent: no question, nothing carried.
$ orv 1 annotate Template only
Annotating task 1 'Water'.
Annotated 1 task.
$ grep -c 'Template only' data/pending.data
1
# Two instances chosen: siblings, both chosen ones and the template each take the text once.
$ orv rc.recurrence.confirmation=yes 2 3 annotate Twice
Annotating task 2 'Water'.
Annotating recurring task 3 'Water now'.
Annotating recurring task 4 'Soon: Water'.
Annotated 3 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ grep -o ':"Twice"' data/pending.data | wc -l
4
$ orv rc.recurrence.confirmation=yes 3 4 append again
Appending to task 3 'Water now again'.
Appending to recurring task 2 'Water again'.
Appending to recurring task 4 'Soon: Water again'.
Appended 3 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ grep -o 'description:"[A-Za-z: ]*"' data/pending.data
description:"Water again"
description:"Water again"
description:"Water now again"
description:"Soon: Water again"
$ cmp completed.before data/completed.data
# A template missing from both files is skipped, not stored as an empty task.
$ sed -i 1d data/pending.data && cp data/pending.data pending.before
$ orv rc.recurrence.confirmation=yes 1 annotate Orphan
Annotating task 1 'Water again'.
Annotating recurring task 2 'Water now again'.
Annotating recurring task 3 'Soon: Water again'.
Annotated 3 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ wc -l < data/pending.data && grep -c Orphan data/pending.data && grep -vc 'description:' data/pending.data
3
3
0
[exit 1]
