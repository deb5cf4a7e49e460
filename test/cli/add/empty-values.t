# An empty value on add or log sets nothing: "re:" abbreviates recur but never makes the task
# recurring, and an empty project still lets the default apply.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id,new-uuid >> orvrc
$ orv add Chase invoice re: March due:yesterday
Created task 1.
$ echo default.project=Work >> orvrc
$ orv add Plan project: week
Created task 2.
$ orv log Paid recur: wait:
Logged task {{[0-9a-f-]+}}.
$ orv _get 1.status 2.project 2.description
pending Work Plan week
$ grep -c recur data/pending.data data/completed.data; echo $?
data/pending.data:0
data/completed.data:0
1
$ orv count
3
# An emptied description is a blank task, for add and log alike; one never given is missing.
$ orv add +x description:
! Cannot add a task that is blank.
[exit 2]
$ orv log description:
! Cannot add a task that is blank.
[exit 2]
$ orv add +x
! A task must have a description.
[exit 2]
$ orv count
3
