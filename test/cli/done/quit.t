# A "quit" answer declines that task and every later one, for done, start and stop alike; the
# tasks already answered keep their change.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' verbose=affected nag= bulk=1 >> orvrc
$ orv add A && orv add B && orv add C && orv add D
$ orv 1-3 done
< yes
< quit
  - End will be set to '2026-06-15'.
  - Status will be changed from 'pending' to 'completed'.
Complete task 1 'A'? (yes/no/all/quit) Completed task 1 'A'.
  - End will be set to '2026-06-15'.
  - Status will be changed from 'pending' to 'completed'.
Complete task 2 'B'? (yes/no/all/quit) Task not completed.
Completed 1 task.
[exit 1]
$ grep -c 'status:"completed"' data/pending.data
1
$ orv 2-4 start
< yes
< quit
  - Start will be set to '2026-06-15'.
Start task 2 'B'? (yes/no/all/quit) Starting task 2 'B'.
  - Start will be set to '2026-06-15'.
Start task 3 'C'? (yes/no/all/quit) Task not started.
Started 1 task.
[exit 1]
$ grep -c 'start:' data/pending.data
1
$ orv 4 start && orv 2-4 stop
< quit
Starting task 4 'D'.
Started 1 task.
  - Start will be deleted.
Stop task 2 'B'? (yes/no/all/quit) Task not stopped.
Stopped 0 tasks.
[exit 1]
$ grep -c 'start:' data/pending.data
2
