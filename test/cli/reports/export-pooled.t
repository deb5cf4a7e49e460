# A long export composes its tasks on the thread pool (forced on here for a small folder): the
# text is what composing them one by one gives, a task that must be composed on the calling
# thread (one whose urgency is inherited from the tasks it blocks) included, whatever the limit
# and the array setting.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "verbose=nothing\nconfirmation=off\n" >> orvrc
$ for n in 1 2 3 4 5 6 7 8 9; do extra=; [ $n = 3 ] && extra='due:"1781600000" '; [ $n = 5 ] && extra='depends:"00000000-0000-4000-8000-000000000006" '; [ $n = 7 ] && extra='annotation_1690000100:"a note" '; printf '[%sdescription:"task %d" entry:"1690000000" priority:"H" status:"pending" uuid:"00000000-0000-4000-8000-00000000000%d"]\n' "$extra" $n $n; done > data/pending.data
$ for args in "" "limit:4" "rc.json.array=off" "rc.urgency.inherit=on"; do ORV_PARALLEL_THRESHOLD=0 orv $args export > pooled.json; ORV_PARALLEL_THRESHOLD=1000000 orv $args export > alone.json; cmp pooled.json alone.json && wc -l < pooled.json; done
11
6
9
11
$ ORV_PARALLEL_THRESHOLD=0 orv rc.urgency.inherit=on 3,6,7 export
[
{"id":3,"description":"task 3","due":"20260616T085320Z","entry":"20230722T042640Z","priority":"H","status":"pending","uuid":"00000000-0000-4000-8000-000000000003","urgency":16.4021},
{"id":6,"description":"task 6","entry":"20230722T042640Z","priority":"H","status":"pending","uuid":"00000000-0000-4000-8000-000000000006","urgency":16},
{"id":7,"description":"task 7","entry":"20230722T042640Z","priority":"H","status":"pending","uuid":"00000000-0000-4000-8000-000000000007","annotations":[{"entry":"20230722T042820Z","description":"a note"}],"urgency":8.8}
]
# The text is written a wave of tasks at a time (three here) when the run changes no file, and
# composed whole before the commit when it does (collection moves a finished task) or when debug
# is on: the same text either way, between the headers and the footnotes.
$ ORV_PARALLEL_THRESHOLD=3 orv export > waves.json; ORV_PARALLEL_THRESHOLD=1000000 orv export > alone.json; cmp waves.json alone.json && wc -l < waves.json
11
$ printf '[description:"task 10" end:"1690000500" entry:"1690000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000010"]\n' >> data/pending.data
$ cp -r data settled && ORVDATA=settled orv list > /dev/null
$ ORV_PARALLEL_THRESHOLD=3 orv export > moving.json; ORV_PARALLEL_THRESHOLD=3 ORVDATA=settled orv export > settled.json; cmp moving.json settled.json && wc -l < moving.json && grep -c completed data/completed.data
12
1
$ ORV_PARALLEL_THRESHOLD=3 orv rc.debug=on export 2> /dev/null | cmp - settled.json && echo same
same
$ ORV_PARALLEL_THRESHOLD=3 orv rc.verbose=header,footnote limit:2 export 2>&1
ORVRC override: {{.*}}/orvrc
ORVDATA override: {{.*}}/data
[
{"id":1,{{.*}}},
{"id":2,{{.*}}}
]
Configuration override rc.verbose:header,footnote
