# add names the new task by id and reports its project; the stored line holds what was given.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=blank,footnote,label,new-id,new-uuid,affected,edit,special,project,sync >> orvrc
$ orv add Buy milk project:Home +shop due:tomorrow
Created task 1.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
$ cat data/pending.data
[description:"Buy milk" due:"1781568000" entry:"1781524800" modified:"1781524800" project:"Home" status:"pending" tags:"shop" uuid:"{{[0-9a-f-]+}}"]
$ orv add Sell eggs
Created task 2.
$ orv add Paint fence project:Home wait:tomorrow
Created task 3.
! The project 'Home' has changed.  Project 'Home' is 0% complete (2 of 2 tasks remaining).
$ wc -l < data/pending.data
3
$ grep -c 'status:"waiting"' data/pending.data
1
