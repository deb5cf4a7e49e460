# delete asks for every task while confirmation is on, and only under the bulk rule when off.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ orv add Alpha project:Home && orv add Beta project:Home && orv add Gamma && orv add Delta && orv add Epsilon && orv add Zeta
Created task 1.
Created task 2.
Created task 3.
Created task 4.
Created task 5.
Created task 6.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
! The project 'Home' has changed.  Project 'Home' is 0% complete (2 of 2 tasks remaining).
$ cp data/pending.data pending.before && cp data/undo.data undo.before
$ orv 1 delete
< no
Delete task 1 'Alpha'? (yes/no) Task not deleted.
Deleted 0 tasks.
[exit 1]
# The end of input answers no.
$ orv 1 delete < /dev/null
Delete task 1 'Alpha'? (yes/no) Task not deleted.
Deleted 0 tasks.
[exit 1]
$ cmp pending.before data/pending.data && cmp undo.before data/undo.data
$ orv 1 delete
< y
Delete task 1 'Alpha'? (yes/no) Deleting task 1 'Alpha'.
Deleted 1 task.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
$ grep Alpha data/pending.data
[description:"Alpha" end:"1781524800" entry:"1781524800" modified:"1781524800" project:"Home" status:"deleted" uuid:"{{[0-9a-f-]+}}"]
$ orv 1 delete
Task 1 'Alpha' is not deletable.
Deleted 0 tasks.
[exit 1]
# Several tasks under confirmation: a four-way question each; all grants the rest.
$ orv 2-4 delete
< all
Delete task 2 'Beta'? (yes/no/all/quit) Deleting task 2 'Beta'.
Deleting task 3 'Gamma'.
Deleting task 4 'Delta'.
Deleted 3 tasks.
! The project 'Home' has changed.  Project 'Home' is 0% complete (0 of 0 tasks remaining).
$ orv 5 6 delete
< n
< quit
Delete task 5 'Epsilon'? (yes/no/all/quit) Task not deleted.
Delete task 6 'Zeta'? (yes/no/all/quit) Task not deleted.
Deleted 0 tasks.
[exit 1]
# With confirmation off, one or two tasks go without a question; three meet the bulk rule.
$ orv rc.confirmation=off 5 6 delete keep note
Deleting task 5 'Epsilon'.
Deleting task 6 'Zeta'.
Deleted 2 tasks.
! Configuration override rc.confirmation:off
$ grep -c 'annotation_1781524800:"keep note"' data/pending.data
2
$ orv add One && orv add Two && orv add Three
Created task 7.
Created task 8.
Created task 9.
$ orv rc.confirmation=off 7-9 delete
< yes
< quit
Delete task 7 'One'? (yes/no/all/quit) Deleting task 7 'One'.
Delete task 8 'Two'? (yes/no/all/quit) Task not deleted.
Deleted 1 task.
! Configuration override rc.confirmation:off
[exit 1]
# A completed task keeps its end; a deleted one chosen by uuid is refused with id 0.
$ ORV_NOW=1781000000 orv log Paid rent && orv list > /dev/null
$ orv rc.confirmation=off $(grep Paid data/completed.data | grep -o 'uuid:"[^"]*"' | cut -d'"' -f2) delete
Deleting task {{[0-9a-f-]+}} 'Paid rent'.
Deleted 1 task.
! Configuration override rc.confirmation:off
$ grep Paid data/completed.data | grep -o '[a-z]*:"[0-9a-z]*"'
end:"1781000000"
entry:"1781000000"
modified:"1781524800"
status:"deleted"
$ orv rc.confirmation=off $(grep Alpha data/completed.data | grep -o 'uuid:"[^"]*"' | cut -d'"' -f2) delete
Task 0 'Alpha' is not deletable.
Deleted 0 tasks.
! Configuration override rc.confirmation:off
[exit 1]
$ orv 99 delete
! No tasks specified.
[exit 1]
# A deleted blocker unblocks the tasks that waited on it.
$ orv add Base && orv add Roof depends:3
Created task 3.
Created task 4.
$ orv rc.confirmation=off 3 delete
Deleting task 3 'Base'.
Unblocked 4 'Roof'.
Deleted 1 task.
! Configuration override rc.confirmation:off
