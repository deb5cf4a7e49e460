# A status typed by the user must be a whole status word; stored lines keep being read by their
# first letter.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=footnote,affected' >> orvrc
$ printf '%s\n' '[description:"Fix roof" entry:"1781524800" modified:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"Odd" entry:"1781524800" modified:"1781524800" status:"pend" uuid:"00000000-0000-4000-8000-000000000002"]' > data/pending.data
$ cp data/pending.data before
$ for s in done d c Completed PENDING pend ' pending' deleted.; do orv 1 modify "status:$s"; echo "$?"; done
! The status 'done' is not valid.
! The status 'd' is not valid.
! The status 'c' is not valid.
! The status 'Completed' is not valid.
! The status 'PENDING' is not valid.
! The status 'pend' is not valid.
! The status ' pending' is not valid.
! The status 'deleted.' is not valid.
2
2
2
2
2
2
2
2
$ orv add Other status:done
! The status 'done' is not valid.
[exit 2]
$ cmp before data/pending.data && ls data
hooks
pending.data
# The stored "pend" still reads as pending.
$ orv 2 info | grep Status
Status        Pending
$ orv 1 modify status:deleted
Modifying task 1 'Fix roof'.
Modified 1 task.
$ orv _get 1.status
deleted
