# undo refuses a data file it cannot write, as add and modify do, and keeps its record; copies a
# killed rewrite left go, as at every commit.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "confirmation=off\nverbose=nothing\n" >> orvrc
$ orv add First >/dev/null && orv 1 modify +x >/dev/null && orv add Second >/dev/null && orv 2 done >/dev/null && orv list >/dev/null
$ mkdir before && cp data/*.data before/ && mkdir saved
# Each row: the file, what takes its place, the error.
$ for f in pending completed; do for kind in folder fifo dangling; do mv data/$f.data saved/; case $kind in folder) mkdir data/$f.data;; fifo) mkfifo data/$f.data;; dangling) ln -s /nowhere/$f.data data/$f.data;; esac; timeout 10 orv undo >/dev/null 2>err; echo "$f $kind $? $(sed 's/.*data\///' err)"; rm -rf data/$f.data; mv saved/$f.data data/; for g in pending completed undo backlog; do cmp -s before/$g.data data/$g.data || echo "$g changed"; done; done; done
pending folder 2 pending.data': Is a directory. The file is unchanged.
pending fifo 2 pending.data': Invalid argument. The file is unchanged.
pending dangling 2 pending.data': No such file or directory. The file is unchanged.
completed folder 2 completed.data': Is a directory. The file is unchanged.
completed fifo 2 completed.data': Invalid argument. The file is unchanged.
completed dangling 2 completed.data': No such file or directory. The file is unchanged.
# The record is still there to take back; a copy left beside the files goes.
$ touch data/.pending.data.AbC123 data/.undo.data.XyZ789
$ orv undo | tail -1
Undo complete.
$ ls -A data | grep '^\.'
.lock
$ orv _get 2.status
pending
