# One template with a period that is not valid is named, left as it is, and does not stop the
# report, the count or the export.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=nothing >> orvrc
$ echo '[description:"Broken" due:"1781438400" entry:"1700000000" recur:"" status:"recurring" uuid:"00000000-0000-4000-8000-000000000001"]' > data/pending.data
$ orv add Fine
$ orv count
! Task 1 'Broken' is left as it is: The recurrence value '' is not valid.
1
$ orv export | grep -c description
! Task 1 'Broken' is left as it is: The recurrence value '' is not valid.
2
$ orv rc.defaultwidth=60 ls
! Task 1 'Broken' is left as it is: The recurrence value '' is not valid.
 2 Fine
$ head -c 60 data/pending.data
[description:"Broken" due:"1781438400" entry:"1700000000" re
# A stored period that does not move the date is no period either: P0M as P0D and xyz, whether
# the first due date has passed or lies ahead (and would be the only date).
$ for period in P0M P0D xyz; do for due in 1781438400 4103654400; do echo "[description:\"Still\" due:\"$due\" entry:\"1700000000\" recur:\"$period\" status:\"recurring\" uuid:\"00000000-0000-4000-8000-000000000001\"]" > data/pending.data; cp data/pending.data before; orv count; orv export | grep -c description; orv ls; cmp before data/pending.data; done; done
! Task 1 'Still' is left as it is: The recurrence value 'P0M' is not valid.
0
! Task 1 'Still' is left as it is: The recurrence value 'P0M' is not valid.
1
! Task 1 'Still' is left as it is: The recurrence value 'P0M' is not valid.
! Task 1 'Still' is left as it is: The recurrence value 'P0M' is not valid.
0
! Task 1 'Still' is left as it is: The recurrence value 'P0M' is not valid.
1
! Task 1 'Still' is left as it is: The recurrence value 'P0M' is not valid.
! Task 1 'Still' is left as it is: The recurrence value 'P0D' is not valid.
0
! Task 1 'Still' is left as it is: The recurrence value 'P0D' is not valid.
1
! Task 1 'Still' is left as it is: The recurrence value 'P0D' is not valid.
! Task 1 'Still' is left as it is: The recurrence value 'P0D' is not valid.
0
! Task 1 'Still' is left as it is: The recurrence value 'P0D' is not valid.
1
! Task 1 'Still' is left as it is: The recurrence value 'P0D' is not valid.
! Task 1 'Still' is left as it is: The recurrence value 'xyz' is not valid.
0
! Task 1 'Still' is left as it is: The recurrence value 'xyz' is not valid.
1
! Task 1 'Still' is left as it is: The recurrence value 'xyz' is not valid.
! Task 1 'Still' is left as it is: The recurrence value 'xyz' is not valid.
0
! Task 1 'Still' is left as it is: The recurrence value 'xyz' is not valid.
1
! Task 1 'Still' is left as it is: The recurrence value 'xyz' is not valid.
