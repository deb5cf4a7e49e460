# A data folder that refuses new files (its files still writable) stops a changing command before
# it says or changes anything: a commit writes a new copy of each file beside it. Reports run,
# without garbage collection, as on read-only files.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id,affected >> orvrc
$ orv add One && orv add Two && orv add Gone
Created task 1.
Created task 2.
Created task 3.
$ sed -i '3s/status:"pending"/end:"1781524800" status:"completed"/' data/pending.data
$ chmod 555 data && cp data/pending.data before.data
$ $CASEDIR/unprivileged.sh orv 2 done
! Orvane does not have the correct permissions for '{{.*}}/data'.
[exit 2]
$ $CASEDIR/unprivileged.sh orv add Three
! Orvane does not have the correct permissions for '{{.*}}/data'.
[exit 2]
$ cmp data/pending.data before.data && ls data
backlog.data
hooks
pending.data
undo.data
$ $CASEDIR/unprivileged.sh orv _get 2.description
Two
$ $CASEDIR/unprivileged.sh orv rc.verbose=nothing list
 1 One            0
 2 Two            0
