# count, export and _get read the data and print plain answers for scripts.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=nothing' >> orvrc
$ orv count
0
$ orv export
[
]
$ orv export rc.json.array=off
$ printf '%s\n' '[description:"buy milk" entry:"1700000000" status:"pending" tags:"shop" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"fix bike" entry:"1700000000" project:"home" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' > data/pending.data
$ printf '%s\n' '[description:"old" end:"1700000100" entry:"1700000000" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]' '[description:"gone" end:"1700000100" entry:"1700000000" status:"deleted" uuid:"00000000-0000-4000-8000-000000000004"]' > data/completed.data
# Completed and deleted tasks count as well.
$ orv count
4
$ orv +shop count
1
$ orv /nothing-like-it/ count
0
# Export follows file order, pending first; a task without a working id carries id 0.
$ orv export
[
{"id":1,"description":"buy milk","entry":"20231114T221320Z","status":"pending","tags":["shop"],"uuid":"00000000-0000-4000-8000-000000000001","urgency":2.8},
{"id":2,"description":"fix bike","entry":"20231114T221320Z","project":"home","status":"pending","uuid":"00000000-0000-4000-8000-000000000002","urgency":3},
{"id":0,"description":"old","end":"20231114T221500Z","entry":"20231114T221320Z","status":"completed","uuid":"00000000-0000-4000-8000-000000000003","urgency":2},
{"id":0,"description":"gone","end":"20231114T221500Z","entry":"20231114T221320Z","status":"deleted","uuid":"00000000-0000-4000-8000-000000000004","urgency":2}
]
$ orv export rc.json.array=off limit:2
{"id":1,"description":"buy milk","entry":"20231114T221320Z","status":"pending","tags":["shop"],"uuid":"00000000-0000-4000-8000-000000000001","urgency":2.8}
{"id":2,"description":"fix bike","entry":"20231114T221320Z","project":"home","status":"pending","uuid":"00000000-0000-4000-8000-000000000002","urgency":3}
$ orv 2 export limit:1
[
{"id":2,"description":"fix bike","entry":"20231114T221320Z","project":"home","status":"pending","uuid":"00000000-0000-4000-8000-000000000002","urgency":3}
]
# An active context narrows count but not export.
$ printf '%s\n' 'context=home' 'context.home=project:home' >> orvrc
$ orv count
1
$ orv status:pending export rc.json.array=off
{"id":1,"description":"buy milk","entry":"20231114T221320Z","status":"pending","tags":["shop"],"uuid":"00000000-0000-4000-8000-000000000001","urgency":2.8}
{"id":2,"description":"fix bike","entry":"20231114T221320Z","project":"home","status":"pending","uuid":"00000000-0000-4000-8000-000000000002","urgency":3}
$ orv _get 1.description
buy milk
$ orv _get 2.project 99.description rc.json.array
home  on
$ orv _get 1.description foo
! 'foo' is not a DOM reference.
[exit 2]
$ orv _get
! No DOM reference specified.
[exit 2]
$ orv _get 3
! No DOM reference specified.
[exit 2]
# A recurring template never counts; the two instances made from it (now and the next one
# ahead) do.
$ echo '[description:"weekly" due:"1781524800" entry:"1700000000" mask:"" recur:"weekly" status:"recurring" uuid:"00000000-0000-4000-8000-000000000009"]' >> data/pending.data
$ orv description:weekly count rc.context=
2
$ orv description:weekly status:recurring export rc.json.array=off rc.context=
{"id":{{[0-9]+}},"description":"weekly",{{.*}}"status":"recurring",{{.*}}}
