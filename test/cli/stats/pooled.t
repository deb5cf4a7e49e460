# The statistics add up their tasks on the thread pool (forced on here for a small folder) to
# what adding them one by one gives, the average time pending included, and a task whose status
# cannot be read is named as it would be.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "verbose=nothing\nconfirmation=off\n" >> orvrc
$ for n in 1 2 3 4 5 6 7 8 9; do s=pending; e=; [ $n = 2 ] && s=waiting; [ $n -gt 6 ] && s=completed && e=' end:"178150000'$n'"'; printf '[description:"task %d"%s entry:"17%d0000000" project:"p%d" status:"%s" tags:"t%d,x" uuid:"00000000-0000-4000-8000-00000000000%d"]\n' $n "$e" $n $((n % 3)) $s $((n % 4)) $n; done > data/pending.data
$ ORV_PARALLEL_THRESHOLD=0 orv stats > pooled.txt; ORV_PARALLEL_THRESHOLD=1000000 orv stats > alone.txt; cmp pooled.txt alone.txt && grep -E "Pending|Completed|tag|Projects|Average time" pooled.txt
Pending                    6
Completed                  3
Unique tags                5
Projects                   3
Tasks tagged               100%
Average time pending       12mo
$ sed -i '5s/status:"pending"/status:"Pending"/; 6s/status:"pending"/status:"PENDING"/' data/pending.data; grep -c 'status:"P' data/pending.data
2
$ ORV_PARALLEL_THRESHOLD=1000000 orv stats
! The status 'Pending' is not valid.
[exit 2]
$ ORV_PARALLEL_THRESHOLD=0 orv stats
! The status 'Pending' is not valid.
[exit 2]
