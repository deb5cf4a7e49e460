# The record of a change (undo.data, backlog.data) is synced while the task file's new copy is
# written; the task file changes only once the record is durable. A sync that fails leaves every
# file as it was and names the first file that failed.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id >> orvrc
$ orv add first
Created task 1.
$ orv add second
Created task 2.
$ mkdir before; cp data/*.data before/
# A journal whose sync fails, while pending.data is rewritten.
$ ORV_TEST_FAIL_SYNC=undo.data orv 1 modify +y
! Could not write '{{.*}}/data/undo.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done; ls -A data | grep '^\.'
.lock
$ ORV_TEST_FAIL_SYNC=backlog.data orv 1 modify +y
! Could not write '{{.*}}/data/backlog.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done; ls -A data | grep '^\.'
.lock
# The same while pending.data takes an append.
$ ORV_TEST_FAIL_SYNC=undo.data orv add third
! Could not write '{{.*}}/data/undo.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done
# A journal's failure is named before a later file's, as when each file was synced in turn.
$ ORV_TEST_FAIL_SYNC=undo.data ORV_TEST_FAIL_WRITE=backlog.data orv 1 modify +y
! Could not write '{{.*}}/data/undo.data': Input/output error. The file is unchanged.
[exit 2]
$ ORV_TEST_FAIL_SYNC=backlog.data ORV_TEST_FAIL_WRITE=pending.data orv 1 modify +y
! Could not write '{{.*}}/data/backlog.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done; ls -A data | grep '^\.'
.lock
# The task file's own sync fails once the record is durable: the record is cut back.
$ ORV_TEST_FAIL_SYNC=pending.data orv 1 modify +y
! Could not write '{{.*}}/data/pending.data': Input/output error. The file is unchanged.
[exit 2]
$ ORV_TEST_FAIL_SYNC=pending.data orv add third
! Could not write '{{.*}}/data/pending.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done; ls -A data | grep '^\.'
.lock
# Killed once undo.data is durable: neither backlog.data nor the task file is changed yet.
$ ORV_TEST_KILL_AFTER=undo.data orv 1 modify +y
[exit -9]
$ cmp before/pending.data data/pending.data && cmp before/backlog.data data/backlog.data && grep -c '"y"' data/undo.data
1
$ ORV_TEST_KILL_AFTER=undo.data orv add third
[exit -9]
$ cmp before/pending.data data/pending.data && cmp before/backlog.data data/backlog.data && echo unchanged
unchanged
# A missing backlog.data, which checking it creates, comes only after undo.data is durable.
$ mv data/backlog.data backlog.saved
$ ORV_TEST_KILL_AFTER=undo.data orv 1 modify +y
[exit -9]
$ cmp before/pending.data data/pending.data && ls data/backlog.data
! ls: cannot access 'data/backlog.data': No such file or directory
[exit 2]
$ ORV_TEST_FAIL_SYNC=undo.data orv 1 modify +y
! Could not write '{{.*}}/data/undo.data': Input/output error. The file is unchanged.
[exit 2]
$ cmp before/pending.data data/pending.data && ls data/backlog.data
! ls: cannot access 'data/backlog.data': No such file or directory
[exit 2]
$ mv backlog.saved data/backlog.data
# Killed once backlog.data is durable, the same.
$ ORV_TEST_KILL_AFTER=backlog.data orv 2 modify +z
[exit -9]
$ cmp before/pending.data data/pending.data && echo unchanged
unchanged
# A copy the killed rewrite left goes at the next change, which goes through.
$ orv 2 modify +w
$ ls -A data | grep '^\.'
.lock
$ orv rc.verbose=nothing _get 2.tags
w
$ grep -c 'third\|"y"\|"z"' data/pending.data
0
[exit 1]
# A change to a completed task rewrites completed.data beside the journals' syncs.
$ orv 1 done 2>/dev/null
$ orv list >/dev/null 2>&1; cp data/*.data before/
$ ORV_TEST_FAIL_SYNC=undo.data orv /first/ modify +q
! Could not write '{{.*}}/data/undo.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending completed undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done; ls -A data | grep '^\.'
.lock
$ ORV_TEST_FAIL_SYNC=completed.data orv /first/ modify +q
! Could not write '{{.*}}/data/completed.data': Input/output error. The file is unchanged.
[exit 2]
$ for f in pending completed undo backlog; do cmp before/$f.data data/$f.data || echo $f changed; done; ls -A data | grep '^\.'
.lock
$ orv /first/ modify +q
$ grep -c '"q"' data/completed.data
1
