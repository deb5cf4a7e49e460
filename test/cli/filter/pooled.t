# A filter judged on the thread pool (forced on here for a small folder) keeps what the
# one-by-one evaluation keeps, and a task that makes a virtual tag fail is named as it would be:
# the same error, with no match lost or gained before it.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "verbose=nothing\nconfirmation=off\n" >> orvrc
$ for n in 1 2 3 4 5 6; do s=pending; [ $n = 5 ] && s=PENDING; printf '[description:"task %d" due:"1700000000" entry:"1690000000" status:"%s" uuid:"00000000-0000-4000-8000-00000000000%d"]\n' $n $s $n; done > data/pending.data
$ ORV_PARALLEL_THRESHOLD=0 orv description.has:task -WAITING _unique description
task 1
task 2
task 3
task 4
task 5
task 6
$ ORV_PARALLEL_THRESHOLD=1000000 orv +OVERDUE _unique description
! The status 'PENDING' is not valid.
[exit 2]
$ ORV_PARALLEL_THRESHOLD=0 orv +OVERDUE _unique description
! The status 'PENDING' is not valid.
[exit 2]
$ ORV_PARALLEL_THRESHOLD=0 orv description.not:'task 5' +OVERDUE count
! The status 'PENDING' is not valid.
[exit 2]
