# modify changes the stored task; a modification that changes nothing is skipped silently.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ orv add Buy milk project:Home
Created task 1.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
$ orv 1 modify due:eow
Modifying task 1 'Buy milk'.
Modified 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ cat data/pending.data
[description:"Buy milk" due:"1781999999" entry:"1781524800" modified:"1781524800" project:"Home" status:"pending" uuid:"{{[0-9a-f-]+}}"]
$ cp data/pending.data before.data
$ orv 1 modify
Modified 0 tasks.
$ orv 1 modify due:eow
Modified 0 tasks.
$ cmp before.data data/pending.data && wc -l < data/undo.data
7
$ orv 1 modify Buy oat milk project:Shop
Modifying task 1 'Buy oat milk'.
Modified 1 task.
! The project 'Home' has changed.  Project 'Home' is 0% complete (0 of 0 tasks remaining).
! The project 'Shop' has changed.  Project 'Shop' is 0% complete (1 task remaining).
$ orv 9 modify +x
! No tasks specified.
[exit 1]
