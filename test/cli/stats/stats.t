# stats: figures over the matching tasks, and over the whole data files.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label' >> orvrc
# An empty data folder: the fourteen rows that always show, and nothing else.
$ orv stats
Category                   Data
-------------------------  ----
Pending                    0
Waiting                    0
Recurring                  0
Completed                  0
Deleted                    0
Total                      0
Annotations                0
Unique tags                0
Projects                   0
Blocked tasks              0
Blocking tasks             0
Data size                  0 B
Undo transactions          0
Sync backlog transactions  0
$ printf '%s\n' '[description:"buy milk" entry:"1781438400" project:"Home.Garden" status:"pending" tags:"shop,home" uuid:"00000000-0000-4000-8000-000000000001"]' '[depends:"00000000-0000-4000-8000-000000000001" description:"cook" entry:"1781352000" project:"Home.Kitchen" status:"pending" tags:"home" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"later" entry:"1781524800" status:"waiting" wait:"1782000000" uuid:"00000000-0000-4000-8000-000000000005"]' > data/pending.data
$ printf '%s\n' '[annotation_1781300000:"note" description:"old" end:"1781352000" entry:"1781265600" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]' '[description:"gone" end:"1781438400" entry:"1781265600" status:"deleted" uuid:"00000000-0000-4000-8000-000000000004"]' > data/completed.data
$ printf '%s\n' 'time 1781265600' 'new [description:"old" entry:"1781265600" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]' '---' > data/undo.data
$ printf '%s\n' '{"description":"old"}' 'e1c7bd4c-2a7d-4c5e-9a4e-000000000000' > data/backlog.data
$ orv stats
Category                   Data
-------------------------  ------------
Pending                    2
Waiting                    1
Recurring                  0
Completed                  1
Deleted                    1
Total                      5
Annotations                1
Unique tags                2
Projects                   2
Blocked tasks              1
Blocking tasks             1
Data size                  896 B
Undo transactions          1
Sync backlog transactions  1
Tasks tagged               40%
Oldest task                2026-06-12
Newest task                2026-06-15
Task used for              3d
Task added every           14h
Task completed every       3d
Task deleted every         3d
Average time pending       1d
Average desc length        4 characters
# A filter narrows the task figures; the file figures stay those of the whole files.
$ orv status:pending stats
Category                   Data
-------------------------  ------------
Pending                    2
Waiting                    0
Recurring                  0
Completed                  0
Deleted                    0
Total                      2
Annotations                0
Unique tags                2
Projects                   2
Blocked tasks              1
Blocking tasks             1
Data size                  896 B
Undo transactions          1
Sync backlog transactions  1
Tasks tagged               100%
Oldest task                2026-06-13
Newest task                2026-06-14
Task used for              1d
Task added every           12h
Average time pending       1d
Average desc length        6 characters
$ orv +shop stats rc.verbose=nothing
Pending                    1
Waiting                    0
Recurring                  0
Completed                  0
Deleted                    0
Total                      1
Annotations                0
Unique tags                2
Projects                   1
Blocked tasks              0
Blocking tasks             1
Data size                  896 B
Undo transactions          1
Sync backlog transactions  1
Tasks tagged               100%
Oldest task                2026-06-14
Newest task                2026-06-14
Task used for
Task added every
Average time pending       1d
Average desc length        8 characters
