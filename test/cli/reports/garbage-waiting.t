# A waiting task found in completed.data moves back to pending.data; when its wait has passed
# it wakes on the way, otherwise it keeps waiting.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=nothing' >> orvrc
$ printf '%s\n' '[description:"open" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' > data/pending.data
$ printf '%s\n' '[description:"done" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"woken" entry:"1700000000" status:"waiting" uuid:"00000000-0000-4000-8000-000000000003" wait:"1781000000"]' '[description:"asleep" entry:"1700000000" status:"waiting" uuid:"00000000-0000-4000-8000-000000000004" wait:"1790000000"]' > data/completed.data
$ orv next
 1 2.6y open           2
 2 2.6y woken          2
$ cat data/pending.data
[description:"open" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]
[description:"woken" entry:"1700000000" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]
[description:"asleep" entry:"1700000000" status:"waiting" uuid:"00000000-0000-4000-8000-000000000004" wait:"1790000000"]
$ cat data/completed.data
[description:"done" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]
