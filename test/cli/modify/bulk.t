# With bulk 3, three tasks get the preview and question each; quit stops the loop.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ orv add Task a project:P && orv add Task b project:P && orv add Task c
Created task 1.
Created task 2.
Created task 3.
! The project 'P' has changed.  Project 'P' is 0% complete (1 task remaining).
! The project 'P' has changed.  Project 'P' is 0% complete (2 of 2 tasks remaining).
$ orv 1 2 modify +x
Modifying task 1 'Task a'.
Modifying task 2 'Task b'.
Modified 2 tasks.
! Project 'P' is 0% complete (2 of 2 tasks remaining).
$ orv 1-3 modify +y
< no
< all
  - Tags will be changed from 'x' to 'x,y'.
Modify task 1 'Task a'? (yes/no/all/quit) Task not modified.
  - Tags will be changed from 'x' to 'x,y'.
Modify task 2 'Task b'? (yes/no/all/quit) Modifying task 2 'Task b'.
Modifying task 3 'Task c'.
Modified 2 tasks.
! Project 'P' is 0% complete (2 of 2 tasks remaining).
[exit 1]
$ grep -c 'tags:"x,y"' data/pending.data
1
# Quit declines this task and every later one; the count line still follows.
$ orv 1-3 modify +z
< yes
< quit
  - Tags will be changed from 'x' to 'x,z'.
Modify task 1 'Task a'? (yes/no/all/quit) Modifying task 1 'Task a'.
  - Tags will be changed from 'x,y' to 'x,y,z'.
Modify task 2 'Task b'? (yes/no/all/quit) Task not modified.
Modified 1 task.
! Project 'P' is 0% complete (2 of 2 tasks remaining).
[exit 1]
$ grep -c 'z' data/pending.data
1
