# An export imported again changes nothing; uuids match whatever their letter case; links that
# modify refuses are refused, and then nothing of the run is imported.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' 'verbose=footnote' 'uda.size.type=numeric' 'uda.weight.type=numeric' >> orvrc
$ orv add Plain +home size:3 weight:2.5 && orv add Water due:2026-06-20 recur:weekly && orv list > /dev/null
$ orv add Blocked depends:1 && orv 1 annotate first note && ORV_NOW=1781524801 orv 1 annotate second note
$ orv _get 3.imask 1.size 1.weight
0 3 2.5
$ orv export > all.json && tar cf before.tar data
# Each kind of task is skipped, and no data file is touched, backlog and undo included.
$ orv import all.json | sed 's/ [0-9a-f-]\{36\} / UUID /'
Importing 'all.json'
 skip UUID Plain
 skip UUID Water
 skip UUID Water
 skip UUID Blocked
! Imported 4 tasks.
$ mkdir after && tar xf before.tar -C after && diff -r after/data data && echo unchanged
unchanged
# Numbers keep the text they were written in.
$ orv 1 export | sed 's/"size":3/"size":4/;s/"weight":2.5/"weight":2.50/' | orv import > /dev/null && head -1 data/pending.data | grep -o '\(size\|weight\):"[^"]*"'
! Imported 1 tasks.
size:"4"
weight:"2.50"
# A uuid in upper case names the stored task, and uuids are stored in lower case.
$ orv 1 export | sed 's/"uuid":"\([^"]*\)"/"uuid":"\U\1"/;s/"Plain"/"Plain too"/' | orv import | sed 's/ [0-9a-f-]\{36\} / UUID /'
Importing 'STDIN'
 mod  UUID Plain too
! Imported 1 tasks.
$ wc -l < data/pending.data && grep -o 'uuid:"[^"]*"' data/pending.data | grep -c '[A-F]'
4
0
[exit 1]
$ echo '{"uuid":"AAAAAAAA-0000-4000-8000-00000000000A","description":"Upper","depends":["AAAAAAAA-0000-4000-8000-00000000000B"],"parent":"AAAAAAAA-0000-4000-8000-00000000000C"}' | orv import
Importing 'STDIN'
 add  aaaaaaaa-0000-4000-8000-00000000000a Upper
! Imported 1 tasks.
$ tail -1 data/pending.data
[depends:"aaaaaaaa-0000-4000-8000-00000000000b" description:"Upper" entry:"1781524800" modified:"1781524800" parent:"aaaaaaaa-0000-4000-8000-00000000000c" status:"pending" uuid:"aaaaaaaa-0000-4000-8000-00000000000a"]
$ tar cf before.tar data && rm -rf after && mkdir after && tar xf before.tar -C after
# A task that depends on itself, or closes a circle with a stored task or with one of the same
# run, is refused by name and nothing of the run is stored.
$ echo '{"uuid":"bbbbbbbb-0000-4000-8000-000000000001","description":"Self","depends":["BBBBBBBB-0000-4000-8000-000000000001"]}' | orv import
Importing 'STDIN'
! Task bbbbbbbb-0000-4000-8000-000000000001 'Self': A task cannot be dependent on itself.
[exit 2]
$ orv 1 export | sed 's/"status"/"depends":["aaaaaaaa-0000-4000-8000-00000000000a"],"status"/' > plain.json && echo '{"uuid":"aaaaaaaa-0000-4000-8000-00000000000b","description":"Link","depends":["'$(orv 1 _uuids)'"]}' > link.json
$ orv import link.json plain.json
Importing 'link.json'
 add  aaaaaaaa-0000-4000-8000-00000000000b Link
Importing 'plain.json'
! Task {{[0-9a-f-]+}} 'Plain too': Circular dependency detected and disallowed.
[exit 2]
$ printf '%s\n' '{"uuid":"cccccccc-0000-4000-8000-000000000001","description":"A","depends":["cccccccc-0000-4000-8000-000000000002"]}' '{"uuid":"cccccccc-0000-4000-8000-000000000002","description":"B","depends":["CCCCCCCC-0000-4000-8000-000000000001"]}' | orv import
Importing 'STDIN'
 add  cccccccc-0000-4000-8000-000000000001 A
! Task cccccccc-0000-4000-8000-000000000002 'B': Circular dependency detected and disallowed.
[exit 2]
# A status must be a whole status word.
$ echo '{"description":"Done?","status":"done"}' | orv import
Importing 'STDIN'
! The status 'done' is not valid.
[exit 2]
$ echo '{"description":"Done?","status":"Completed"}' | orv import
Importing 'STDIN'
! The status 'Completed' is not valid.
[exit 2]
$ diff -r after/data data && echo unchanged
unchanged
