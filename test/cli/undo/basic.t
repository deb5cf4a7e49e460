# undo puts every data file back as it was before the last change.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,affected,project >> orvrc
$ orv undo
! There are no recorded transactions to undo.
[exit 2]
$ touch data/undo.data && orv undo
! There are no recorded transactions to undo.
[exit 2]
$ orv add First
Created task 1.
# `same` compares every data file; `outbox` the others, and backlog.data, which keeps the line
# of the undone change for synchronisation and gains the restored state as its last line.
$ snap() { mkdir -p $1 && cp data/*.data $1/; }; same() { for f in $1/*.data; do cmp $f data/$(basename $f) || return 1; done; ls data/*.data | wc -l; }; outbox() { for f in pending completed undo; do cmp $1/$f.data data/$f.data || return 1; done; head -n -2 data/backlog.data | cmp - $1/backlog.data && tail -1 data/backlog.data | cmp - $2; }; declare -f snap same outbox > funcs
# After an add.
$ . ./funcs && snap before.add && orv add Second project:Home
Created task 2.
! The project 'Home' has changed.  Project 'Home' is 0% complete (1 task remaining).
$ orv rc.confirmation=off undo | tail -1
Task removed.
! Configuration override rc.confirmation:off
$ . ./funcs && same before.add
4
# After a modify; a no changes nothing.
$ . ./funcs && snap before.modify && orv 1 modify Renamed +tag
Modifying task 1 'Renamed'.
Modified 1 task.
$ . ./funcs && snap after.modify && orv undo | tail -1
< no
The undo command is not reversible.  Are you sure you want to revert to the previous state? (yes/no) No changes made.
$ . ./funcs && same after.modify
4
$ orv undo | tail -1
< yes
The undo command is not reversible.  Are you sure you want to revert to the previous state? (yes/no) Modified task reverted.
$ . ./funcs && tail -1 before.modify/backlog.data > first.json && outbox before.modify first.json
# After a done.
$ . ./funcs && snap before.done && orv 1 done
Completed task 1 'First'.
Completed 1 task.
$ orv rc.confirmation=off undo | tail -1
Modified task reverted.
! Configuration override rc.confirmation:off
$ . ./funcs && outbox before.done first.json
$ orv _get 1.status 1.description
pending First
# Words after undo are not taken as a filter or as changes.
$ orv undo 1 +x
! The 'undo' command does not allow '1'.
[exit 2]
