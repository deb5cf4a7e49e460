# A report first puts each task in the file its status belongs in: finished tasks leave
# pending.data, open ones come back from completed.data, a waiting task whose wait has passed
# wakes, and of a task found in both files the copy in pending.data wins.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=nothing' >> orvrc
$ printf '%s\n' '[description:"open" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"finished" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"woken" entry:"1700000000" status:"waiting" uuid:"00000000-0000-4000-8000-000000000005" wait:"1781000000"]' '[description:"asleep" entry:"1700000000" status:"waiting" uuid:"00000000-0000-4000-8000-000000000006" wait:"1790000000"]' > data/pending.data
$ printf '%s\n' '[description:"old" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]' '[description:"back" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000004"]' '[description:"open, stale copy" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000001"]' > data/completed.data
$ orv next
 1 2.6y open           2
 2 2.6y woken          2
 4 2.6y back           2
$ cat data/pending.data
[description:"open" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]
[description:"woken" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000005"]
[description:"asleep" entry:"1700000000" status:"waiting" uuid:"00000000-0000-4000-8000-000000000006" wait:"1790000000"]
[description:"back" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000004"]
$ cat data/completed.data
[description:"finished" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]
[description:"old" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]
# Settled files are left as they are: neither is written again.
$ md5sum data/pending.data data/completed.data > sums
$ orv next
 1 2.6y open           2
 2 2.6y woken          2
 4 2.6y back           2
$ md5sum --quiet -c sums
# A completed.data line that its raw text cannot show closed (it has no status) is parsed;
# with no open status either, it stays where it is.
$ printf '%s\n' '[description:"odd" entry:"1700000000" uuid:"00000000-0000-4000-8000-000000000007"]' >> data/completed.data
$ md5sum data/completed.data > sums
$ orv next
 1 2.6y open           2
 2 2.6y woken          2
 4 2.6y back           2
$ md5sum --quiet -c sums
