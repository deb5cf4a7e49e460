# tags: each tag of the matching tasks with its count; _tags: tags and fixed words for completion.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=blank,label,footnote' >> orvrc
$ orv tags
! No tags.
[exit 1]
# With no data, the thirty fixed words in byte order.
$ orv _tags
ACTIVE
ANNOTATED
BLOCKED
BLOCKING
CHILD
COMPLETED
DELETED
DUE
DUETODAY
MONTH
ORPHAN
OVERDUE
PARENT
PENDING
READY
SCHEDULED
TAGGED
TODAY
TOMORROW
UDA
UNBLOCKED
UNTIL
WAITING
WEEK
YEAR
YESTERDAY
next
nocal
nocolor
nonag
$ printf '%s\n' '[description:"a" entry:"1781438400" status:"pending" tags:"home" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"b" entry:"1781438400" status:"pending" tags:"home,work" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"c" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]' > data/pending.data
$ orv tags

Tag  Count
---- -----
home     2
work     1


! 2 tags
! (3 tasks)
$ orv +work tags rc.verbose=footnote
home     1
work     1

! Configuration override rc.verbose:footnote
! 2 tags
! (3 tasks)
$ printf '%s\n' '[description:"d" entry:"1781438400" status:"pending" tags:"next,Home,errand" uuid:"00000000-0000-4000-8000-000000000004"]' >> data/pending.data
$ printf '%s\n' '[description:"e" end:"1781438400" entry:"1781438400" status:"completed" tags:"archived" uuid:"00000000-0000-4000-8000-000000000005"]' > data/completed.data
$ orv tags rc.verbose=footnote
Home       1
errand     1
home       2
next       1
work       1

! Configuration override rc.verbose:footnote
! 5 tags
! (4 tasks)
$ orv tags rc.verbose=footnote rc.list.all.tags=on
Home         1
archived     1
errand       1
home         2
next         1
work         1

! Configuration override rc.verbose:footnote
! Configuration override rc.list.all.tags:on
! 6 tags
! (5 tasks)
# Special tags are bold when colour is on; Next is not special.
$ printf '%s\n' '[description:"f" entry:"1781438400" status:"pending" tags:"Next" uuid:"00000000-0000-4000-8000-000000000006"]' >> data/pending.data
$ orv tags rc.verbose=nothing rc._forcecolor=on | cat -v
Home       1
Next       1
errand     1
home       2
^[[1mnext  ^[[0m ^[[1m    1^[[0m
work       1

# _tags adds the fixed words once; a filter narrows only the tasks' own tags.
$ orv _tags
ACTIVE
ANNOTATED
BLOCKED
BLOCKING
CHILD
COMPLETED
DELETED
DUE
DUETODAY
Home
MONTH
Next
ORPHAN
OVERDUE
PARENT
PENDING
READY
SCHEDULED
TAGGED
TODAY
TOMORROW
UDA
UNBLOCKED
UNTIL
WAITING
WEEK
YEAR
YESTERDAY
errand
home
next
nocal
nocolor
nonag
work
$ orv +work _tags | grep -c -E '^(home|work|errand)$'
2
$ orv _tags rc.complete.all.tags=on | grep archived
archived
# One task looked at: "(1 task)".
$ mkdir one && head -1 data/pending.data > one/pending.data
$ ORVDATA=$PWD/one orv tags

Tag  Count
---- -----
home     1


! 1 tag
! (1 task)
