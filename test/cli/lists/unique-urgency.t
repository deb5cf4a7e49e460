# _unique lists the distinct values of one attribute; _urgency the urgency of each task.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=header,footnote' >> orvrc
$ printf '%s\n' '[description:"a" entry:"1781438400" project:"Home" status:"pending" tags:"home,work" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"b" entry:"1781438400" project:"work" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"c" entry:"1781438400" project:"Home" status:"pending" tags:"home" uuid:"00000000-0000-4000-8000-000000000003"]' '[description:"d" entry:"1781438400" status:"waiting" wait:"1782000000" uuid:"00000000-0000-4000-8000-000000000004"]' > data/pending.data
$ for i in 5 6 7 8 9; do printf '[description:"x" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-00000000000%s"]\n' $i; done >> data/pending.data
$ printf '[description:"y" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000010"]\n' >> data/pending.data
$ printf '%s\n' '[description:"old" end:"1781438400" entry:"1781438400" project:"Archive" status:"completed" uuid:"00000000-0000-4000-8000-000000000011"]' > data/completed.data
$ orv _unique project
Archive
Home
work
$ orv _unique pro
Archive
Home
work
$ orv _unique tags
home
home,work
$ orv _unique status
completed
pending
waiting
# Ids are sorted as text and only open tasks have one.
$ orv _unique id
1
10
2
3
4
5
6
7
8
9
$ orv +home _unique project
Home
$ orv _unique p
! You must specify an attribute or UDA.
[exit 2]
$ orv _unique nosuchthing
! You must specify an attribute or UDA.
[exit 2]
$ orv _unique
! An attribute must be specified.  See 'orv _columns'.
[exit 2]
# A header queued at start-up is not printed before the list.
$ cp orvrc other.rc
$ orv rc:other.rc _unique project
Archive
Home
work
# _urgency: the id, or the uuid for a task without one.
$ orv 3 _urgency
task 3 urgency 1.81
$ orv status:completed _urgency
task 00000000-0000-4000-8000-000000000011 urgency 1.01
$ orv 1,2 _urgency
task 1 urgency 1.91
task 2 urgency 1.01
$ orv /nothing/ _urgency
[exit 1]
# An active context narrows _urgency but not _unique.
$ printf '%s\n' 'context=home' 'context.home=project:Home' >> orvrc
$ orv _urgency
task 1 urgency 1.91
task 3 urgency 1.81
$ orv _unique project
Archive
Home
work
