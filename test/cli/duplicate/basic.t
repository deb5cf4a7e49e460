# duplicate stores a copy of each chosen task under a new uuid; instances are cut loose.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ printf '%s\n' '[annotation_1781000000:"note" depends:"99999999-9999-4999-8999-999999999999" description:"Paint" entry:"1781000000" project:"Home" start:"1781000500" status:"pending" tags:"brush" uuid:"aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"]' '[description:"Water" due:"1781000000" entry:"1781000000" mask:"-" recur:"weekly" status:"recurring" until:"1790000000" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Water" due:"1781000000" entry:"1781000000" imask:"0" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" until:"1790000000" uuid:"22222222-2222-4222-8222-222222222222"]' > data/pending.data
$ cp data/pending.data pending.before
$ orv 1 duplicate
Duplicated task 1 'Paint'.
Created task 4.
Duplicated 1 task.
! The project 'Home' has changed.  Project 'Home' is 0% complete (2 of 2 tasks remaining).
$ sed -n 4p data/pending.data
[annotation_1781000000:"note" depends:"99999999-9999-4999-8999-999999999999" description:"Paint" entry:"1781524800" modified:"1781524800" project:"Home" status:"pending" tags:"brush" uuid:"{{[0-9a-f-]+}}"]
$ sed -n 4p data/pending.data | grep -c aaaaaaaa
0
[exit 1]
$ head -3 data/pending.data | cmp - pending.before
$ orv 3 duplicate
Note: task 3 was a recurring task.  The duplicated task is not.
Duplicated task 3 'Water'.
Created task 5.
Duplicated 1 task.
$ sed -n 5p data/pending.data
[description:"Water" due:"1781000000" entry:"1781524800" modified:"1781524800" status:"pending" uuid:"{{[0-9a-f-]+}}"]
$ orv 2 duplicate
Note: task 2 was a parent recurring task.  The duplicated task is too.
Duplicated task 2 'Water'.
Created task 6.
Duplicated 1 task.
$ sed -n 6p data/pending.data
[description:"Water" due:"1781000000" entry:"1781524800" modified:"1781524800" recur:"weekly" status:"recurring" until:"1790000000" uuid:"{{[0-9a-f-]+}}"]
$ head -3 data/pending.data | cmp - pending.before
# Modifications and words apply to the copy; the source is untouched.
$ orv 1 duplicate project:Work Check again
Duplicated task 1 'Paint'.
Created task 7.
Duplicated 1 task.
! The project 'Home' has changed.  Project 'Home' is 0% complete (2 of 2 tasks remaining).
$ sed -n 7p data/pending.data | grep -o 'annotation_[0-9]*:"[^"]*"\|project:"[^"]*"'
annotation_1781000000:"note"
annotation_1781524800:"Check again"
project:"Work"
$ head -3 data/pending.data | cmp - pending.before
$ orv rc.verbose=affected,new-uuid 1 duplicate
Duplicated task 1 'Paint'.
Created task {{[0-9a-f-]+}}.
Duplicated 1 task.
! Configuration override rc.verbose:affected,new-uuid
$ orv rc.verbose=affected 1 duplicate
Duplicated task 1 'Paint'.
Duplicated 1 task.
! Configuration override rc.verbose:affected
# With bulk 3, three tasks are each asked about; a declined copy is not stored.
$ wc -l < data/pending.data
9
$ orv 4-6 duplicate
< yes
< no
< no
Duplicate task 4 'Paint'? (yes/no/all/quit) Duplicated task 4 'Paint'.
Duplicate task 5 'Water'? (yes/no/all/quit) Task not duplicated.
Note: task 6 was a parent recurring task.  The duplicated task is too.
Duplicate task 6 'Water'? (yes/no/all/quit) Task not duplicated.
Created task 10.
Duplicated 1 task.
! The project 'Home' has changed.  Project 'Home' is 0% complete (5 of 5 tasks remaining).
[exit 1]
$ wc -l < data/pending.data
10
