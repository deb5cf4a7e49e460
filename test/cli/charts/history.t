# History of tasks added, completed and deleted: April has 10 added and 5 completed, May 2 added,
# 8 completed and 2 deleted; three tasks without an entry date count as added in January 1970.
$ printf 'confirmation=off\\nverbose=blank,footnote,label\\n' > orvrc && mkdir -p data
$ printf '[description:"a1" end:"1775394000" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000001"]\n[description:"a2" end:"1775394000" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]\n[description:"a3" end:"1775394000" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]\n[description:"a4" end:"1775394000" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000004"]\n[description:"a5" end:"1775394000" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000005"]\n[description:"a6" end:"1778414400" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000006"]\n[description:"a7" end:"1778414400" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000007"]\n[description:"a8" end:"1778414400" entry:"1775390400" status:"completed" uuid:"00000000-0000-4000-8000-000000000008"]\n[description:"a9" end:"1778414400" entry:"1775390400" status:"deleted" uuid:"00000000-0000-4000-8000-000000000009"]\n[description:"a10" end:"1778414400" entry:"1775390400" status:"deleted" uuid:"00000000-0000-4000-8000-000000000010"]\n[description:"m11" end:"1778414460" entry:"1778414400" status:"completed" uuid:"00000000-0000-4000-8000-000000000011"]\n[description:"m12" end:"1778414460" entry:"1778414400" status:"completed" uuid:"00000000-0000-4000-8000-000000000012"]\n[description:"n13" end:"1778414400" status:"completed" uuid:"00000000-0000-4000-8000-000000000013"]\n[description:"n14" end:"1778414400" status:"completed" uuid:"00000000-0000-4000-8000-000000000014"]\n[description:"n15" end:"1778414400" status:"completed" uuid:"00000000-0000-4000-8000-000000000015"]\n' > data/completed.data
# Averages truncate: 13 completed over 3 periods is 4.
$ orv history.monthly

Year Month   Added Completed Deleted Net
---- ------- ----- --------- ------- ---
1970 January     3         0       0   3
2026 April      10         5       0   5
     May         2         8       2  -8
     Average     5         4       0   0

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv history.annual

Year    Added Completed Deleted Net
------- ----- --------- ------- ---
1970        3         0       0   3
2026       12        13       2  -3
Average     7         6       1   0

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# Plain bars at 80 columns: a room of 65, a scale of 20 and a left offset of 32.
$ orv ghistory.monthly

Year Month   Number Added/Completed/Deleted
---- ------- ----------------------------------------------------------------
1970 January                        +++++++++
2026 April   ++++++++++++++++++++++++++++++++XXXXXXXXXXXXXXXX
     May                               ++++++XXXXXXXXXXXXXXXXXXXXXXXXXX------

Legend: + Added, X Completed, - Deleted
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv ghistory.annual

Year Number Added/Completed/Deleted
---- --------------------------------------------------------------------------
1970                          ++++++++
2026 +++++++++++++++++++++++++++++++++XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX-----

Legend: + Added, X Completed, - Deleted
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv rc._forcecolor=on ghistory.monthly | cat -v

^[[4mYear^[[0m ^[[4mMonth  ^[[0m ^[[4mNumber Added/Completed/Deleted                                  ^[[0m
1970 January                        ^[[38;5;0m^[[48;5;196m        3^[[0m^[[38;5;0m^[[48;5;46m^[[0m^[[38;5;0m^[[48;5;226m^[[0m
2026 April   ^[[38;5;0m^[[48;5;196m                              10^[[0m^[[38;5;0m^[[48;5;46m               5^[[0m^[[38;5;0m^[[48;5;226m^[[0m
     May                               ^[[38;5;0m^[[48;5;196m     2^[[0m^[[38;5;0m^[[48;5;46m                         8^[[0m^[[38;5;0m^[[48;5;226m     2^[[0m

Legend: ^[[38;5;0m^[[48;5;196mAdded^[[0m, ^[[38;5;0m^[[48;5;46mCompleted^[[0m, ^[[38;5;0m^[[48;5;226mDeleted^[[0m

! [38;5;3mORVRC override: {{.*}}/orvrc[0m
! [38;5;3mORVDATA override: {{.*}}/data[0m
! [38;5;3mConfiguration override rc._forcecolor:on[0m
$ orv rc._forcecolor=on history.annual | cat -v

^[[4mYear   ^[[0m ^[[4mAdded^[[0m ^[[4mCompleted^[[0m ^[[4mDeleted^[[0m ^[[4mNet^[[0m
1970        3         0       0 ^[[31m  3^[[0m
2026       12        13       2 ^[[32m -3^[[0m
^[[1mAverage^[[0m ^[[1m    7^[[0m ^[[1m        6^[[0m ^[[1m      1^[[0m ^[[1m  0^[[0m

! [38;5;3mORVRC override: {{.*}}/orvrc[0m
! [38;5;3mORVDATA override: {{.*}}/data[0m
! [38;5;3mConfiguration override rc._forcecolor:on[0m
# A terminal narrower than the labels draws no bars instead of failing.
$ orv rc.defaultwidth=3 ghistory.monthly

Year Month   Number Added/Completed/Deleted
---- ------- ------------------------------
1970 January
2026 April
     May

Legend: + Added, X Completed, - Deleted
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.defaultwidth:3
$ orv rc.defaultwidth=3 rc._forcecolor=on ghistory.annual | cat -v

^[[4mYear^[[0m ^[[4mNumber Added/Completed/Deleted^[[0m
1970 ^[[38;5;0m^[[48;5;196m3^[[0m^[[38;5;0m^[[48;5;46m^[[0m^[[38;5;0m^[[48;5;226m^[[0m
2026 ^[[38;5;0m^[[48;5;196m12^[[0m^[[38;5;0m^[[48;5;46m13^[[0m^[[38;5;0m^[[48;5;226m2^[[0m

Legend: ^[[38;5;0m^[[48;5;196mAdded^[[0m, ^[[38;5;0m^[[48;5;46mCompleted^[[0m, ^[[38;5;0m^[[48;5;226mDeleted^[[0m

! [38;5;3mORVRC override: {{.*}}/orvrc[0m
! [38;5;3mORVDATA override: {{.*}}/data[0m
! [38;5;3mConfiguration override rc.defaultwidth:3[0m
! [38;5;3mConfiguration override rc._forcecolor:on[0m
$ orv description:nothing history.monthly
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! No tasks.
[exit 1]
$ orv description:nothing ghistory.annual
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! No tasks.
[exit 1]
# A recurring template alone: a row of zeros in the table, nothing to draw in the bars.
$ printf '[description:"r" due:"1781524800" entry:"1775390400" recur:"weekly" status:"recurring" uuid:"00000000-0000-4000-8000-000000000099"]\n' > data/pending.data
$ orv rc.recurrence=off status:recurring history.monthly

Year Month   Added Completed Deleted Net
---- ------- ----- --------- ------- ---
2026 April       0         0       0   0
     Average     0         0       0   0

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.recurrence:off
$ orv rc.recurrence=off status:recurring ghistory.monthly
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.recurrence:off
! No tasks.
[exit 1]
