# A data file holding tasks in the form export writes, depends as an array, loads; the
# dependency is kept as stored.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' '{"description":"first","entry":"20260601T000000Z","status":"pending","uuid":"11111111-1111-4111-8111-111111111111"}' '{"depends":["11111111-1111-4111-8111-111111111111"],"description":"second","entry":"20260601T000000Z","status":"pending","uuid":"22222222-2222-4222-8222-222222222222"}' > data/pending.data
$ orv rc.verbose=nothing _get 2.depends
11111111-1111-4111-8111-111111111111
$ orv rc.verbose=nothing +BLOCKED count
1
$ orv rc.verbose=nothing 2 export
[
{"id":2,"depends":["11111111-1111-4111-8111-111111111111"],"description":"second","entry":"20260601T000000Z","status":"pending","uuid":"22222222-2222-4222-8222-222222222222","urgency":{{[-0-9.]+}}}
]
