# Deleting an instance can take its siblings and template; deleting a template, its instances.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ echo confirmation=off >> orvrc
$ printf '%s\n' '[description:"Water" due:"1781000000" entry:"1781000000" mask:"---" recur:"weekly" status:"recurring" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Water" due:"1781000000" entry:"1781000000" imask:"0" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"22222222-2222-4222-8222-222222222222"]' '[description:"Water" due:"1781604800" entry:"1781000000" imask:"1" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"33333333-3333-4333-8333-333333333333"]' '[description:"Water" due:"1782209600" entry:"1781000000" imask:"2" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"44444444-4444-4444-8444-444444444444"]' > fixture
$ cp fixture data/pending.data
$ orv 3 delete
< no
Deleting task 3 'Water'.
This is a recurring task.  Do you want to delete all pending recurrences of this same task? (yes/no) Deleted 1 task.
$ grep -o ' mask:"[^"]*"\|status:"[a-z]*"' data/pending.data
 mask:"-X-"
status:"recurring"
status:"pending"
status:"deleted"
status:"pending"
$ cp fixture data/pending.data
$ orv 3 delete
< yes
Deleting task 3 'Water'.
This is a recurring task.  Do you want to delete all pending recurrences of this same task? (yes/no) Deleting recurring task 2 'Water'.
Deleting recurring task 4 'Water'.
Deleted 3 tasks.
$ grep -o ' mask:"[^"]*"\|status:"[a-z]*"\|end:"[0-9]*"' data/pending.data
end:"1781524800"
 mask:"XXX"
status:"deleted"
end:"1781524800"
status:"deleted"
end:"1781524800"
status:"deleted"
end:"1781524800"
status:"deleted"
$ cp fixture data/pending.data
$ orv rc.recurrence.confirmation=no 3 delete
Deleting task 3 'Water'.
Deleted 1 task.
! Configuration override rc.recurrence.confirmation:no
$ grep -c 'status:"deleted"' data/pending.data
1
# Two instances chosen: the second, deleted through the first, is neither refused nor counted.
$ cp fixture data/pending.data
$ orv rc.recurrence.confirmation=yes 2 3 delete
Deleting task 2 'Water'.
Deleting recurring task 3 'Water'.
Deleting recurring task 4 'Water'.
Deleted 3 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ grep -c 'status:"deleted"' data/pending.data
4
# A template: prompt and no ask; yes goes on without asking.
$ cp fixture data/pending.data
$ orv 1 delete
< no
Deleting task 1 'Water'.
This is a recurring task.  Do you want to delete all pending recurrences of this same task? (yes/no) Deleted 1 task.
$ cp fixture data/pending.data
$ orv rc.recurrence.confirmation=no 1 delete
< yes
Deleting task 1 'Water'.
This is a recurring task.  Do you want to delete all pending recurrences of this same task? (yes/no) Deleting recurring task 2 'Water'.
Deleting recurring task 3 'Water'.
Deleting recurring task 4 'Water'.
Deleted 4 tasks.
! Configuration override rc.recurrence.confirmation:no
$ cp fixture data/pending.data
$ orv rc.recurrence.confirmation=yes 1 2 delete
Deleting task 1 'Water'.
Deleting recurring task 2 'Water'.
Deleting recurring task 3 'Water'.
Deleting recurring task 4 'Water'.
Deleted 4 tasks.
! Configuration override rc.recurrence.confirmation:yes
# A template without pending instances goes alone, without the question.
$ head -1 fixture > data/pending.data
$ orv 1 delete
Deleting task 1 'Water'.
Deleted 1 task.
# An instance whose template is gone: its siblings go, and nothing empty is stored.
$ sed 1d fixture > data/pending.data
$ orv rc.recurrence.confirmation=yes 1 delete
Deleting task 1 'Water'.
Deleting recurring task 2 'Water'.
Deleting recurring task 3 'Water'.
Deleted 3 tasks.
! Configuration override rc.recurrence.confirmation:yes
$ wc -l < data/pending.data && grep -c 'description:"Water".*status:"deleted"' data/pending.data
3
3
