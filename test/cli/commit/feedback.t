# What a command says of its change (counts, new ids, project progress) is said only once the
# change is stored: a commit that fails reports its error alone, with status 2.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf 'confirmation=off\nverbose=affected,new-id,new-uuid,project,footnote\n' >> orvrc
$ orv add first project:home >/dev/null 2>&1 && orv add second project:home >/dev/null 2>&1 && orv 2 start >/dev/null 2>&1
$ mkdir before && cp data/*.data before/
# Each row: the command, then what it printed of a stored change when the write of its task
# file failed.
$ for command in "1 modify +x" "1 done" "1 annotate note" "1 delete" "1 start" "2 stop" "1 duplicate" "log third project:home" "add fourth project:home"; do file=pending.data; [ "${command%% *}" = log ] && file=completed.data; ORV_TEST_FAIL_WRITE=$file orv $command >out 2>err; echo "$command: $?"; grep -E '^(Modified|Completed|Annotated|Deleted|Started|Stopped|Duplicated|Created|Logged) ([0-9]+ task|task [0-9a-f-]+\.)' out; grep -v '^Could not write\|^You have more urgent' err; for f in pending completed undo backlog; do cmp -s before/$f.data data/$f.data || echo "$f changed"; done; done
1 modify +x: 2
1 done: 2
1 annotate note: 2
1 delete: 2
1 start: 2
2 stop: 2
1 duplicate: 2
log third project:home: 2
add fourth project:home: 2
# The same commands, stored, say it all.
$ for command in "1 modify +x" "1 annotate note" "1 start" "2 stop" "1 duplicate" "log third project:home" "1 done" "3 delete"; do orv $command 2>&1 | grep -E '^(Modified|Completed|Annotated|Deleted|Started|Stopped|Duplicated|Created|Logged) ([0-9]+ task|task [0-9a-f-]+\.)|^The project'; done
Modified 1 task.
Annotated 1 task.
Started 1 task.
Stopped 1 task.
Created task 3.
Duplicated 1 task.
The project 'home' has changed.  Project 'home' is 0% complete (3 of 3 tasks remaining).
Logged task {{[0-9a-f-]+}}.
The project 'home' has changed.  Project 'home' is 25% complete (3 of 4 tasks remaining).
Completed 1 task.
The project 'home' has changed.  Project 'home' is 50% complete (2 of 4 tasks remaining).
Deleted 1 task.
The project 'home' has changed.  Project 'home' is 66% complete (1 of 3 tasks remaining).
# Ten parallel duplicates of one task: each says the id its own copy was stored under.
$ orv list >/dev/null 2>&1; orv _get 1.description > source; for i in 1 2 3 4 5 6 7 8 9 10; do orv 1 duplicate >dup.$i 2>/dev/null & done; wait; cat dup.* | grep -c '^Created task'; cat dup.* | grep '^Created task' | sort -u | wc -l
10
10
$ source=$(cat source); for i in 1 2 3 4 5 6 7 8 9 10; do id=$(sed -n 's/^Created task \([0-9]*\)\./\1/p' dup.$i); [ "$(orv _get $id.description)" = "$source" ] || echo "task $id is not a copy"; done; orv status:pending description:"$source" count
11
