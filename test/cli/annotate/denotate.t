# denotate removes one annotation: an exact match first, else the oldest that contains the words.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ printf '%s\n' '[annotation_1781000000:"call Bob" annotation_1781000100:"Bob" annotation_1781000200:"ask bob too" description:"Party" entry:"1781000000" project:"Fun" status:"pending" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Bare" entry:"1781000000" status:"pending" uuid:"22222222-2222-4222-8222-222222222222"]' > data/pending.data
$ orv 1 denotate Bob
Found annotation 'Bob' and deleted it.
Denotated 1 task.
! Project 'Fun' is 0% complete (1 task remaining).
$ grep -o 'annotation_[0-9]*:"[^"]*"' data/pending.data
annotation_1781000000:"call Bob"
annotation_1781000200:"ask bob too"
# Case counts by default; without it the oldest containing match goes.
$ orv 1 denotate bob too
Found annotation 'ask bob too' and deleted it.
Denotated 1 task.
! Project 'Fun' is 0% complete (1 task remaining).
$ orv 1 denotate BOB
Did not find any matching annotation to be deleted for 'BOB'.
Denotated 0 tasks.
[exit 1]
$ orv rc.search.case.sensitive=no 1 denotate BOB
Found annotation 'call Bob' and deleted it.
Denotated 1 task.
! Configuration override rc.search.case.sensitive:no
! Project 'Fun' is 0% complete (1 task remaining).
$ grep -c annotation_ data/pending.data
0
[exit 1]
$ cp data/pending.data pending.before
$ orv 1 denotate Bob
! The specified task has no annotations that can be deleted.
[exit 2]
$ orv 2 denotate Bob
! The specified task has no annotations that can be deleted.
[exit 2]
# A later task without annotations ends the run: the earlier change is not stored either.
$ orv 1 annotate Note && cp data/pending.data pending.before
Annotating task 1 'Party'.
Annotated 1 task.
! Project 'Fun' is 0% complete (1 task remaining).
$ orv 1 2 denotate Note
Found annotation 'Note' and deleted it.
! The specified task has no annotations that can be deleted.
[exit 2]
$ cmp pending.before data/pending.data
$ orv 9 denotate x
! No tasks specified.
[exit 1]
