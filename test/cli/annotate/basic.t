# annotate, append and prepend add the command line's words to the chosen tasks.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ orv add Buy milk project:Home
Created task 1.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
$ orv 1 annotate Call Bob
Annotating task 1 'Buy milk'.
Annotated 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ orv 1 append later
Appending to task 1 'Buy milk later'.
Appended 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ orv 1 prepend Soon:
Prepending to task 1 'Soon: Buy milk later'.
Prepended 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ orv _get 1.description
Soon: Buy milk later
$ orv 1 export
[
{"id":1,"description":"Soon: Buy milk later","entry":"20260615T120000Z","modified":"20260615T120000Z","project":"Home","status":"pending","uuid":"{{[0-9a-f-]+}}","annotations":[{"entry":"20260615T120000Z","description":"Call Bob"}],"urgency":1.8}
]
# Without words or modifications nothing is changed.
$ cp data/pending.data pending.before && cp data/undo.data undo.before
$ orv 1 annotate
! Additional text must be provided.
[exit 2]
$ orv 1 append
! Additional text must be provided.
[exit 2]
$ orv 1 prepend
! Additional text must be provided.
[exit 2]
$ cmp pending.before data/pending.data && cmp undo.before data/undo.data
# A tag alone is a change: counted, and no annotation is added.
$ orv 1 annotate +errand
Annotating task 1 'Soon: Buy milk later'.
Annotated 1 task.
! Project 'Home' is 0% complete (1 task remaining).
$ grep -o 'annotation_[0-9]*' data/pending.data
annotation_1781524800
$ grep -o 'tags:"[a-z]*"' data/pending.data
tags:"errand"
$ orv 9 annotate x
! No tasks specified.
[exit 1]
# An active context narrows prepend, not annotate or append.
$ orv add Other
Created task 2.
$ orv rc.context=home rc.context.home=+errand status:pending prepend Now:
Prepending to task 1 'Now: Soon: Buy milk later'.
Prepended 1 task.
! Configuration override rc.context:home
! Configuration override rc.context.home:+errand
! Project 'Home' is 0% complete (1 task remaining).
$ orv rc.context=home rc.context.home=+errand status:pending append too
Appending to task 1 'Now: Soon: Buy milk later too'.
Appending to task 2 'Other too'.
Appended 2 tasks.
! Configuration override rc.context:home
! Configuration override rc.context.home:+errand
! Project 'Home' is 0% complete (1 task remaining).
# With bulk 3, three tasks are each shown and asked about.
$ orv add Third
Created task 3.
$ orv 1-3 annotate Checked
< yes
< no
< quit
  - Annotation_1781524801 will be set to 'Checked'.
Annotate task 1 'Now: Soon: Buy milk later too'? (yes/no/all/quit) Annotating task 1 'Now: Soon: Buy milk later too'.
  - Annotation_1781524800 will be set to 'Checked'.
Annotate task 2 'Other too'? (yes/no/all/quit) Task not annotated.
  - Annotation_1781524800 will be set to 'Checked'.
Annotate task 3 'Third'? (yes/no/all/quit) Task not annotated.
Annotated 1 task.
! Project 'Home' is 0% complete (1 task remaining).
[exit 1]
$ grep -c Checked data/pending.data
1
