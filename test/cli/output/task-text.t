# Colour sequences and other control characters stored in a task's description, project, tags
# and annotations are shown made visible wherever the text reaches the terminal: in the bulk
# question of duplicate, in denotate's feedback, and in the tables of information, projects,
# summary, tags and timesheet, with colour off and on.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' '{"uuid":"00000000-0000-4000-8000-000000000001","description":"Red \u001b[31mtext\u0007","project":"P\u001b[31mQ.sub","status":"pending","tags":["x\u001b[31my"],"entry":"20260614T120000Z","start":"20260615T100000Z","annotations":[{"entry":"20260614T130000Z","description":"note \u001b[31mred"}]}' '{"uuid":"00000000-0000-4000-8000-000000000002","description":"Plain","status":"pending","entry":"20260614T120000Z"}' | orv rc.verbose=nothing import > /dev/null && cp data/pending.data before.data
$ orv rc.verbose=nothing 1 info | head -7
ID            1
Description   Red �[31mtext�
                2026-06-14 13:00:00 note �[31mred
Status        Pending
Project       P�[31mQ.sub
Entered       2026-06-14 12:00:00 (1d)
Start         2026-06-15 10:00:00
$ orv rc.verbose=nothing 1 info | grep Tags
Tags          x�[31my
# With colour on, the table's own colours are there but the task's are still made visible.
$ orv rc._forcecolor=on rc.verbose=nothing 1 info | grep -c $'\x1b\\[31m'
0
[exit 1]
$ orv rc._forcecolor=on rc.verbose=nothing 1 info | grep -c '�\[31m'
4
$ orv rc.verbose=nothing projects
(none)      1
P�[31mQ     1
  sub       1
2 projects (2 tasks)
$ orv rc.verbose=nothing summary
(none)          1      1d       0%
P�[31mQ
  sub           1      1d       0%
3 projects
$ orv rc._forcecolor=on rc.verbose=nothing summary | grep -c $'\x1b\\[31m'
0
[exit 1]
$ orv rc.verbose=nothing tags
x�[31my     1

$ orv rc.verbose=nothing timesheet | grep -v '^$'
2026-06-14 - 2026-06-20
  Completed (0 tasks)
  Started (1 tasks)
    P�[31mQ.sub     Red �[31mtext�
                      2026-06-14 note �[31mred
$ cmp data/pending.data before.data
$ orv rc.verbose=affected rc.bulk=1 1,2 duplicate
< y
< n
Duplicate task 1 'Red �[31mtext�'? (yes/no/all/quit) Duplicated task 1 'Red �[31mtext�'.
Duplicate task 2 'Plain'? (yes/no/all/quit) Task not duplicated.
Duplicated 1 task.
! Configuration override rc.verbose:affected
! Configuration override rc.bulk:1
[exit 1]
$ orv rc.verbose=affected 1 denotate note
Found annotation 'note �[31mred' and deleted it.
Denotated 1 task.
! Configuration override rc.verbose:affected
