# A data file that cannot be written fails the commit, naming it, with a non-zero status and
# nothing claimed or changed. The record of a change (undo.data, backlog.data) is written
# before the task files, so a kill never leaves a change without it.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id >> orvrc
$ orv add first
Created task 1.
$ cp data/undo.data undo.before; cp data/backlog.data backlog.before
$ mv data/pending.data pending.saved; mkdir data/pending.data
$ orv add second
! Could not write '{{.*}}/data/pending.data': Is a directory. The file is unchanged.
[exit 2]
$ cmp undo.before data/undo.data && cmp backlog.before data/backlog.data && echo unchanged
unchanged
$ rmdir data/pending.data; mv pending.saved data/pending.data
$ mv data/undo.data undo.saved; ln -s missing/undo.data data/undo.data
$ orv add second
! Could not write '{{.*}}/data/undo.data': No such file or directory. The file is unchanged.
[exit 2]
$ wc -l < data/pending.data; cmp backlog.before data/backlog.data && echo unchanged
1
unchanged
$ rm data/undo.data; mv undo.saved data/undo.data
# A full disk when the task file is written: the record written before it is cut back.
$ ORV_TEST_FAIL_WRITE=pending.data orv add second
! Could not write '{{.*}}/data/pending.data': No space left on device. The file is unchanged.
[exit 2]
$ cmp undo.before data/undo.data && cmp backlog.before data/backlog.data && wc -l < data/pending.data
1
# Killed right after the task file: the change and its record are both there.
$ ORV_TEST_KILL_AFTER=pending.data orv add second
[exit -9]
$ orv rc.verbose=nothing _get 2.description
second
$ grep -c 'second' data/undo.data data/backlog.data
data/undo.data:1
data/backlog.data:1
# Killed before the task file: no change.
$ ORV_TEST_KILL_AFTER=backlog.data orv add third
[exit -9]
$ grep -c third data/pending.data
0
[exit 1]
# Temporary copies that killed rewrites left behind go at the next change.
$ touch data/.pending.data.AbC123 data/.completed.data.x1y2z3 data/.pending.data.not-one
$ orv add fourth
Created task 3.
$ ls -A data | grep '^\.'
.lock
.pending.data.not-one
