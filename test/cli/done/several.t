# Several tasks: refusals do not stop the others; a chain repaired by completing one task is not
# undone when a task it repaired is completed next.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ echo nag= >> orvrc
$ orv add First && orv add Second depends:1 && orv add Third depends:2
Created task 1.
Created task 2.
Created task 3.
$ orv 2 3 done
< yes
Completed task 2 'Second'.
Unblocked 3 'Third'.
Task 2 is blocked by:
  1 First
and is blocking:
  3 Third
Would you like the dependency chain fixed? (yes/no) Completed task 3 'Third'.
Task 3 is blocked by:
  1 First
Completed 2 tasks.
$ grep -c 'description:"Third"' data/pending.data
1
$ grep 'Third' data/pending.data | grep -c 'depends:"'$(grep First data/pending.data | sed 's/.*uuid:"\([^"]*\)".*/\1/')'"'
1
$ orv add Fourth project:P && orv add Fifth project:P
Created task 4.
Created task 5.
! The project 'P' has changed.  Project 'P' is 0% complete (1 task remaining).
! The project 'P' has changed.  Project 'P' is 0% complete (2 of 2 tasks remaining).
$ orv 2-5 done
< yes
< no
Task 2 'Second' is neither pending nor waiting.
Task 3 'Third' is neither pending nor waiting.
  - End will be set to '2026-06-15'.
  - Status will be changed from 'pending' to 'completed'.
Complete task 4 'Fourth'? (yes/no/all/quit) Completed task 4 'Fourth'.
  - End will be set to '2026-06-15'.
  - Status will be changed from 'pending' to 'completed'.
Complete task 5 'Fifth'? (yes/no/all/quit) Task not completed.
Completed 1 task.
! The project 'P' has changed.  Project 'P' is 50% complete (1 of 2 tasks remaining).
[exit 1]
$ orv rc.bulk=0 1 5 start
Starting task 1 'First'.
Starting task 5 'Fifth'.
Started 2 tasks.
! Configuration override rc.bulk:0
! Project 'P' is 50% complete (1 of 2 tasks remaining).
# start reopens a completed task and keeps its end date; stop with journal.time notes it.
$ orv rc.verbose=affected 2 start
Starting task 2 'Second'.
Task 2 is blocked by:
  1 First
Started 1 task.
! Configuration override rc.verbose:affected
$ grep Second data/pending.data | grep -o 'end:"[0-9]*" entry:"[0-9]*" modified:"[0-9]*" start:"[0-9]*" status:"[a-z]*"'
end:"1781524800" entry:"1781524800" modified:"1781524800" start:"1781524800" status:"pending"
$ orv rc.verbose=affected rc.journal.time=on rc.journal.time.stop.annotation=Paused 2 stop
Stopping task 2 'Second'.
Task 2 is blocked by:
  1 First
Stopped 1 task.
! Configuration override rc.verbose:affected
! Configuration override rc.journal.time:on
! Configuration override rc.journal.time.stop.annotation:Paused
$ grep -o 'annotation_[0-9]*:"[A-Za-z]*"' data/pending.data
annotation_1781524800:"Paused"
