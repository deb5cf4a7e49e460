# add and log learn the next id and the project's progress from the stored lines: blank lines
# hold no task, a closed task not yet collected keeps its id, closed tasks count towards
# progress, and a line that needs parsing gives the same answers as the parse.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,project,affected >> orvrc
$ orv add one project:Home && orv add two project:Home && orv add three project:Work
Created task 1.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
Created task 2.
! The project 'Home' has changed.  Project 'Home' is 0% complete (2 of 2 tasks remaining).
Created task 3.
! The project 'Work' has changed.  Project 'Work' is 0% complete (1 task remaining).
$ orv 1 done
Completed task 1 'one'.
Completed 1 task.
! The project 'Home' has changed.  Project 'Home' is 50% complete (1 of 2 tasks remaining).
$ printf '\n  \n' >> data/pending.data
$ orv add four project:Home
Created task 4.
! The project 'Home' has changed.  Project 'Home' is 33% complete (2 of 3 tasks remaining).
$ orv log five project:Home
! The project 'Home' has changed.  Project 'Home' is 50% complete (2 of 4 tasks remaining).
$ orv _get 4.description
four
# An escaped value in another field leaves the count as a parse gives it.
$ sed -i 's/description:"four"/description:"fo\\"ur"/' data/pending.data
$ orv add six project:Home
Created task 5.
! The project 'Home' has changed.  Project 'Home' is 40% complete (3 of 5 tasks remaining).
# Without garbage collection every stored task takes an id, a closed one too.
$ sed 's/status:"pending"/status:"completed"/; s/uuid:"[0-9a-f]\{8\}/uuid:"00000000/' data/completed.data | head -1 >> data/pending.data
$ orv rc.gc=off rc.verbose=new-id add seven
Created task 7.
! Configuration override rc.gc:off
! Configuration override rc.verbose:new-id
$ orv rc.gc=off rc.verbose=nothing _get 7.description
seven
$ grep -c uuid data/pending.data
7
