# The import command: tasks in their JSON form added, replaced or skipped by uuid.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=footnote,affected' >> orvrc
$ printf '%s\n' '[description:"Fix roof" entry:"1781524800" modified:"1781524800" project:"home" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"Paint shed" entry:"1781524800" modified:"1781524800" status:"pending" tags:"a" uuid:"00000000-0000-4000-8000-000000000002"]' > data/pending.data
$ printf '%s\n' '[description:"Old" end:"1781524900" entry:"1781524800" modified:"1781524900" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]' > data/completed.data
$ orv export > a.json && orv export rc.json.array=off > lines.json 2>/dev/null && cp data/pending.data pending.before && cp data/completed.data completed.before
# An export imported back: every task skipped, nothing written.
$ orv import a.json
Importing 'a.json'
 skip 00000000-0000-4000-8000-000000000001 Fix roof
 skip 00000000-0000-4000-8000-000000000002 Paint shed
 skip 00000000-0000-4000-8000-000000000003 Old
! Imported 3 tasks.
$ orv import lines.json
Importing 'lines.json'
 skip 00000000-0000-4000-8000-000000000001 Fix roof
 skip 00000000-0000-4000-8000-000000000002 Paint shed
 skip 00000000-0000-4000-8000-000000000003 Old
! Imported 3 tasks.
$ cmp pending.before data/pending.data && cmp completed.before data/completed.data && ls data
completed.data
hooks
pending.data
# Standard input, with no words or with "-"; a file name with "~".
$ orv import < lines.json
Importing 'STDIN'
 skip 00000000-0000-4000-8000-000000000001 Fix roof
 skip 00000000-0000-4000-8000-000000000002 Paint shed
 skip 00000000-0000-4000-8000-000000000003 Old
! Imported 3 tasks.
$ head -2 lines.json | tail -1 | orv import -
Importing 'STDIN'
 skip 00000000-0000-4000-8000-000000000002 Paint shed
! Imported 1 tasks.
$ cp a.json home/b.json && orv import '~/b.json'
Importing '~/b.json'
 skip 00000000-0000-4000-8000-000000000001 Fix roof
 skip 00000000-0000-4000-8000-000000000002 Paint shed
 skip 00000000-0000-4000-8000-000000000003 Old
! Imported 3 tasks.
# Whitespace only imports nothing; so does an empty file.
$ printf '  \n\n\t\n' | orv import
Importing 'STDIN'
! Imported 0 tasks.
# A single pretty-printed object; a changed one is replaced.
$ printf '{\n  "uuid": "00000000-0000-4000-8000-000000000002",\n  "description": "Paint the shed",\n  "status": "pending",\n  "tags": ["a", "b"]\n}\n' > one.json
$ orv import one.json
Importing 'one.json'
Modifying task 00000000-0000-4000-8000-000000000002 'Paint the shed'.
 mod  00000000-0000-4000-8000-000000000002 Paint the shed
! Imported 1 tasks.
$ sed -n 2p data/pending.data
[description:"Paint the shed" entry:"1781524800" modified:"1781524800" status:"pending" tags:"a,b" uuid:"00000000-0000-4000-8000-000000000002"]
# An object without a uuid is added each time.
$ echo '[{"description":"Fresh"},' '{"description":"Fresh","status":"completed"}]' > new.json
$ orv import new.json
Importing 'new.json'
 add  {{[0-9a-f-]+}} Fresh
 add  {{[0-9a-f-]+}} Fresh
! Imported 2 tasks.
$ orv import new.json && grep -c Fresh data/pending.data data/completed.data
Importing 'new.json'
 add  {{[0-9a-f-]+}} Fresh
 add  {{[0-9a-f-]+}} Fresh
data/pending.data:2
data/completed.data:2
! Imported 2 tasks.
$ cp data/pending.data pending.before && cp data/completed.data completed.before
# Refusals: nothing is written, from this source or any other.
$ orv 1 import a.json
! Command line filters are not supported by this command.
[exit 2]
$ orv import one.json missing.json
Importing 'one.json'
 skip 00000000-0000-4000-8000-000000000002 Paint the shed
! File 'missing.json' not found.
[exit 2]
$ echo '{"description":"Lost"}' > lost.json && orv import lost.json missing.json
Importing 'lost.json'
 add  {{[0-9a-f-]+}} Lost
! File 'missing.json' not found.
[exit 2]
$ echo '[{"description":"Lost"}, 3]' | orv import
Importing 'STDIN'
 add  {{[0-9a-f-]+}} Lost
! Item 2 of the array is not a JSON object.
[exit 2]
$ printf '{"description":"Lost"}\n\n[{"description":"Lost"}]\n' | orv import
Importing 'STDIN'
 add  {{[0-9a-f-]+}} Lost
! Line 3 is not a JSON object.
[exit 2]
$ printf '{"description":"Lost"}\n  \n{"description":"Lost"}\n' | orv import
Importing 'STDIN'
 add  {{[0-9a-f-]+}} Lost
! Error: expected '{' or '[' at position 2
[exit 2]
# Only a whole uuid names a stored task: a shortened one is refused, never matched.
$ echo '{"uuid":"00000000-0000-4000","description":"Replaced"}' | orv import
Importing 'STDIN'
! Not a valid UUID '00000000-0000-4000'.
[exit 2]
$ echo '{"uuid":"00000000","description":"Replaced"}' | orv import
Importing 'STDIN'
! Not a valid UUID '00000000'.
[exit 2]
$ cmp pending.before data/pending.data && cmp completed.before data/completed.data && echo unchanged
unchanged
# A changed instance of a recurring task is replaced alone: no question, its sibling untouched.
$ printf '%s\n' '[description:"Water" due:"1781000000" entry:"1781000000" mask:"--" modified:"1781000000" recur:"weekly" status:"recurring" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Water" due:"1781000000" entry:"1781000000" imask:"0" modified:"1781000000" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"22222222-2222-4222-8222-222222222222"]' '[description:"Water" due:"1781604800" entry:"1781000000" imask:"1" modified:"1781000000" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"33333333-3333-4333-8333-333333333333"]' > data/pending.data
$ orv 2 export rc.json.array=off 2>/dev/null | sed 's/"description":"Water"/"description":"Water well"/' > water.json
$ orv import water.json
Importing 'water.json'
Modifying task 22222222-2222-4222-8222-222222222222 'Water well'.
 mod  22222222-2222-4222-8222-222222222222 Water well
! Imported 1 tasks.
$ grep -c '"Water"' data/pending.data
2
# A recurring template imported without its recurrence breaks the rule of recurring tasks.
$ orv 1 export rc.json.array=off 2>/dev/null | sed 's/"recur":"weekly",//' | orv import
Importing 'STDIN'
! You cannot remove the recurrence from a recurring task.
[exit 2]
