# A run killed after its journals and before its task files recorded a change that never
# happened. The next run drops that record (and its backlog line) under the lock: info shows no
# such change, the backlog would not send it, and undo takes back the last change that did
# happen. Killed once pending.data is renamed, the change did happen, and stays.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf 'confirmation=off\nverbose=nothing\n' >> orvrc
$ orv add first && orv add second && orv 1 modify +real && mkdir before && cp data/*.data before/
# Each row: the fault point; the change's rows in info, its backlog lines, what undo leaves.
$ for point in undo.data backlog.data pending.data; do rm -f data/*.data; cp before/*.data data/; ORV_TEST_KILL_AFTER=$point orv 1 modify +phantom; orv 1 info > info.out; echo "$point: info $(grep -c phantom info.out), backlog $(grep -c phantom data/backlog.data), journal $(grep -c phantom data/undo.data)"; orv undo >/dev/null; echo "  undone, tags '$(orv _get 1.tags)', backlog $(tail -1 data/backlog.data | grep -o '"tags":[^]]*]' || echo untagged)"; done
undo.data: info 0, backlog 0, journal 0
  undone, tags '', backlog untagged
backlog.data: info 0, backlog 0, journal 0
  undone, tags '', backlog untagged
pending.data: info 2, backlog 1, journal 1
  undone, tags 'real', backlog "tags":["real"]
! {{.*}} Killed {{.*}}
! {{.*}} Killed {{.*}}
! {{.*}} Killed {{.*}}
# The changes of one commit are dropped together, before the next commit's own.
$ rm -f data/*.data; cp before/*.data data/
$ ORV_TEST_KILL_AFTER=backlog.data orv 1-2 modify +phantom; orv 2 done 2>/dev/null; grep -c phantom data/undo.data data/backlog.data
data/undo.data:0
data/backlog.data:0
! {{.*}} Killed {{.*}}
[exit 1]
$ orv undo > /dev/null; orv undo >/dev/null; orv _get 1.tags 2.status
 pending
