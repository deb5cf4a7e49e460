# start, stop and done move one task through its life; refusals leave it as it was.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ orv add Buy milk project:Home
Created task 1.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
$ orv 1 stop
Task 1 'Buy milk' not started.
Stopped 0 tasks.
[exit 1]
$ orv 1 start
Starting task 1 'Buy milk'.
Started 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ cat data/pending.data
[description:"Buy milk" entry:"1781524800" modified:"1781524800" project:"Home" start:"1781524800" status:"pending" uuid:"{{[0-9a-f-]+}}"]
$ orv 1 start
Task 1 'Buy milk' already started.
Started 0 tasks.
[exit 1]
$ orv 1 stop
Stopping task 1 'Buy milk'.
Stopped 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ cat data/pending.data
[description:"Buy milk" entry:"1781524800" modified:"1781524800" project:"Home" status:"pending" uuid:"{{[0-9a-f-]+}}"]
$ orv 1 start
Starting task 1 'Buy milk'.
Started 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ orv rc.journal.time=on 1 done finally
Completed task 1 'Buy milk'.
Completed 1 task.
! Configuration override rc.journal.time:on
! The project 'Home' has changed.  Project 'Home' is 100% complete (0 of 1 tasks remaining).
$ cat data/pending.data
[annotation_1781524800:"finally" annotation_1781524801:"Stopped task" description:"Buy milk" end:"1781524800" entry:"1781524800" modified:"1781524800" project:"Home" status:"completed" uuid:"{{[0-9a-f-]+}}"]
$ cp data/pending.data before.data
$ orv 1 done
Task 1 'Buy milk' is neither pending nor waiting.
Completed 0 tasks.
[exit 1]
$ cmp before.data data/pending.data && echo same
same
$ orv 7 done
! No tasks specified.
[exit 1]
