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
