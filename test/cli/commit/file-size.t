# A commit that reaches the file-size limit is refused cleanly: the write fails with its error,
# no count or id is reported, every file is as it was, and nothing is left behind.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=affected,new-id >> orvrc
$ for i in 1 2 3 4 5 6 7 8; do orv add "task $i with a description long enough to fill some bytes" >/dev/null; done
$ touch data/completed.data && mkdir before && cp data/*.data before/
# Each row: the command, under a limit of one block (512 bytes), below the size of the files.
$ for command in "add another" "1 modify +tag" "2 done" "3 annotate note" "4 duplicate" "undo"; do (ulimit -f 1; orv rc.confirmation=off $command >out 2>err; echo "$command: $?"); grep -o "Could not write '.*/data/[a-z]*\.data': File too large. The file is unchanged." err | sed 's/.*data\///'; grep -E '^(Modified|Completed|Annotated|Duplicated|Created) ([0-9]+ task|task [0-9]+\.)|complete\.$' out; for f in pending completed undo backlog; do cmp -s before/$f.data data/$f.data || echo "$f changed"; done; ls -A data | grep '^\.' | grep -v '^\.lock$'; done; :
add another: 2
undo.data': File too large. The file is unchanged.
1 modify +tag: 2
undo.data': File too large. The file is unchanged.
2 done: 2
undo.data': File too large. The file is unchanged.
3 annotate note: 2
undo.data': File too large. The file is unchanged.
4 duplicate: 2
undo.data': File too large. The file is unchanged.
undo: 2
pending.data': File too large. The file is unchanged.
# Without the limit, the same commands go through.
$ orv 1 modify +tag
Modifying task 1 'task 1 with a description long enough to fill some bytes'.
Modified 1 task.
